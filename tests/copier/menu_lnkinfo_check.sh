#!/bin/bash
# Has the copier's menu write its Send-To link under Wine and reads the link with liblnk's
# lnkinfo, a reader that shares no code with ours.
#   menu_lnkinfo_check.sh <wine-run.sh> <menulnk.exe>
set -euo pipefail
WINE_RUN="$1"
MENULNK="$2"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
mkdir "$WORK/SendTo"

SENDTO_WIN="$(echo "Z:$WORK/SendTo" | tr / '\\')"
"$WINE_RUN" "$MENULNK" "$SENDTO_WIN" 'C:\Tarquen Copier\X.exe' </dev/null
INFO="$(lnkinfo "$WORK/SendTo/X.lnk")"
echo "$INFO"

fail=0
expect() {
  if ! grep -qF -- "$1" <<<"$INFO"; then
    echo "lnkinfo does not show: $1" >&2
    fail=1
  fi
}
expect 'Local path			: C:\Tarquen Copier\X.exe'
expect 'Working directory		: C:\Tarquen Copier\'
# Wine writes the empty arguments string it was given; no text may follow it.
if grep -qE 'Command line arguments[[:space:]]*: *[^[:space:]]' <<<"$INFO"; then
  echo "the link has arguments" >&2
  fail=1
fi
exit $fail
