# Sourced by the end-to-end test and the benchmark: runs the real copier under Wine as a user
# would, against a test FTP server on a port the system picked.
#   copier_wine_init WORK PORT   a Wine prefix and wineserver of their own in WORK, in which a
#                                connect to 127.0.0.1:21 (the copier's fixed port) reaches PORT
#   copier_install APP DEST USER PASSWORD   Vorlant.exe into APP, its ".MyIni" (server
#                                127.0.0.1, destination DEST) and ".option" (end after the run)
#   copier_run APP SOURCE [SECONDS]   starts APP/Vorlant.exe with the Linux folder SOURCE,
#                                clicks "Старт копирования", answers the move question "No"
#                                and waits for the program to end by itself
#   copier_wine_stop
# Needs VORLANT_EXE and UIDRIVER_EXE (Linux paths) and BUILD_DIR (its Wine prefix is copied).
COPIER_DRIVER_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

copier_wine_init() {
  local work="$1"
  COPIER_PORT="$2"
  COPIER_SHIM="$work/port21.so"
  cc -shared -fPIC -O2 -o "$COPIER_SHIM" "$COPIER_DRIVER_DIR/port21.c" -ldl
  # A copy of the build's prefix is faster than a new one; its own wineserver gets the shim.
  cp -a "$BUILD_DIR/wineprefix" "$work/wineprefix"
  export WINEPREFIX="$work/wineprefix" WINEDEBUG=-all
  cwineserver -p </dev/null >/dev/null 2>&1
  cwine cmd /c exit </dev/null >/dev/null 2>&1 || true
}

# Wine with the port shim; UTF-8, so the Cyrillic arguments reach the programs unchanged.
cwine() { LC_ALL=C.UTF-8 LD_PRELOAD="$COPIER_SHIM" TARQUEN_FTP_PORT="$COPIER_PORT" wine "$@"; }
cwineserver() { LC_ALL=C.UTF-8 LD_PRELOAD="$COPIER_SHIM" TARQUEN_FTP_PORT="$COPIER_PORT" wineserver "$@"; }

copier_wine_stop() { cwineserver -k </dev/null >/dev/null 2>&1 || true; }

copier_install() {
  local app="$1"
  mkdir -p "$app"
  cp "$VORLANT_EXE" "$app/Vorlant.exe"
  /usr/bin/python3 "$COPIER_DRIVER_DIR/myini.py" "$app/Vorlant.MyIni" "$2" 127.0.0.1 "$3" "$4"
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
