#!/bin/bash
# The server search's test servers:  search-servers.sh start|stop STATE_DIR [WINE_RUN]
# "start" picks three ranges 127.a.b.1-254 in which nothing listens on port 21 (other test runs
# on this machine hold random 127.x.y.z:21 addresses), starts pyftpdlib on port 21 at one
# address of the first (the copier always connects to port 21) and writes STATE_DIR/search.env:
#   prefix=127.a.b.   host=N (the server's last number)   empty=127.c.d. (a range left empty)
#   scripted=127.e.f. (a range for the tests' own scripted servers, each test at numbers of its own)
# With WINE_RUN (the build's wine-run.sh) it also leaves the search tests' windows unmanaged:
# Xvfb has no window manager, and Wine waits up to 2 s for one whenever it hides a managed
# window, which the connection test does for every address it tries.
set -euo pipefail
ACTION="$1" STATE="$2" WINE_RUN="${3:-}"
HERE="$(cd "$(dirname "$0")" && pwd)"
SERVER="$HERE/../servers/ftp-server.sh"

# Three free ranges, or nothing when a listener on every address (0.0.0.0:21, [::]:21) makes
# any range answer.
free_ranges() {
  /usr/bin/python3 - <<'PY'
import random, socket, struct, sys

taken = set()
for table in ("/proc/net/tcp", "/proc/net/tcp6"):
    try:
        lines = open(table).read().splitlines()[1:]
    except OSError:
        continue
    for line in lines:
        fields = line.split()
        address, port = fields[1].split(":")
        if fields[3] != "0A" or int(port, 16) != 21:  # 0A: listening
            continue
        if table.endswith("6"):
            raw = bytes.fromhex(address)
            words = b"".join(raw[i:i + 4][::-1] for i in range(0, 16, 4))
            if words == bytes(16):
                sys.exit("something listens on port 21 at every address")
            if words[:12] != bytes(10) + b"\xff\xff":
                continue
            ip = socket.inet_ntoa(words[12:])
        else:
            ip = socket.inet_ntoa(struct.pack("<I", int(address, 16)))
        if ip == "0.0.0.0":
            sys.exit("something listens on port 21 at every address")
        taken.add(".".join(ip.split(".")[:3]))
ranges = []
while len(ranges) < 3:
    r = "127.%d.%d" % (random.randint(1, 254), random.randint(1, 254))
    if r not in taken and r not in ranges:
        ranges.append(r)
print(" ".join(ranges))
PY
}

case "$ACTION" in
  start)
    if [ -n "$WINE_RUN" ]; then
      "$WINE_RUN" reg add 'HKCU\Software\Wine\AppDefaults\copier_search_tests.exe\X11 Driver' /v Managed /d N /f \
        </dev/null >/dev/null 2>&1 || echo "the search tests' windows stay managed: each hide may wait 2 s" >&2
    fi
    mkdir -p "$STATE"
    rm -f "$STATE/search.env"
    for _ in 1 2 3 4 5; do
      read -r PREFIX EMPTY SCRIPTED < <(free_ranges)
      HOST=$((RANDOM % 231 + 10))  # room for five addresses either side
      if FTP_TEST_ADDRESS="$PREFIX.$HOST" FTP_TEST_PORT=21 bash "$SERVER" start pyftpdlib "$STATE/pyftpdlib"; then
        printf 'prefix=%s.\nhost=%s\nempty=%s.\nscripted=%s.\n' "$PREFIX" "$HOST" "$EMPTY" "$SCRIPTED" \
          >"$STATE/search.env"
        exit 0
      fi
    done
    echo "no search server could be started" >&2
    exit 1
    ;;
  stop)
    bash "$SERVER" stop pyftpdlib "$STATE/pyftpdlib"
    rm -f "$STATE/search.env"
    ;;
  *) echo "usage: $0 start|stop STATE_DIR" >&2; exit 2 ;;
esac
