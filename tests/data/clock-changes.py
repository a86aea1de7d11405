#!/usr/bin/python3
"""Writes the days the regions' time zones change their offset from UTC,
2008-2058, as Python's zoneinfo (the system's tz database) gives them:
"clock-changes.txt", "zone YYYY-MM-DD été|hiver" a line, "été" when the
clocks go forward. Written apart from the program, which asks Qt; run again
when a region with a new zone is added.
"""

import re
from datetime import date, datetime, timedelta, timezone
from pathlib import Path
from zoneinfo import ZoneInfo

HERE = Path(__file__).parent


def zones():
    """Every zone the regions' tables name."""
    found = set()
    for source in (HERE.parent.parent / "core" / "regions").glob("*.cpp"):
        found.update(re.findall(r'"((?:Europe|America|Indian)/[A-Za-z_]+)"', source.read_text()))
    return sorted(found)


def main():
    lines = []
    for name in zones():
        zone = ZoneInfo(name)
        day = date(2008, 1, 1)
        while day <= date(2058, 12, 31):
            start = datetime(day.year, day.month, day.day, tzinfo=zone)
            end = start + timedelta(days=1)
            before = start.utcoffset()
            after = end.astimezone(timezone.utc).astimezone(zone).utcoffset()
            if before != after:
                lines.append(f"{name} {day.isoformat()} {'été' if after > before else 'hiver'}\n")
            day += timedelta(days=1)
    (HERE / "clock-changes.txt").write_text("".join(lines), encoding="utf-8")


if __name__ == "__main__":
    main()
