#!/usr/bin/python3
"""Writes the moon's main phases of 2008-2058 in UTC to the second, as
PyEphem (Debian's python3-ephem) computes them, for the almanac's test:
"phases.txt", "YYYY-MM-DD HH:MM:SS phase" a line, the phase 0 new,
1 first quarter, 2 full, 3 last quarter. Run once; the test reads the file.
"""

from pathlib import Path

import ephem

FINDERS = [ephem.next_new_moon, ephem.next_first_quarter_moon, ephem.next_full_moon,
           ephem.next_last_quarter_moon]


def main():
    events = []
    for phase, finder in enumerate(FINDERS):
        when = ephem.Date("2008/01/01")
        end = ephem.Date("2059/01/01")
        while True:
            when = finder(when)
            if when >= end:
                break
            events.append((when.datetime(), phase))
            when = ephem.Date(when + 1)
    events.sort()
    lines = [f"{moment:%Y-%m-%d %H:%M:%S} {phase}\n" for moment, phase in events]
    (Path(__file__).parent / "phases.txt").write_text("".join(lines))


if __name__ == "__main__":
    main()
