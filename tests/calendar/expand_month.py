#!/usr/bin/env python3
"""June 2026 of each .ics file named, as python3-recurring-ical-events expands
it: one line a day an event shows on, in Europe/Paris time, in the form the
program's test compares ("06-16 14:30 Dentiste", all-day: "06-20 Kermesse"),
each file's lines after a line "== name"."""
import datetime
import sys
import zoneinfo

import icalendar
import recurring_ical_events

PARIS = zoneinfo.ZoneInfo("Europe/Paris")
FIRST = datetime.date(2026, 6, 1)
LAST = datetime.date(2026, 6, 30)


def summary_of(event):
    text = " ".join(str(event.get("SUMMARY", "")).split())
    return text or "(sans titre)"


def lines_of(path):
    calendar = icalendar.Calendar.from_ical(open(path, "rb").read())
    lines = []
    for event in recurring_ical_events.of(calendar).between(FIRST, LAST + datetime.timedelta(days=1)):
        if str(event.get("STATUS", "")).upper() == "CANCELLED":
            continue
        start = event["DTSTART"].dt
        end = event["DTEND"].dt if "DTEND" in event else None
        if not isinstance(start, datetime.datetime):
            days = max(1, (end - start).days) if end is not None else 1
            for n in range(days):
                day = start + datetime.timedelta(days=n)
                if FIRST <= day <= LAST:
                    lines.append((day, "", summary_of(event)))
            continue
        local = start.replace(tzinfo=PARIS) if start.tzinfo is None else start.astimezone(PARIS)
        if end is None and "DURATION" in event:
            end = start + event["DURATION"].dt
        if end is not None:
            end = end.replace(tzinfo=PARIS) if end.tzinfo is None else end.astimezone(PARIS)
        last = (end - datetime.timedelta(microseconds=1)).date() if end and end > local else local.date()
        day = local.date()
        while day <= last:
            if FIRST <= day <= LAST:
                lines.append((day, local.strftime("%H:%M") if day == local.date() else "", summary_of(event)))
            day += datetime.timedelta(days=1)
    lines.sort(key=lambda line: (line[0], line[1] != "", line[1], line[2]))
    return ["%s %s%s" % (d.strftime("%m-%d"), t + " " if t else "", s) for d, t, s in lines]


for path in sys.argv[1:]:
    print("== " + path)
    try:
        for line in lines_of(path):
            print(line)
    except Exception as error:  # a file the other reader refuses
        print("!! " + type(error).__name__)
