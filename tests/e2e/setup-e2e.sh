#!/bin/bash
# End to end, as a user would: the distribution zip unpacked into a Wine prefix of its own,
# setup.exe driven through its self-check and its three pages, then the installed copier
# started through the Send-To shortcut that setup wrote, with a folder, which it uploads to a
# real FTP server (pyftpdlib) on loopback.
#   setup-e2e.sh DIST_ZIP UIDRIVER_EXE [SHOTS_DIR]   (SHOTS_DIR: a screenshot of each page)
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
ZIP="$1"
export UIDRIVER_EXE="$2"
SHOTS="${3:-}"
export BUILD_DIR="${BUILD_DIR:-$(cd "$(dirname "$ZIP")" && pwd)}"
source "$HERE/copier-driver.sh"

WORK="$(mktemp -d /tmp/setup-e2e.XXXXXX)"
SERVER="$WORK/server"
cleanup() {
  copier_wine_stop
  bash "$ROOT/tests/servers/ftp-server.sh" stop pyftpdlib "$SERVER" || true
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "$*" >&2
  uidriver list >&2 || true
  exit 1
}

# The texts of a window CAPTION, one a line. Read whole before they are searched: with pipefail,
# a grep -q that stops early would fail the writer, and with it the test.
texts() { uidriver text "$1" | tr -d '\r' || true; }
shows() { grep -qF -- "$2" <<<"$(texts "$1")"; }
shows_line() { grep -qxF -- "$2" <<<"$(texts "$1")"; }

# Waits until a window CAPTION shows a text containing TEXT.
wait_text() {
  local caption="$1" text="$2" waited=0
  until shows "$caption" "$text"; do
    [ "$waited" -lt 300 ] || fail "no \"$caption\" window saying: $text"
    sleep 0.1
    waited=$((waited + 1))
  done
}

# Waits for the text, then presses the window's BUTTON.
answer_box() {
  wait_text "$1" "$2"
  uidriver click "$1" "$3" >/dev/null || fail "no button $3 in \"$1\""
}

shot() { [ -z "$SHOTS" ] || import -window root "$SHOTS/$1.png"; }

wait_exit() {
  local pid="$1" what="$2" waited=0
  while kill -0 "$pid" 2>/dev/null; do
    [ "$waited" -lt 600 ] || fail "$what did not end"
    sleep 0.1
    waited=$((waited + 1))
  done
  wait "$pid" || true
}

