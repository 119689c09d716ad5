#!/usr/bin/env bash
# Checks that each program given is statically linked, as file and ldd say,
# so that it runs on any Linux of its architecture whatever its C library.
#   static_check.sh <program>...
set -u
status=0
for program in "$@"; do
  described=$(file -b "$program")
  linked=$(ldd "$program" 2>&1)
  case $described in
    *"statically linked"*) ;;
    *) echo "$program: file says: $described"; status=1 ;;
  esac
  case $linked in
    *"not a dynamic executable"* | *"statically linked"*) ;;
    *) echo "$program: ldd says: $linked"; status=1 ;;
  esac
  [ $status -eq 0 ] && echo "$program: statically linked ($(stat -c %s "$program") bytes)"
done
exit $status
