#!/bin/bash
# End to end, as a user would: the real Vorlant.exe started with a folder as its argument,
# "Старт копирования" clicked, the move question answered "No"; with "exit after the run" set
# the program ends by itself, and the folder's tree is on a real FTP server (pyftpdlib).
#   copier-e2e.sh VORLANT_EXE UIDRIVER_EXE
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
export VORLANT_EXE="$1" UIDRIVER_EXE="$2"
export BUILD_DIR="${BUILD_DIR:-$(cd "$(dirname "$VORLANT_EXE")/.." && pwd)}"
source "$HERE/copier-driver.sh"

WORK="$(mktemp -d /tmp/vorlant-e2e.XXXXXX)"
SERVER="$WORK/server"
cleanup() {
  copier_wine_stop
  bash "$ROOT/tests/servers/ftp-server.sh" stop pyftpdlib "$SERVER" || true
  rm -rf "$WORK"
}
trap cleanup EXIT

SRC="$WORK/Фото 2019"
mkdir -p "$SRC/sub/deeper" "$SRC/пустая"
printf 'first file\r\n' >"$SRC/readme.txt"
: >"$SRC/empty.bin"
head -c 700000 /dev/urandom >"$SRC/sub/random.bin"
printf 'отчёт' >"$SRC/sub/deeper/Отчёт.txt"

copier_server_start pyftpdlib "$SERVER"
REMOTE="$(sed -n 's/^root=//p' "$SERVER/server.env")"
USER_NAME="$(sed -n 's/^user=//p' "$SERVER/server.env")"
PASSWORD="$(sed -n 's/^password=//p' "$SERVER/server.env")"

copier_wine_init "$WORK"
copier_install "$WORK/app" /e2e/upload "$COPIER_ADDRESS" "$USER_NAME" "$PASSWORD"
copier_run "$WORK/app" "$SRC" 120

# Every file arrives byte for byte under the destination and the folder's own name; folders
# without files are not made.
diff -r <(cd "$SRC" && find . -type f | sort) <(cd "$REMOTE/e2e/upload/Фото 2019" && find . -type f | sort)
while IFS= read -r f; do
  cmp "$SRC/$f" "$REMOTE/e2e/upload/Фото 2019/$f"
done < <(cd "$SRC" && find . -type f)
# Not a move: the sources stay.
[ -f "$SRC/sub/random.bin" ]
echo "copier end to end: $(cd "$SRC" && find . -type f | wc -l) files arrived, the program ended by itself"
