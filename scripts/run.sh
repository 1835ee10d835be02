#!/bin/bash
# Builds the copier and starts it under Wine with a sample folder as its argument and a local
# FTP server (pyftpdlib on 127.0.0.1 port 21, a temporary root, user "tester" / "tester")
# written into the ".MyIni" beside it. Without a display it runs under Xvfb, presses
# "Старт копирования" as a user would (the UI driver of the tests), answers the move question
# "No", takes a screenshot once the sample is uploaded (build/vorlant-run.png), lists what
# arrived on the server and stops everything.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
export BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
source "$ROOT/scripts/wine-env.sh"

"$ROOT/scripts/build.sh"
wine_prefix_init

WORK="$(mktemp -d /tmp/vorlant-run.XXXXXX)"
mkdir -p "$WORK/ftproot" "$WORK/sample/sub"
echo "first file" >"$WORK/sample/readme.txt"
echo "second file" >"$WORK/sample/sub/notes.txt"

# Debian's python3 sees Debian's pyftpdlib; the first python3 on PATH may not.
/usr/bin/python3 -m pyftpdlib -i 127.0.0.1 -p 21 -w -d "$WORK/ftproot" -u tester -P tester \
  >"$WORK/ftpd.log" 2>&1 &
FTPD=$!
cleanup() {
  kill "$FTPD" 2>/dev/null || true
  wine_stop
  rm -rf "$WORK"
}
trap cleanup EXIT

# The copier's FTP settings: one 1025-byte record, password enciphered as the copier does it.
/usr/bin/python3 "$ROOT/scripts/myini.py" "$BUILD_DIR/copier/Vorlant.MyIni" /upload 127.0.0.1 tester tester

# Wine's Z: drive is the Linux root. (Not winepath: a Wine started here without the display
# would keep serving the windows started later.)
SAMPLE="Z:${WORK//\//\\}\\sample"
echo "FTP server: 127.0.0.1:21, root $WORK/ftproot, user tester, password tester"
echo "Sample folder: $SAMPLE"

if [ -n "${DISPLAY:-}" ]; then
  wine "$BUILD_DIR/copier/Vorlant.exe" "$SAMPLE"
else
  SHOT="$BUILD_DIR/vorlant-run.png"
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    caption="Vorlant    Vorlant"
    wineserver -p </dev/null >/dev/null 2>&1
    wine cmd /c exit </dev/null >/dev/null 2>&1
    wine "$1" "$2" </dev/null >/dev/null 2>&1 &
    wine "$4" wait-box "$caption" 30000 >/dev/null
    wine "$4" click "$caption" "Старт копирования" >/dev/null
    wine "$4" wait-box "вопрос" 20000 >/dev/null
    wine "$4" click "вопрос" "Нет" >/dev/null 2>&1 || wine "$4" click "вопрос" "No" >/dev/null 2>&1
    sleep 4
    import -window root "$3"
    wineserver -k' _ "$BUILD_DIR/copier/Vorlant.exe" "$SAMPLE" "$SHOT" "$BUILD_DIR/tests/uidriver/uidriver.exe"
  echo "No display: screenshot saved to $SHOT"
  echo "On the server:"
  (cd "$WORK/ftproot" && find . -type f | sort)
fi
