#!/usr/bin/env bash
# The calendars as a user sees them (Xvfb + openbox, French locale, the clock
# on 10 June 2026): a phone's export (a weekly event, one occurrence moved,
# one excluded, an all-day event, one in New York time) and a birthdays list
# in the "Calendriers" folder beside the month files, school holidays of
# zone C chosen in the preferences:
#   1-june.png       June 2026: the grey lines under their days, the grid's dots
#   2-december.png   December 2026 (beyond the shipped school holidays)
#   3-april.png      April 2026: the spring holidays of zone C, shaded in the grid
# Usage: tools/screens/calendars.sh [build dir] [output dir] [display]
# Needs faketime besides the desktop's tools.
set -euo pipefail
cd "$(dirname "$0")/../.."
default_display=:47
source tools/screens/start.sh
own_copy
mkdir -p "$folder/Calendriers" "$folder/config/Dodurada"
printf '[General]\nschoolZone=fr-c\n' > "$folder/config/Dodurada/Dodurada.conf"
sed 's/$/\r/' > "$folder/Calendriers/Téléphone.ics" <<'ICS'
BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Phone//Export//FR
BEGIN:VEVENT
UID:yoga@phone
SUMMARY:Yoga
DTSTART;TZID=Europe/Paris:20260105T183000
DTEND;TZID=Europe/Paris:20260105T193000
RRULE:FREQ=WEEKLY;BYDAY=MO
EXDATE;TZID=Europe/Paris:20260615T183000
END:VEVENT
BEGIN:VEVENT
UID:yoga@phone
RECURRENCE-ID;TZID=Europe/Paris:20260608T183000
SUMMARY:Yoga (salle B)
DTSTART;TZID=Europe/Paris:20260609T200000
DTEND;TZID=Europe/Paris:20260609T210000
END:VEVENT
BEGIN:VEVENT
UID:dentist@phone
SUMMARY:Dentiste
DTSTART;TZID=Romance Standard Time:20260616T143000
DTEND;TZID=Romance Standard Time:20260616T150000
END:VEVENT
BEGIN:VEVENT
UID:call@phone
SUMMARY:Appel New York
DTSTART;TZID=America/New_York:20261203T090000
END:VEVENT
BEGIN:VEVENT
UID:fete@phone
SUMMARY:Kermesse
DTSTART;VALUE=DATE:20260620
DTEND;VALUE=DATE:20260622
END:VEVENT
END:VCALENDAR
ICS
sed 's/$/\r/' > "$folder/Calendriers/Anniversaires.ics" <<'ICS'
BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Dodurada//Anniversaires//FR
BEGIN:VEVENT
UID:lea@dodurada
SUMMARY:Anniversaire de Léa
DTSTART;VALUE=DATE:20140612
RRULE:FREQ=YEARLY
X-DODURADA-BIRTHDAY:Léa
END:VEVENT
BEGIN:VEVENT
UID:paul@dodurada
SUMMARY:Anniversaire de Paul
DTSTART;VALUE=DATE;X-APPLE-OMIT-YEAR=1604:16041224
RRULE:FREQ=YEARLY
X-DODURADA-BIRTHDAY:Paul
END:VEVENT
END:VCALENDAR
ICS
start_program env XDG_CONFIG_HOME="$folder/config" XDG_DATA_HOME="$folder/data" TZ=Europe/Paris \
  faketime "2026-06-10 10:00:00" "$folder/dodurada"
shot 1-june.png
column=1000x2000+0+0
see() { run_and_see "$window" "$column" "$@" || { echo "$* changed nothing" >&2; exit 1; }; }
for _ in 1 2 3 4 5 6; do see xdotool key ctrl+Next; done
shot 2-december.png
for _ in 1 2 3 4 5 6 7 8; do see xdotool key ctrl+Prior; done
shot 3-april.png
echo "screenshots in $out"
