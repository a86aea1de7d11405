#!/usr/bin/env python3
"""Writes calendar/data/school-holidays.csv from the published daily table of
the French school holidays by zone ("Vacances scolaires par zones", data.csv of
github.com/AntoineAugusti/vacances-scolaires, also on data.gouv.fr, Licence
Ouverte / Open Licence 2.0), itself compiled from the ministry's calendars
(arrêtés and the dataset fr-en-calendrier-scolaire).

    make_data.py data.csv > calendar/data/school-holidays.csv

Each holiday: zone, name, first and last day, day classes resume (empty after
the last school year the table covers). Only the school years from 2019-2020 on."""
import csv
import datetime
import sys

FIRST = "2019-07-01"
ZONES = {"a": "fr-a", "b": "fr-b", "c": "fr-c"}


def main(path):
    rows = [row for row in csv.DictReader(open(path, encoding="utf-8")) if row["date"] >= FIRST]
    last_day = rows[-1]["date"]
    print("# Vacances scolaires en France par zone, années scolaires 2019-2020 à 2025-2026.")
    print("# Source : « Vacances scolaires par zones » (github.com/AntoineAugusti/vacances-scolaires,")
    print("# data.gouv.fr), compilé des calendriers scolaires du ministère de l’Éducation nationale")
    print("# (jeu de données fr-en-calendrier-scolaire) ; Licence Ouverte / Open Licence 2.0 (Etalab).")
    print("# Écrit par tools/school-holidays/make_data.py. Colonnes : zone, nom, premier et dernier")
    print("# jour, jour de reprise des cours (vide après la dernière année couverte).")
    for letter, code in ZONES.items():
        run = None
        for row in rows + [None]:
            on = row is not None and row["vacances_zone_" + letter] == "True"
            if on and run is None:
                run = [row["date"], row["date"], row["nom_vacances"]]
            elif on:
                run[1] = row["date"]
            elif run is not None:
                resume = ""
                if run[1] < last_day:
                    resume = (datetime.date.fromisoformat(run[1]) + datetime.timedelta(days=1)).isoformat()
                # The table ends in the last summer: its resumption is not in it.
                if run[2] == "Vacances d'été" and run[1] >= last_day[:4] + "-08-30":
                    resume = ""
                print("%s,%s,%s,%s,%s" % (code, run[2].replace("'", "’"), run[0], run[1], resume))
                run = None


if __name__ == "__main__":
    main(sys.argv[1])
