#!/usr/bin/python3
"""Writes the names Debian's `calendar` package gives each day
(/usr/share/calendar/fr_FR/calendar.fetes, under the BSD licence kept at the
top of the written file) as "fetes.txt": "MM-DD name" a line, a line a name,
for the test of the names to wish. The line of 1 April that is no name is
left out. Run once, with the package installed; the test reads the file.
"""

import re
from pathlib import Path

SOURCE = Path("/usr/share/calendar/fr_FR/calendar.fetes")
LICENCE = Path("/usr/share/doc/calendar/copyright")
PHRASES = r"^(Aujourd'hui, c'est la St\(e\) |N'oubliez pas les |Bonne fête aux |C'est la St )"


def main():
    licence = LICENCE.read_text(encoding="utf-8")
    licence = licence[licence.index("Copyright (C) 1980"):].rstrip()
    lines = ["# From Debian's calendar package, " + str(SOURCE) + ", under its licence:\n"]
    lines += [("# " + line).rstrip() + "\n" for line in licence.split("\n")]
    for line in SOURCE.read_text(encoding="utf-8").splitlines():
        found = re.match(r"(\d\d)/(\d\d)\t(.*)", line)
        if not found or "corrompu" in line or "Galette" in line:
            continue
        text = re.sub(PHRASES, "", found.group(3)).rstrip(" .!")
        for name in re.split(r" et aux | \(|\)|, ", text):
            if name:
                lines.append(f"{found.group(1)}-{found.group(2)} {name}\n")
    (Path(__file__).parent / "fetes.txt").write_text("".join(lines), encoding="utf-8")


if __name__ == "__main__":
    main()