regvalue() { cwine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"; }
regexists() { cwine reg query "$1" /v "$2" >/dev/null 2>&1; }
LAYERS='HKCU\Software\Microsoft\Windows NT\CurrentVersion\AppCompatFlags\Layers'


copier_server_start pyftpdlib "$SERVER"
REMOTE="$(sed -n 's/^root=//p' "$SERVER/server.env")"
USER_NAME="$(sed -n 's/^user=//p' "$SERVER/server.env")"
PASSWORD="$(sed -n 's/^password=//p' "$SERVER/server.env")"

copier_wine_init "$WORK"
# The copied prefix as a fresh one has it: no installation record, and the user's own Send-To
# and desktop folders (tests of the build's prefix point them elsewhere for a while).
cwine reg delete 'HKLM\Software\Tarquen' /f >/dev/null 2>&1 || true
SHELL_FOLDERS='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders'
USER_SHELL_FOLDERS='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders'
cwine reg add "$SHELL_FOLDERS" /v SendTo /d 'C:\users\root\AppData\Roaming\Microsoft\Windows\SendTo' /f >/dev/null
cwine reg add "$SHELL_FOLDERS" /v Desktop /d 'C:\users\root\Desktop' /f >/dev/null
cwine reg add "$USER_SHELL_FOLDERS" /v SendTo /t REG_EXPAND_SZ \
  /d '%USERPROFILE%\AppData\Roaming\Microsoft\Windows\SendTo' /f >/dev/null
cwine reg add "$USER_SHELL_FOLDERS" /v Desktop /t REG_EXPAND_SZ /d '%USERPROFILE%\Desktop' /f >/dev/null
DRIVE_C="$WINEPREFIX/drive_c"
mkdir -p "$DRIVE_C/users/root/AppData/Roaming/Microsoft/Windows/SendTo" "$DRIVE_C/users/root/Desktop"

DIST="$WORK/Downloads/Vorlant setup"
mkdir -p "$DIST"
/usr/bin/python3 -m zipfile -e "$ZIP" "$DIST"
[ -f "$DIST/setup.exe" ] && [ -f "$DIST/Files/Vorlant.exe" ] && [ -f "$DIST/Files/WENDRIX.exe" ] &&
  [ -f "$DIST/Files/Quillarn.exe" ] && [ -f "$DIST/Files/Nuvalox_Read_me.txt" ] || fail "the zip lacks setup.exe or a file of Files/"

# First start: setup asks for its own rights; Yes writes them and ends the program.
cwine "$DIST/setup.exe" </dev/null >/dev/null 2>&1 &
pid=$!
wait_text "Вопрос" "Дать программе права администратора?"
# The buttons speak the language of Wine's locale.
uidriver click "Вопрос" "Да" >/dev/null || uidriver click "Вопрос" "Yes" >/dev/null || fail "cannot answer the self-check"
answer_box "setup" "Wendrix ok,чтобы изменения вступили в силу,Запустите снова программу" "OK"
wait_exit "$pid" "setup after its self-check"
regexists "$LAYERS" "$(copier_winpath "$DIST/setup")" || fail "setup's own layer value is missing"

# Second start: page 1 at once, with the proposed folder and name.
INSTALL='C:\Apps\FTP Copier'
NAME=Backup
cwine "$DIST/setup.exe" </dev/null >/dev/null 2>&1 &
pid=$!
uidriver wait-box "Инсталляция программы" 30000 >/dev/null || fail "page 1 did not appear"
shows_line "Инсталляция программы" 'C:\Program Files\Tarquen Soft\Vorlant' ||
  fail "page 1 does not propose the program files folder: $(texts "Инсталляция программы")"
shot page1
uidriver set-text "Инсталляция программы" 1 "$INSTALL" || fail "no folder field"
uidriver set-text "Инсталляция программы" 2 "$NAME" || fail "no name field"
uidriver click "Инсталляция программы" "Далее" || fail "no Далее on page 1"

# Page 2 with its boxes as they start: rights for the copier and the Send-To entry.
uidriver wait-box "уУстановки программы" 30000 >/dev/null || fail "page 2 did not appear"
shot page2
uidriver click "уУстановки программы" "Далее" || fail "no Далее on page 2"
answer_box "Wendrix" "Wendrix - OK" "OK"
# Page 3's elevation tool shows a box of the same caption.
uidriver wait-gone "Wendrix" 20000 || fail "the elevation tool's box stays"

# Page 3: the read-me; the server program is not shipped, which the elevation tool reports.
uidriver wait-box "FTP сервер" 30000 >/dev/null || fail "page 3 did not appear"
shows "FTP сервер" "Nuvalox.exe не входит в этот дистрибутив" ||
  fail "page 3 does not show the read-me"
shot page3
uidriver click "FTP сервер" "Далее " || fail "no Далее on page 3"
answer_box "Wendrix" "Нет файла:$INSTALL\\Files\\Nuvalox.exe" "OK"
answer_box "setup" "Инсталляция программы закончена" "OK"
answer_box "setup" "и там выбрать пункт \"$NAME\"" "OK"
wait_exit "$pid" "setup after its last page"

# What setup left: the tree, the copier under its name, the record, the layer value, shortcuts.
APP="$DRIVE_C/Apps/FTP Copier"
cmp "$DIST/Files/Vorlant.exe" "$APP/Files/Vorlant.exe"
cmp "$DIST/Files/WENDRIX.exe" "$APP/Files/WENDRIX.exe"
cmp "$DIST/Files/Vorlant.exe" "$APP/$NAME.exe"
[ "$(regvalue 'HKLM\Software\Tarquen\Vorlant' Path)" = "$INSTALL" ] || fail "Path not recorded"
[ "$(regvalue 'HKLM\Software\Tarquen\Vorlant' Name)" = "$NAME" ] || fail "Name not recorded"
regexists "$LAYERS" "$INSTALL\\$NAME" || fail "the installed copier's layer value is missing"
SENDTO_LINK="$DRIVE_C/users/root/AppData/Roaming/Microsoft/Windows/SendTo/$NAME.lnk"
[ -f "$SENDTO_LINK" ] || fail "no Send-To entry $NAME.lnk"
[ -f "$DRIVE_C/users/root/Desktop/FTP server.lnk" ] || fail "no FTP server shortcut on the desktop"
LINK_INFO="$(lnkinfo "$SENDTO_LINK" 2>&1)" || fail "lnkinfo cannot read $SENDTO_LINK: $LINK_INFO"
grep -qF "$INSTALL\\$NAME.exe" <<<"$LINK_INFO" || fail "the Send-To entry does not start the installed copier: $LINK_INFO"

# The installed copier's settings, named after its installed name; it ends after its run.
/usr/bin/python3 "$ROOT/scripts/myini.py" "$APP/$NAME.MyIni" /e2e/upload "$COPIER_ADDRESS" "$USER_NAME" "$PASSWORD"
printf '\0\0\0\1\0' >"$APP/$NAME.option"

SRC="$WORK/Photos 2019"
mkdir -p "$SRC/sub"
printf 'first file\r\n' >"$SRC/readme.txt"
head -c 300000 /dev/urandom >"$SRC/sub/random.bin"

# Sent to the copier's Send-To entry: the shell opens the shortcut with the folder as argument.
CAPTION="Vorlant    $NAME"
cwine start 'C:\users\root\AppData\Roaming\Microsoft\Windows\SendTo\'"$NAME.lnk" "$(copier_winpath "$SRC")" \
  </dev/null >/dev/null 2>&1
uidriver wait-box "$CAPTION" 30000 >/dev/null || fail "the installed copier's window did not appear"
shows_line "$CAPTION" "$(copier_winpath "$SRC")" || fail "the copier did not get the folder"
uidriver click "$CAPTION" "Старт копирования" || fail "no start button"
uidriver wait-box "вопрос" 20000 >/dev/null || fail "no move question"
uidriver click "вопрос" "Нет" >/dev/null || uidriver click "вопрос" "No" >/dev/null || fail "cannot answer the question"
uidriver wait-gone "$CAPTION" 120000 || fail "the copier did not end by itself after its run"

diff -r "$SRC" "$REMOTE/e2e/upload/Photos 2019"
echo "setup end to end: installed as $INSTALL\\$NAME.exe, started from its Send-To entry, $(find "$SRC" -type f | wc -l) files arrived"
