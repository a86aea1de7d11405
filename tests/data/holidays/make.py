#!/usr/bin/env python3
"""Writes the expected public holidays of each region, 2008-2058, one file a
region ("<code>.txt": "YYYY-MM-DD label" a line), and every region's mothers'
and fathers' days in one file ("../civil-days.txt": "code YYYY-MM-DD label").

Written from the texts each region's table cites, apart from the program:
Easter from dateutil, weekdays from datetime. Where two holidays share a day
the program shows one label: the later of its table, so here too the later
entry of a region's list wins. Run once when a table changes, check the
difference by hand against the texts, and keep the files.
"""

from datetime import date, timedelta
from pathlib import Path

from dateutil.easter import easter

MON, THU, SUN = 0, 3, 6


def fixed(month, day):
    return lambda y: date(y, month, day)


def easter_plus(days):
    return lambda y: easter(y) + timedelta(days=days)


def nth(weekday, n, month, after=0):
    def rule(y):
        d = date(y, month, 1)
        while d.weekday() != weekday:
            d += timedelta(days=1)
        return d + timedelta(days=7 * (n - 1) + after)
    return rule


def monday_before(month, day):
    def rule(y):
        d = date(y, month, day) - timedelta(days=1)
        while d.weekday() != MON:
            d -= timedelta(days=1)
        return d
    return rule


def when_monday(month, day):
    return lambda y: date(y, month, day) if date(y, month, day).weekday() == MON else None


def sunday_to_monday(month, day):
    def rule(y):
        d = date(y, month, day)
        return d + timedelta(days=1) if d.weekday() == SUN else d
    return rule


def years(rule, first=0, last=9999):
    return lambda y: rule(y) if first <= y <= last else None


FRANCE = [
    ("Fête travail", fixed(5, 1)), ("Victoire45", fixed(5, 8)),
    ("Fête Nationale", fixed(7, 14)), ("Assomption", fixed(8, 15)),
    ("Toussaint", fixed(11, 1)), ("Armistice18", fixed(11, 11)), ("Noël", fixed(12, 25)),
    ("Pâques", easter_plus(0)), ("Pentecôte", easter_plus(49)), ("Ascension", easter_plus(39)),
    ("Jour de l'An", fixed(1, 1)), ("Lundi de Pâques", easter_plus(1)),
    ("Lundi de Pentecôte", easter_plus(50)),
]
GOOD_FRIDAY = ("Vendredi saint", easter_plus(-2))
SCHOELCHER = ("Fête Victor Schoelcher", fixed(7, 21))
ABOLITION = "Abolition de l'esclavage"

SWISS_EASTER = [("Pâques", easter_plus(0)), ("Ascension", easter_plus(39)),
                ("Pentecôte", easter_plus(49))]

