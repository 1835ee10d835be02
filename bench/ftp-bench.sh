#!/bin/bash
# Upload benchmark on loopback: vsftpd as the server; one 256 MiB file and trees of 500, 1,000
# and 2,000 files of 4 KiB in 3 folder levels, sent by our client (bench exe under Wine), by the
# whole copier (the real Vorlant.exe started with the folder and driven to its end through its
# window), by curl and by lftp. Prints each time, the copier against our client alone on the same
# work, the ratios to curl and lftp, the per-file cost of each tree size, and our peak memory for
# the big file against a small one.  Needs a build (scripts/build.sh); BUILD_DIR as the scripts use.
set -euo pipefail
# The copier needs a display: without one the whole benchmark runs inside Xvfb.
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"; fi
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
export BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
source "$ROOT/scripts/wine-env.sh"
BENCH_EXE="$BUILD_DIR/bench/ftpbench.exe"
export VORLANT_EXE="$BUILD_DIR/copier/Vorlant.exe" UIDRIVER_EXE="$BUILD_DIR/tests/uidriver/uidriver.exe"
for f in "$BENCH_EXE" "$VORLANT_EXE" "$UIDRIVER_EXE"; do
  [ -f "$f" ] || { echo "Build first: scripts/build.sh" >&2; exit 1; }
done
source "$ROOT/tests/e2e/copier-driver.sh"

WORK="$(mktemp -d /tmp/ftpbench.XXXXXX)"
chmod 755 "$WORK"  # the server's test account must reach its root inside
SERVER="$WORK/server"
cleanup() {
  bash "$ROOT/tests/servers/ftp-server.sh" stop vsftpd "$SERVER" || true
  wine_stop
  copier_wine_stop
  rm -rf "$WORK"
}
trap cleanup EXIT

# Port 21 (the copier's fixed port) at a loopback address of its own, for every client alike.
copier_server_start vsftpd "$SERVER"
ADDRESS="$COPIER_ADDRESS"
PORT="$(sed -n 's/^port=//p' "$SERVER/server.env")"
REMOTE_ROOT="$(sed -n 's/^root=//p' "$SERVER/server.env")"
USER_NAME="$(sed -n 's/^user=//p' "$SERVER/server.env")"
PASSWORD="$(sed -n 's/^password=//p' "$SERVER/server.env")"

echo "Making the data in $WORK"
mkdir -p "$WORK/big" "$WORK/small" "$WORK/empty"
head -c $((256 * 1024 * 1024)) /dev/urandom >"$WORK/big/big.bin"
head -c 4096 /dev/urandom >"$WORK/small/small.bin"
: >"$WORK/empty/empty.bin"
# 100 folders in 3 levels, PER files of 4 KiB in each.
make_tree() {  # name per
  local a b c f d
  for a in 0 1 2 3 4; do
    for b in 0 1 2 3; do
      for c in 0 1 2 3 4; do
        d="$WORK/$1/l1_$a/l2_$b/l3_$c"
        mkdir -p "$d"
        for f in $(seq 1 "$2"); do head -c 4096 /dev/urandom >"$d/f$f.bin"; done
      done
    done
  done
}
TREES=(tree500 tree1000 tree)
make_tree tree500 5
make_tree tree1000 10
make_tree tree 20
declare -A FILES=([tree500]=500 [tree1000]=1000 [tree]=2000 [big]=1 [empty]=1)
echo "trees: 500, 1000 and $(find "$WORK/tree" -type f | wc -l) files"

wine_prefix_init
wine_warm

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { print b - a }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { print a / b }'; }

# Each upload goes to a fresh remote folder, checked and removed afterwards.
check_and_clear() {
  local what="$1" remote="$REMOTE_ROOT/$2"
  if [ "$what" = big ]; then
    cmp -s "$WORK/big/big.bin" "$remote/big/big.bin" || { echo "big file differs after $2" >&2; exit 1; }
  else
    local n; n="$(find "$remote/$what" -type f | wc -l)"
    [ "$n" = "${FILES[$what]}" ] || { echo "$2: $n files on the server" >&2; exit 1; }
  fi
  rm -rf "$remote"
}

declare -A T
ours_out=""
declare -A INNER
run_ours() {  # what remote [once]
  local t0 t1 key="ours_$1${3:-}"
  t0="$(now)"
  ours_out="$(wine "${OURS_EXE:-$BENCH_EXE}" "$ADDRESS" "$PORT" "$USER_NAME" "$PASSWORD" passive "$(winepath -w "$WORK/$1")" "/$2" ${3:-} \
    </dev/null 2>&1)" || { echo "$ours_out" >&2; exit 1; }
  t1="$(now)"
  T[$key]="$(elapsed "$t0" "$t1")"
  INNER[$key]="$(echo "$ours_out" | sed -n 's/.* seconds \([0-9.]*\) .*/\1/p')"
}

