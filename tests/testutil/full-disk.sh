#!/bin/bash
# A small volume that a test fills, for what the platform does on a full disk (Wine's write
# that stores part of its buffer and succeeds, the shell's save that succeeds after one): a
# tmpfs of 2 MiB of one test program's own, mounted by its ctest fixture and unmounted after.
# The state file beside the folder tells the tests whether the volume is there and, when not,
# why: "mounted", or "no-root" (the tests skip) or "failed" (they fail), then the reason.
#   full-disk.sh start|stop <folder>
set -u
action=$1
folder=$2
state="$folder.state"

unmount() {
  if mountpoint -q "$folder" 2>/dev/null; then
    # A Wine process that still holds a file there keeps the volume busy: detached, it goes
    # once that process ends.
    umount "$folder" 2>/dev/null || umount -l "$folder"
  fi
}

case "$action" in
  start)
    unmount  # one that a killed run left behind
    mkdir -p "$folder"
    if [ "$(id -u)" != 0 ]; then
      printf 'no-root\nno small volume at %s: mounting a tmpfs needs root\n' "$folder" >"$state"
    elif out=$(mount -t tmpfs -o size=2m,mode=1777 tmpfs "$folder" 2>&1); then
      printf 'mounted\n' >"$state"
    else
      printf 'failed\ncould not mount a tmpfs at %s: %s\n' "$folder" "$out" >"$state"
    fi
    cat "$state"
    ;;
  stop)
    unmount
    rmdir "$folder" 2>/dev/null
    rm -f "$state"
    ;;
  *)
    echo "usage: $0 start|stop <folder>" >&2
    exit 2
    ;;
esac
exit 0