REGIONS = {
    "fr": FRANCE,
    "fr-alsace-moselle": FRANCE + [GOOD_FRIDAY, ("Saint-Étienne", fixed(12, 26))],
    "gp": FRANCE + [GOOD_FRIDAY, (ABOLITION, fixed(5, 27)), SCHOELCHER],
    "mq": FRANCE + [GOOD_FRIDAY, (ABOLITION, fixed(5, 22)), SCHOELCHER],
    "gf": FRANCE + [(ABOLITION, fixed(6, 10))],
    "re": FRANCE + [(ABOLITION, fixed(12, 20))],
    "yt": FRANCE + [(ABOLITION, fixed(4, 27))],
    "bl": FRANCE + [(ABOLITION, years(fixed(10, 9), 2012))],
    "mf": FRANCE + [(ABOLITION, years(fixed(5, 27), 2012, 2017)),
                    (ABOLITION, years(fixed(5, 28), 2018)),
                    ("Fête Victor Schoelcher", years(fixed(7, 21), 2012))],
    "be": [("Jour de l'An", fixed(1, 1)), ("Fête du Travail", fixed(5, 1)),
           ("Fête nationale", fixed(7, 21)), ("Assomption", fixed(8, 15)),
           ("Toussaint", fixed(11, 1)), ("Armistice", fixed(11, 11)), ("Noël", fixed(12, 25)),
           ("Pâques", easter_plus(0)), ("Lundi de Pâques", easter_plus(1)),
           ("Ascension", easter_plus(39)), ("Pentecôte", easter_plus(49)),
           ("Lundi de Pentecôte", easter_plus(50))],
    "lu": [("Jour de l'An", fixed(1, 1)), ("Fête du Travail", fixed(5, 1)),
           ("Journée de l'Europe", years(fixed(5, 9), 2019)), ("Fête nationale", fixed(6, 23)),
           ("Assomption", fixed(8, 15)), ("Toussaint", fixed(11, 1)), ("Noël", fixed(12, 25)),
           ("Deuxième jour de Noël", fixed(12, 26)),
           ("Pâques", easter_plus(0)), ("Lundi de Pâques", easter_plus(1)),
           ("Ascension", easter_plus(39)), ("Pentecôte", easter_plus(49)),
           ("Lundi de Pentecôte", easter_plus(50))],
    "mc": [("Jour de l'An", fixed(1, 1)), ("Jour de l'An", when_monday(1, 2)),
           ("Sainte Dévote", fixed(1, 27)),
           ("Fête du Travail", fixed(5, 1)), ("Fête du Travail", when_monday(5, 2)),
           ("Assomption", fixed(8, 15)), ("Assomption", when_monday(8, 16)),
           ("Toussaint", fixed(11, 1)), ("Toussaint", when_monday(11, 2)),
           ("Fête du Prince", fixed(11, 19)), ("Fête du Prince", when_monday(11, 20)),
           ("Immaculée Conception", years(fixed(12, 8), last=2018)),
           ("Immaculée Conception", years(sunday_to_monday(12, 8), 2019)),
           ("Noël", fixed(12, 25)), ("Noël", when_monday(12, 26)),
           ("Pâques", easter_plus(0)), ("Lundi de Pâques", easter_plus(1)),
           ("Ascension", easter_plus(39)), ("Pentecôte", easter_plus(49)),
           ("Lundi de Pentecôte", easter_plus(50)), ("Fête-Dieu", easter_plus(60))],
    "ch": [("Nouvel An", fixed(1, 1)), ("Fête nationale", fixed(8, 1)), ("Noël", fixed(12, 25))]
          + SWISS_EASTER,
    "ch-ge": [("Nouvel An", fixed(1, 1)), ("Fête nationale", fixed(8, 1)), ("Noël", fixed(12, 25)),
              ("Restauration de la République", fixed(12, 31)),
              ("Jeûne genevois", nth(SUN, 1, 9, after=4)), ("Vendredi saint", easter_plus(-2)),
              ("Pâques", easter_plus(0)), ("Lundi de Pâques", easter_plus(1)),
              ("Ascension", easter_plus(39)), ("Pentecôte", easter_plus(49)),
              ("Lundi de Pentecôte", easter_plus(50))],
    "ch-vd": [("Nouvel An", fixed(1, 1)), ("Saint-Berchtold", fixed(1, 2)),
              ("Fête nationale", fixed(8, 1)), ("Noël", fixed(12, 25)),
              ("Lundi du Jeûne fédéral", nth(SUN, 3, 9, after=1)),
              ("Vendredi saint", easter_plus(-2)), ("Pâques", easter_plus(0)),
              ("Lundi de Pâques", easter_plus(1)), ("Ascension", easter_plus(39)),
              ("Pentecôte", easter_plus(49)), ("Lundi de Pentecôte", easter_plus(50))],
    "ch-ne": [("Nouvel An", fixed(1, 1)), ("Saint-Berchtold", when_monday(1, 2)),
              ("Instauration de la République", fixed(3, 1)), ("Fête du Travail", fixed(5, 1)),
              ("Fête nationale", fixed(8, 1)), ("Noël", fixed(12, 25)),
              ("Saint-Étienne", when_monday(12, 26)), ("Vendredi saint", easter_plus(-2))]
             + SWISS_EASTER,
    "ch-ju": [("Nouvel An", fixed(1, 1)), ("Saint-Berchtold", fixed(1, 2)),
              ("Fête du Travail", fixed(5, 1)), ("Plébiscite jurassien", fixed(6, 23)),
              ("Fête nationale", fixed(8, 1)), ("Assomption", fixed(8, 15)),
              ("Toussaint", fixed(11, 1)), ("Noël", fixed(12, 25)),
              ("Vendredi saint", easter_plus(-2)), ("Pâques", easter_plus(0)),
              ("Lundi de Pâques", easter_plus(1)), ("Ascension", easter_plus(39)),
              ("Pentecôte", easter_plus(49)), ("Lundi de Pentecôte", easter_plus(50)),
              ("Fête-Dieu", easter_plus(60))],
    "ch-fr": [("Nouvel An", fixed(1, 1)), ("Fête nationale", fixed(8, 1)),
              ("Assomption", fixed(8, 15)), ("Toussaint", fixed(11, 1)),
              ("Immaculée Conception", fixed(12, 8)), ("Noël", fixed(12, 25)),
              ("Vendredi saint", easter_plus(-2)), ("Pâques", easter_plus(0)),
              ("Ascension", easter_plus(39)), ("Pentecôte", easter_plus(49)),
              ("Fête-Dieu", easter_plus(60))],
    "ch-vs": [("Nouvel An", fixed(1, 1)), ("Saint-Joseph", fixed(3, 19)),
              ("Fête nationale", fixed(8, 1)), ("Assomption", fixed(8, 15)),
              ("Toussaint", fixed(11, 1)), ("Immaculée Conception", fixed(12, 8)),
              ("Noël", fixed(12, 25)), ("Pâques", easter_plus(0)),
              ("Ascension", easter_plus(39)), ("Pentecôte", easter_plus(49)),
              ("Fête-Dieu", easter_plus(60))],
    "ca-qc": [("Jour de l'An", fixed(1, 1)),
              ("Journée nationale des patriotes", monday_before(5, 25)),
              ("Fête nationale", fixed(6, 24)), ("Fête du Canada", sunday_to_monday(7, 1)),
              ("Fête du Travail", nth(MON, 1, 9)), ("Action de grâce", nth(MON, 2, 10)),
              ("Noël", fixed(12, 25)), ("Vendredi saint", easter_plus(-2)),
              ("Pâques", easter_plus(0)), ("Lundi de Pâques", easter_plus(1)),
              ("Pentecôte", easter_plus(49))],
}


