#!/usr/bin/env bash
# Sourced by the desktop scripts: the French locale a user has, made when the
# system lacks it, and set for the program.
if ! locale -a | grep -qi '^fr_FR\.utf-\?8$'; then
  sudo_cmd=()
  ((EUID == 0)) || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" sed -i 's/^# *fr_FR.UTF-8/fr_FR.UTF-8/' /etc/locale.gen
  "${sudo_cmd[@]}" locale-gen >/dev/null
fi
export LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8
