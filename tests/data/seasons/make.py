#!/usr/bin/python3
"""Writes the equinoxes and solstices of 2008-2058 in UTC to the second, as
PyEphem (Debian's python3-ephem) computes them, for the almanac's test:
"seasons.txt", "YYYY-MM-DD HH:MM:SS season" a line, the season 0 spring
(March equinox), 1 summer, 2 autumn, 3 winter. Run once; the test reads
the file.
"""

from pathlib import Path

import ephem

FINDERS = [ephem.next_vernal_equinox, ephem.next_summer_solstice,
           ephem.next_autumnal_equinox, ephem.next_winter_solstice]


def main():
    events = []
    for year in range(2008, 2059):
        for season, finder in enumerate(FINDERS):
            when = finder(ephem.Date(f"{year}/01/01"))
            events.append((when.datetime(), season))
    events.sort()
    lines = [f"{moment:%Y-%m-%d %H:%M:%S} {season}\n" for moment, season in events]
    (Path(__file__).parent / "seasons.txt").write_text("".join(lines))


if __name__ == "__main__":
    main()