def last_sunday_of_may_unless_whit_sunday(y):
    """Loi 50-577: the last Sunday of May, a week later when it is Whit Sunday."""
    d = date(y, 5, 31)
    while d.weekday() != SUN:
        d -= timedelta(days=1)
    return d + timedelta(days=7) if d == easter(y) + timedelta(days=49) else d


MOTHERS, FATHERS = "Fête des mères", "Fête des pères"
FRENCH_CIVIL = [(MOTHERS, last_sunday_of_may_unless_whit_sunday), (FATHERS, nth(SUN, 3, 6))]
SWISS_CIVIL = [(MOTHERS, nth(SUN, 2, 5)), (FATHERS, nth(SUN, 1, 6))]
CIVIL = {
    "be": [(MOTHERS, nth(SUN, 2, 5)), (FATHERS, nth(SUN, 2, 6))],
    "lu": [(MOTHERS, nth(SUN, 2, 5)), (FATHERS, nth(SUN, 1, 10))],
    "ca-qc": [(MOTHERS, nth(SUN, 2, 5)), (FATHERS, nth(SUN, 3, 6))],
}


def civil_days(code):
    if code in CIVIL:
        return CIVIL[code]
    return SWISS_CIVIL if code.startswith("ch") else FRENCH_CIVIL


def main():
    here = Path(__file__).parent
    civil = []
    for code in REGIONS:
        for year in range(2008, 2059):
            for label, rule in civil_days(code):
                civil.append(f"{code} {rule(year).isoformat()} {label}\n")
    (here.parent / "civil-days.txt").write_text("".join(civil), encoding="utf-8")
    for code, table in REGIONS.items():
        days = {}
        for year in range(2008, 2059):
            for label, rule in table:
                day = rule(year)
                if day is not None:
                    days[day] = label
        lines = [f"{day.isoformat()} {days[day]}\n" for day in sorted(days)]
        (here / f"{code}.txt").write_text("".join(lines), encoding="utf-8")


if __name__ == "__main__":
    main()
