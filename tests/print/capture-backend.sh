#!/bin/sh
# CUPS backend of the test queue: keeps each job's document and the title the
# queue gave it in the folder named by the device URI (capture:/folder).
# Arguments: job-id user title copies options [file].
if [ "$#" -eq 0 ]; then
  echo 'direct capture "Unknown" "Dodurada capture"'
  exit 0
fi
folder=${DEVICE_URI#capture:}
printf '%s\n' "$3" >"$folder/job-$1.title" || exit 1
# The document appears under its final name only once it is complete.
cat "${6:--}" >"$folder/job-$1.part" || exit 1
mv "$folder/job-$1.part" "$folder/job-$1.pdf" || exit 1
exit 0