run_curl() {
  local t0 t1 cfg="$WORK/curl.cfg"
  : >"$cfg"
  (cd "$WORK" && find "$1" -type f | sort) | while read -r f; do
    printf 'upload-file = "%s"\nurl = "ftp://%s:%s/%s/%s"\n' "$WORK/$f" "$ADDRESS" "$PORT" "$2" "$f" >>"$cfg"
  done
  t0="$(now)"
  curl -sS --ftp-create-dirs --user "$USER_NAME:$PASSWORD" -K "$cfg"
  t1="$(now)"
  T[curl_$1]="$(elapsed "$t0" "$t1")"
}

run_lftp() {
  local t0 t1
  t0="$(now)"
  lftp -u "$USER_NAME,$PASSWORD" -p "$PORT" \
    -e "set ftp:passive-mode yes; set net:max-retries 1; mkdir -p /$2; mirror -R --parallel=1 $WORK/$1 /$2/$1; quit" \
    "$ADDRESS" >/dev/null
  t1="$(now)"
  T[lftp_$1]="$(elapsed "$t0" "$t1")"
}

run_ours tree ours_treeonce once; check_and_clear tree ours_treeonce
for what in big tree; do
  run_curl "$what" "curl_$what"; check_and_clear "$what" "curl_$what"
  run_lftp "$what" "lftp_$what"; check_and_clear "$what" "lftp_$what"
done
for what in empty big "${TREES[@]}"; do
  run_ours "$what" "ours_$what"; check_and_clear "$what" "ours_$what"
done
# Side by side with the other build: its client and ours in turn, the fastest of each kept.
declare -A BEST SAVED SAVED_INNER
keep_best() {  # key seconds
  if [ -z "${BEST[$1]:-}" ] || awk -v a="$2" -v b="${BEST[$1]}" 'BEGIN { exit !(a < b) }'; then BEST[$1]="$2"; fi
}
# The side-by-side runs leave the main table's times as they were.
save_times() {
  for k in "${!T[@]}"; do SAVED[$k]="${T[$k]}"; done
  for k in "${!INNER[@]}"; do SAVED_INNER[$k]="${INNER[$k]}"; done
}
restore_times() {
  for k in "${!SAVED[@]}"; do T[$k]="${SAVED[$k]}"; done
  for k in "${!SAVED_INNER[@]}"; do INNER[$k]="${SAVED_INNER[$k]}"; done
}
if [ -n "${BASE_BUILD_DIR:-}" ]; then
  save_times
  for round in $(seq "${ROUNDS:-3}"); do
    for what in big tree; do
      for side in base this; do
        if [ "$side" = base ]; then OURS_EXE="$BASE_BUILD_DIR/bench/ftpbench.exe"; else OURS_EXE="$BENCH_EXE"; fi
        run_ours "$what" "side_$what"; check_and_clear "$what" "side_$what"
        keep_best "ours_${side}_$what" "${T[ours_$what]}"
      done
    done
  done
  OURS_EXE=""
  restore_times
fi
# The whole copier last, in a Wine prefix of its own. Timed from the program's start to its end
# by itself.
wine_stop
copier_wine_init "$WORK"
run_copier() {  # what remote
  local t0 t1
  copier_install "$WORK/app_$1" "/$2" "$ADDRESS" "$USER_NAME" "$PASSWORD"
  t0="$(now)"
  copier_run "$WORK/app_$1" "$WORK/$1" 1200
  t1="$(now)"
  T[copier_$1]="$(elapsed "$t0" "$t1")"
}
for what in empty big "${TREES[@]}"; do
  run_copier "$what" "copier_$what"; check_and_clear "$what" "copier_$what"
done
if [ -n "${BASE_BUILD_DIR:-}" ]; then
  save_times
  THIS_VORLANT="$VORLANT_EXE"
  for round in $(seq "${ROUNDS:-3}"); do
    for what in big tree; do
      for side in base this; do
        if [ "$side" = base ]; then VORLANT_EXE="$BASE_BUILD_DIR/copier/Vorlant.exe"; else VORLANT_EXE="$THIS_VORLANT"; fi
        rm -rf "$WORK/app_$what"
        run_copier "$what" "side_$what"; check_and_clear "$what" "side_$what"
        keep_best "copier_${side}_$what" "${T[copier_$what]}"
      done
    done
  done
  VORLANT_EXE="$THIS_VORLANT"
  restore_times
fi

big_peak="$(wine "$BENCH_EXE" "$ADDRESS" "$PORT" "$USER_NAME" "$PASSWORD" passive "$(winepath -w "$WORK/big")" /peak_big </dev/null 2>&1 | sed -n 's/.*peak_kib //p')"
small_peak="$(wine "$BENCH_EXE" "$ADDRESS" "$PORT" "$USER_NAME" "$PASSWORD" passive "$(winepath -w "$WORK/small")" /peak_small </dev/null 2>&1 | sed -n 's/.*peak_kib //p')"
rm -rf "$REMOTE_ROOT/peak_big" "$REMOTE_ROOT/peak_small"

