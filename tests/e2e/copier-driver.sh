# Sourced by the end-to-end test and the benchmark: runs the real copier under Wine as a user
# would, against a test FTP server.
#   copier_server_start KIND STATE   starts a test server (pyftpdlib or vsftpd) on port 21, the
#                                copier's fixed port, at a loopback address of its own
#                                (127.x.y.z), so it meets no other server; sets COPIER_ADDRESS
#   copier_wine_init WORK        a Wine prefix and wineserver of their own in WORK, so the
#                                copier's windows meet no other test's
#   copier_install APP DEST ADDRESS USER PASSWORD   Vorlant.exe into APP, its ".MyIni" (server
#                                ADDRESS, destination DEST) and ".option" (end after the run)
#   copier_run APP SOURCE [SECONDS]   starts APP/Vorlant.exe with the Linux folder SOURCE,
#                                clicks "Старт копирования", answers the move question "No"
#                                and waits for the program to end by itself
#   copier_wine_stop
# Needs VORLANT_EXE and UIDRIVER_EXE (Linux paths) and BUILD_DIR (its Wine prefix is copied).
COPIER_DRIVER_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

copier_server_start() {
  local kind="$1" state="$2" tries
  for tries in 1 2 3 4 5; do
    COPIER_ADDRESS="127.$((RANDOM % 254 + 1)).$((RANDOM % 254 + 1)).$((RANDOM % 253 + 2))"
    FTP_TEST_ADDRESS="$COPIER_ADDRESS" FTP_TEST_PORT=21 \
      bash "$COPIER_DRIVER_DIR/../servers/ftp-server.sh" start "$kind" "$state" && return 0
  done
  return 1
}

copier_wine_init() {
  local work="$1"
  # A copy of the build's prefix is faster than a new one.
  cp -a "$BUILD_DIR/wineprefix" "$work/wineprefix"
  export WINEPREFIX="$work/wineprefix" WINEDEBUG=-all
  cwineserver -p </dev/null >/dev/null 2>&1
  cwine cmd /c exit </dev/null >/dev/null 2>&1 || true
}

# UTF-8, so the Cyrillic arguments reach the programs unchanged.
cwine() { LC_ALL=C.UTF-8 wine "$@"; }
cwineserver() { LC_ALL=C.UTF-8 wineserver "$@"; }

copier_wine_stop() { cwineserver -k </dev/null >/dev/null 2>&1 || true; }

copier_install() {
  local app="$1"
  mkdir -p "$app"
  cp "$VORLANT_EXE" "$app/Vorlant.exe"
  /usr/bin/python3 "$COPIER_DRIVER_DIR/../../scripts/myini.py" "$app/Vorlant.MyIni" "$2" "$3" "$4" "$5"
  # Power off, move, report, exit, tray: only "exit after the run".
  printf '\0\0\0\1\0' >"$app/Vorlant.option"
}

# Wine's drive Z: is the Linux root.
copier_winpath() { local p="$1"; echo "Z:${p//\//\\}"; }

uidriver() { cwine "$UIDRIVER_EXE" "$@" </dev/null 2>/dev/null; }

copier_run() {
  local app="$1" source="$2" limit="${3:-120}" caption="Vorlant    Vorlant" pid
  cwine "$app/Vorlant.exe" "$(copier_winpath "$source")" </dev/null >/dev/null 2>&1 &
  pid=$!
  uidriver wait-box "$caption" 30000 >/dev/null || { echo "the copier's window did not appear" >&2; return 1; }
  uidriver click "$caption" "Старт копирования" || { echo "no start button" >&2; return 1; }
  uidriver wait-box "вопрос" 20000 >/dev/null || { echo "no move question" >&2; return 1; }
  # The buttons speak the language of Wine's locale.
  uidriver click "вопрос" "Нет" >/dev/null || uidriver click "вопрос" "No" >/dev/null || { echo "cannot answer the question" >&2; return 1; }
  local waited=0
  while kill -0 "$pid" 2>/dev/null; do
    if [ "$waited" -ge $((limit * 10)) ]; then
      echo "the copier did not end by itself within $limit s; its windows:" >&2
      uidriver list >&2 || true
      kill "$pid" 2>/dev/null || true
      return 1
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
  wait "$pid"
}
