# Sourced by the scripts: the project's own Wine prefix inside the build folder, quiet Wine.
BUILD_DIR="${BUILD_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build}"
export WINEPREFIX="$BUILD_DIR/wineprefix"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

wine_prefix_init() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Creating the Wine prefix $WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    wineboot -i </dev/null >/dev/null 2>&1
    wineserver -w
  fi
  # Xvfb has no window manager, and Wine waits up to 2 s for one whenever it hides a managed
  # window: a form, or explorer's tray window when its last icon goes. The connection test
  # hides and restores the copier's window for every address it tries.
  if ! grep -q '^"Managed"="N"' "$WINEPREFIX/user.reg"; then
    for app in explorer.exe copier_search_tests.exe; do
      wine reg add "HKCU\\Software\\Wine\\AppDefaults\\$app\\X11 Driver" /v Managed /d N /f </dev/null >/dev/null 2>&1
    done
    wineserver -k </dev/null >/dev/null 2>&1 || true
    wineserver -w
  fi
}

# One wineserver for the whole run; every stream goes to /dev/null, or Wine's background
# services inherit ctest's pipe and ctest waits for them.
wine_warm() {
  wineserver -p </dev/null >/dev/null 2>&1
  wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}

wine_stop() {
  wineserver -k </dev/null >/dev/null 2>&1 || true
}
