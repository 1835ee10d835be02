#!/bin/bash
# Server search benchmark: the copier's scan of 254 addresses none of which answers a connect,
# as on a LAN whose hosts are mostly off. Every address of a free loopback range 127.c.d.1-254
# gets a listening socket on port 21 whose queue is full (backlog 0 and one connection that is
# never accepted), so the system drops every further SYN; a check makes sure of that first.
# Then bench/scanbench.exe runs the real "Проверка связи" over that range under Wine and prints
# the time of the scan, the time per address and the estimate for Windows.
# Needs a build (scripts/build.sh); BUILD_DIR as the scripts use. Ends within about 5 minutes.
set -euo pipefail
# The copier's window needs a display: without one the whole benchmark runs inside Xvfb.
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"; fi
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
export BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
source "$ROOT/scripts/wine-env.sh"
# A prefix of its own: the benchmark ends its Wine when done, and its windows are left unmanaged.
export WINEPREFIX="$BUILD_DIR/wineprefix-scanbench"
BENCH_EXE="$BUILD_DIR/bench/scanbench.exe"
[ -f "$BENCH_EXE" ] || { echo "Build first: scripts/build.sh" >&2; exit 1; }

WORK="$(mktemp -d /tmp/scanbench.XXXXXX)"
HOLDER=""
cleanup() {
  if [ -n "$HOLDER" ]; then kill "$HOLDER" 2>/dev/null || true; fi
  wine_stop
  rm -rf "$WORK"
}
trap cleanup EXIT

# Holds the 254 full queues until it is ended; writes the range's prefix to its file once the
# check has passed.
/usr/bin/python3 - "$WORK/range" <<'PY' &
import random, select, signal, socket, sys

def occupy(prefix):
    held = []
    try:
        for n in range(1, 255):
            listener = socket.socket()
            held.append(listener)
            listener.bind((prefix + str(n), 21))  # fails where something listens already
            listener.listen(0)
            filler = socket.create_connection((prefix + str(n), 21), timeout=5)
            held.append(filler)
    except OSError:
        for s in held:
            s.close()
        return None
    return held

for _ in range(20):
    prefix = "127.%d.%d." % (random.randint(1, 254), random.randint(1, 254))
    held = occupy(prefix)
    if held:
        break
else:
    sys.exit("no free loopback range for the benchmark")

# One more connect to every address, at once: none may be answered within a second.
probes = []
for n in range(1, 255):
    p = socket.socket()
    p.setblocking(False)
    p.connect_ex((prefix + str(n), 21))
    probes.append(p)
_, answered, failed = select.select([], probes, probes, 1.0)
if answered or failed:
    sys.exit("%d addresses answered a connect beyond their full queue" % len(answered + failed))
for p in probes:
    p.close()
with open(sys.argv[1], "w") as f:
    f.write(prefix + "\n")
signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
while True:
    signal.pause()
PY
HOLDER=$!
for _ in $(seq 300); do
  [ -s "$WORK/range" ] && break
  kill -0 "$HOLDER" 2>/dev/null || { echo "the full queues could not be set up" >&2; exit 1; }
  sleep 0.1
done
[ -s "$WORK/range" ] || { echo "the full queues took too long to set up" >&2; exit 1; }
PREFIX="$(cat "$WORK/range")"
echo "range ${PREFIX}1-254: every address drops further SYNs"

wine_prefix_init
wine_warm
# Xvfb has no window manager, and Wine waits up to 2 s for one at every hide of a managed window.
wine reg add 'HKCU\Software\Wine\AppDefaults\scanbench.exe\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
timeout 330 wine "$BENCH_EXE" "$PREFIX" </dev/null | tr -d '\r'