echo
echo "Times in seconds, each tool's whole run (ours: the bench program under Wine, its start included;"
echo "in brackets the time inside it, from connect to quit)."
printf '%-44s %16s %8s %8s %10s %10s\n' "upload" "ours" "curl" "lftp" "ours/curl" "ours/lftp"
row() {  # label ours-key tool-key
  printf '%-44s %7.2f (%6.2f) %8.2f %8.2f %10.2f %10.2f\n' "$1" "${T[$2]}" "${INNER[$2]}" "${T[curl_$3]}" "${T[lftp_$3]}" \
    "$(ratio "${T[$2]}" "${T[curl_$3]}")" "$(ratio "${T[$2]}" "${T[lftp_$3]}")"
}
row "one 256 MiB file" ours_big big
row "2000 x 4 KiB, 3 levels (as the copier sends)" ours_tree tree
row "2000 x 4 KiB, 3 levels (folders made once)" ours_treeonce tree
echo
echo "The whole copier, Vorlant.exe under Wine from its start to its end by itself (window, log,"
echo "progress and the driving of its window included):"
printf '%-44s %16s %8s %8s %10s %10s\n' "upload" "copier" "curl" "lftp" "copier/curl" "copier/lftp"
crow() {  # label what
  printf '%-44s %16.2f %8.2f %8.2f %10.2f %10.2f\n' "$1" "${T[copier_$2]}" "${T[curl_$2]}" "${T[lftp_$2]}" \
    "$(ratio "${T[copier_$2]}" "${T[curl_$2]}")" "$(ratio "${T[copier_$2]}" "${T[lftp_$2]}")"
}
crow "one 256 MiB file" big
crow "2000 x 4 KiB, 3 levels" tree
echo
echo "The whole copier against our client alone on the same work. 'whole': both whole runs;"
echo "'work': each less its own run of one empty file (program start, login, the copier's window,"
echo "its end-of-run sound and the driving of its window), which leaves what the work itself costs."
printf '%-28s %10s %10s %12s %10s %10s %12s %14s\n' "upload" "copier" "ours" "whole ratio" \
  "copier-0" "ours-0" "work ratio" "copier ms/file"
vrow() {  # label what
  local c="${T[copier_$2]}" o="${T[ours_$2]}" c0="${T[copier_empty]}" o0="${T[ours_empty]}"
  printf '%-28s %10.2f %10.2f %12.2f %10.2f %10.2f %12.2f %14.2f\n' "$1" "$c" "$o" "$(ratio "$c" "$o")" \
    "$(elapsed "$c0" "$c")" "$(elapsed "$o0" "$o")" \
    "$(awk -v c="$c" -v c0="$c0" -v o="$o" -v o0="$o0" 'BEGIN { print (c - c0) / (o - o0) }')" \
    "$(awk -v c="$c" -v c0="$c0" -v n="${FILES[$2]}" 'BEGIN { print (c - c0) * 1000 / n }')"
}
printf '%-28s %10.2f %10.2f %12.2f\n' "one empty file" "${T[copier_empty]}" "${T[ours_empty]}" \
  "$(ratio "${T[copier_empty]}" "${T[ours_empty]}")"
vrow "one 256 MiB file" big
vrow "500 x 4 KiB, 3 levels" tree500
vrow "1000 x 4 KiB, 3 levels" tree1000
vrow "2000 x 4 KiB, 3 levels" tree
echo "ours, peak working set: 256 MiB file ${big_peak} KiB, 4 KiB file ${small_peak} KiB"
if [ -n "${BASE_BUILD_DIR:-}" ]; then
  echo
  echo "Side by side with the build in $BASE_BUILD_DIR ($(git -C "$BASE_BUILD_DIR/.." log --oneline -1 2>/dev/null | cut -c1-7)),"
  echo "in turn in this session, the fastest of ${ROUNDS:-3} runs each, in seconds (ours: the whole bench program):"
  printf '%-44s %10s %10s %10s\n' "upload" "base" "this" "this/base"
  srow() {  # label key
    printf '%-44s %10.2f %10.2f %10.2f\n' "$1" "${BEST[${2/SIDE/base}]}" "${BEST[${2/SIDE/this}]}" \
      "$(ratio "${BEST[${2/SIDE/this}]}" "${BEST[${2/SIDE/base}]}")"
  }
  srow "ours: one 256 MiB file" ours_SIDE_big
  srow "ours: 2000 x 4 KiB, 3 levels (as the copier)" ours_SIDE_tree
  srow "copier: one 256 MiB file" copier_SIDE_big
  srow "copier: 2000 x 4 KiB, 3 levels" copier_SIDE_tree
  printf '%-44s %10.2f %10.2f\n' "ours/curl, one 256 MiB file" "$(ratio "${BEST[ours_base_big]}" "${T[curl_big]}")" \
    "$(ratio "${BEST[ours_this_big]}" "${T[curl_big]}")"
  printf '%-44s %10.2f %10.2f\n' "ours/lftp, one 256 MiB file" "$(ratio "${BEST[ours_base_big]}" "${T[lftp_big]}")" \
    "$(ratio "${BEST[ours_this_big]}" "${T[lftp_big]}")"
  printf '%-44s %10.2f %10.2f\n' "copier/curl, one 256 MiB file" "$(ratio "${BEST[copier_base_big]}" "${T[curl_big]}")" \
    "$(ratio "${BEST[copier_this_big]}" "${T[curl_big]}")"
fi
