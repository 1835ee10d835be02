#!/bin/bash
# Has a program of ours write a shortcut under Wine and reads it with liblnk's lnkinfo, a reader
# that shares no code with ours: the link must name Target, Target's folder as its working
# folder, and Arguments (none when not given).
#   lnkinfo_check.sh <wine-run.sh> <writer.exe> <target> [<arguments>]
# The writer is started as `writer <folder> <target> [<arguments>]` and writes
# <folder>\<target's base name>.lnk.
set -euo pipefail
WINE_RUN="$1"
WRITER="$2"
TARGET="$3"
shift 3
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

FOLDER_WIN="$(echo "Z:$WORK" | tr / '\\')"
"$WINE_RUN" "$WRITER" "$FOLDER_WIN" "$TARGET" "$@" </dev/null
NAME="${TARGET##*\\}"
INFO="$(lnkinfo "$WORK/${NAME%.*}.lnk")"
echo "$INFO"

# The value of one field of lnkinfo's "Link information" ("<tab>Name<tabs>: value"); empty when
# the field is missing or empty.
field() { sed -n "s/^\t$1\t*: //p" <<<"$INFO"; }

fail=0
expect() {
  local value
  value="$(field "$1")"
  if [ "$value" != "$2" ]; then
    echo "lnkinfo shows $1 \"$value\", not \"$2\"" >&2
    fail=1
  fi
}
expect 'Local path' "$TARGET"
expect 'Working directory' "${TARGET%\\*}\\"
# Wine writes the empty arguments string it was given: the field stands with nothing after it.
expect 'Command line arguments' "${1:-}"
exit $fail
