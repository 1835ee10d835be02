#!/bin/bash
# The one test command: installs what is missing, builds, and runs every test under Wine and Xvfb.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
export BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
source "$ROOT/scripts/wine-env.sh"

if [ -z "${TARQUEN_IN_XVFB:-}" ]; then
  "$ROOT/scripts/build.sh"
  wine_prefix_init
  # Windows need a display: the whole run goes inside one Xvfb server.
  export TARQUEN_IN_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

wine_warm
trap wine_stop EXIT
cd "$BUILD_DIR"
# No test runs twice: a failure is a fault. Only a program Wine never started is started once
# more, by wine-run.sh.
ctest --output-on-failure -j"${TEST_JOBS:-$(nproc)}" "$@"
