#!/bin/bash
# Slow-server benchmark: the whole copier (the real Vorlant.exe under Wine, driven through its
# window) uploads one file of 4 MiB to pyftpdlib on a loopback address taking uploads at 32 KB/s,
# as a far server behind a thin link does, with the run's own idle limit of 60 s; the run must
# end "Копирование завершено". Meanwhile bench/respondbench.exe sends the copier's window a
# message every 50 ms and times each answer while the file's bytes move: from the first of them
# on the server until it holds the whole file or the run ends (the connect and login before, and
# the end-of-run sound after, keep the window by design). Prints the run's time, the rate, and the longest time the window took to answer, with the
# answers that took longer than a quarter of a second.
#   bench/slow-bench.sh [VORLANT_EXE [KBPS [MIB]]]
# VORLANT_EXE: another build's copier (a Linux path), for a before and after; KBPS: the server's
# rate (32); MIB: the file's size (4). Needs a build (scripts/build.sh); BUILD_DIR as the scripts use.
set -euo pipefail
# The copier needs a display: without one the whole benchmark runs inside Xvfb.
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"; fi
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
export BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
source "$ROOT/scripts/wine-env.sh"
export VORLANT_EXE="${1:-$BUILD_DIR/copier/Vorlant.exe}" UIDRIVER_EXE="$BUILD_DIR/tests/uidriver/uidriver.exe"
KBPS="${2:-32}" MIB="${3:-4}"
RESPOND_EXE="$BUILD_DIR/bench/respondbench.exe"
for f in "$VORLANT_EXE" "$UIDRIVER_EXE" "$RESPOND_EXE"; do
  [ -f "$f" ] || { echo "Build first: scripts/build.sh ($f is missing)" >&2; exit 1; }
done
source "$ROOT/tests/e2e/copier-driver.sh"

WORK="$(mktemp -d /tmp/slowbench.XXXXXX)"
chmod 755 "$WORK"
SERVER="$WORK/server"
COPIER_PID=""
cleanup() {
  if [ -n "$COPIER_PID" ]; then kill "$COPIER_PID" 2>/dev/null || true; fi
  bash "$ROOT/tests/servers/ftp-server.sh" stop pyftpdlib "$SERVER" || true
  copier_wine_stop
  rm -rf "$WORK"
}
trap cleanup EXIT

export FTP_TEST_KBPS="$KBPS"
copier_server_start pyftpdlib "$SERVER"
REMOTE_ROOT="$(sed -n 's/^root=//p' "$SERVER/server.env")"
USER_NAME="$(sed -n 's/^user=//p' "$SERVER/server.env")"
PASSWORD="$(sed -n 's/^password=//p' "$SERVER/server.env")"
mkdir -p "$WORK/src"
head -c $((MIB * 1024 * 1024)) /dev/urandom >"$WORK/src/big.bin"

copier_wine_init "$WORK"
copier_install "$WORK/app" /slow "$COPIER_ADDRESS" "$USER_NAME" "$PASSWORD"
# Power off, move, report, exit, tray: report, so the run's end shows, and exit after it.
printf '\0\0\1\1\0' >"$WORK/app/Vorlant.option"

now() { date +%s.%N; }
MAIN="Vorlant    Vorlant" BOX="Vorlant"
cwine "$WORK/app/Vorlant.exe" "$(copier_winpath "$WORK/src")" </dev/null >/dev/null 2>&1 &
COPIER_PID=$!
uidriver wait-box "$MAIN" 30000 >/dev/null || { echo "the copier's window did not appear" >&2; exit 1; }
uidriver click "$MAIN" "Старт копирования" >/dev/null || { echo "no start button" >&2; exit 1; }
uidriver wait-box "вопрос" 20000 >/dev/null || { echo "no move question" >&2; exit 1; }
uidriver click "вопрос" "Нет" >/dev/null || uidriver click "вопрос" "No" >/dev/null || { echo "cannot answer the question" >&2; exit 1; }
T0="$(now)"
size_on_server() { stat -c %s "$REMOTE_ROOT/slow/src/big.bin" 2>/dev/null || echo 0; }
# The window is asked while the bytes move: from the first on the server until all are there.
(
  while [ "$(size_on_server)" -eq 0 ] && [ ! -e "$WORK/ended" ]; do sleep 0.05; done
  [ -e "$WORK/ended" ] && exit 0
  cwine "$RESPOND_EXE" "$MAIN" "$(copier_winpath "$WORK/stop")" 50 </dev/null >"$WORK/respond.txt" 2>&1 &
  while [ "$(size_on_server)" -lt $((MIB * 1024 * 1024)) ] && [ ! -e "$WORK/ended" ]; do sleep 0.2; done
  touch "$WORK/stop"
  wait
) &
WATCH_PID=$!
# The run ends with a message box captioned with the program's title: the report, or an error.
uidriver wait-box "$BOX" $(((MIB * 1024 / KBPS + 600) * 1000)) >"$WORK/box.txt" || { echo "the run did not end" >&2; exit 1; }
T1="$(now)"
touch "$WORK/ended" "$WORK/stop"
wait "$WATCH_PID" || true
uidriver click "$BOX" "OK" >/dev/null || uidriver click "$BOX" "ОК" >/dev/null || true
# After the report the copier ends by itself; after an error it stays.
if grep -q "Копирование завершено" "$WORK/box.txt"; then wait "$COPIER_PID" || true; else kill "$COPIER_PID" 2>/dev/null || true; fi
COPIER_PID=""

SECONDS_TAKEN="$(awk -v a="$T0" -v b="$T1" 'BEGIN { printf "%.1f", b - a }')"
echo "copier: $VORLANT_EXE"
echo "server: pyftpdlib taking ${KBPS} KB/s; file: ${MIB} MiB; the copier's idle limit: its own (60 s)"
echo "the run's end: $(tr -d '\r' <"$WORK/box.txt" | paste -sd ' ')"
if cmp -s "$WORK/src/big.bin" "$REMOTE_ROOT/slow/src/big.bin"; then
  echo "on the server: the whole file"
else
  echo "on the server: $(stat -c %s "$REMOTE_ROOT/slow/src/big.bin" 2>/dev/null || echo 0) of $((MIB * 1024 * 1024)) bytes"
fi
echo "time from the start to the run's end: ${SECONDS_TAKEN} s ($(awk -v s="$SECONDS_TAKEN" -v m="$MIB" 'BEGIN { printf "%.1f", m * 1024 / s }') KB/s)"
echo "the window's answers while the bytes moved, one asked every 50 ms: $(tr -d '\r' <"$WORK/respond.txt" 2>/dev/null)"
