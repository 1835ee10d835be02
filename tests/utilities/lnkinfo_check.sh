#!/bin/bash
# Writes a shortcut with our CreateShortcut under Wine and reads it back with liblnk's lnkinfo,
# a reader that shares no code with ours.
#   lnkinfo_check.sh <wine-run.sh> <mklnk.exe>
set -euo pipefail
WINE_RUN="$1"
MKLNK="$2"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

LINK_WIN="$(echo "Z:$WORK/send.lnk" | tr / '\\')"
"$WINE_RUN" "$MKLNK" "$LINK_WIN" '/min "C:\Data Files"' 'C:\Program Files\Tarquen\Vorlant.exe' </dev/null
INFO="$(lnkinfo "$WORK/send.lnk")"
echo "$INFO"

fail=0
expect() {
  if ! grep -qF -- "$1" <<<"$INFO"; then
    echo "lnkinfo does not show: $1" >&2
    fail=1
  fi
}
expect 'C:\Program Files\Tarquen\Vorlant.exe'
expect 'Command line arguments'
expect '/min "C:\Data Files"'
expect 'Working directory'
expect 'C:\Program Files\Tarquen\'
exit $fail
