#!/bin/bash
# Starts or stops a test FTP server on 127.0.0.1 with a port the system picks, a fresh
# root folder and a test account:  ftp-server.sh start|stop pyftpdlib|vsftpd STATE_DIR
# "start" writes STATE_DIR/server.env (address=, port=, root=, user=, password=) for the tests.
# The root is a folder of its own under /tmp, not inside STATE_DIR: vsftpd enters it as the
# test account, which cannot pass a checkout in a home folder of mode 0700. "stop" removes it.
# vsftpd logs each transfer to STATE_DIR/vsftpd.log ("OK UPLOAD" or "FAIL UPLOAD" and the path).
# FTP_TEST_ADDRESS and FTP_TEST_PORT choose another loopback address and a fixed port (the
# real copier always connects to port 21, so its tests give each server an address of its own);
# FTP_TEST_KBPS makes pyftpdlib take uploads at that many KB/s at most, as over a thin link.
set -euo pipefail
ACTION="$1" KIND="$2" STATE="$3"
HERE="$(cd "$(dirname "$0")" && pwd)"
USER_NAME=tqftp
PASSWORD=tqftp-pass
ADDRESS="${FTP_TEST_ADDRESS:-127.0.0.1}"
case "$ADDRESS" in 127.*) ;; *) echo "test servers listen on loopback only" >&2; exit 2 ;; esac

stop() {
  if [ -f "$STATE/pid" ]; then
    kill "$(cat "$STATE/pid")" 2>/dev/null || true
    rm -f "$STATE/pid"
  fi
  if [ -f "$STATE/rootdir" ]; then
    local dir
    dir="$(cat "$STATE/rootdir")"
    case "$dir" in /tmp/tq-ftp-root.*) rm -rf "$dir" ;; esac
    rm -f "$STATE/rootdir"
  fi
  rm -f "$STATE/server.env" "$STATE/vsftpd.log"
}

# Runs the command until it succeeds, a few seconds at most: useradd, usermod and chpasswd
# fail while another test run on this machine holds the lock of /etc/passwd or /etc/shadow.
with_account_lock() {
  local try
  for try in $(seq 50); do
    "$@" 2>/dev/null && return 0
    sleep 0.1
  done
  "$@"
}

# True when the account's stored password hash is that of PASSWORD already.
password_is_set() {
  local hash
  hash="$(getent shadow "$USER_NAME" | cut -d: -f2)"
  [ -n "$hash" ] && PW="$PASSWORD" HASH="$hash" /usr/bin/python3 -W ignore -c \
    'import crypt, os, sys; sys.exit(crypt.crypt(os.environ["PW"], os.environ["HASH"]) != os.environ["HASH"])'
}

# The test account vsftpd logs in: made once, its home /tmp (local_root moves each login to
# the server's root), its password set only when it is not the test password already.
ensure_account() {
  id "$USER_NAME" >/dev/null 2>&1 || with_account_lock sh -c \
    "id '$USER_NAME' >/dev/null 2>&1 || useradd -M -d /tmp -s /bin/bash '$USER_NAME'" || return 1
  [ "$(getent passwd "$USER_NAME" | cut -d: -f6)" = /tmp ] || with_account_lock usermod -d /tmp "$USER_NAME" ||
    return 1
  password_is_set || with_account_lock sh -c "echo '$USER_NAME:$PASSWORD' | chpasswd"
  password_is_set || { echo "the password of $USER_NAME could not be set" >&2; return 1; }
}

free_port() {
  /usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'
}

wait_port() {
  for _ in $(seq 100); do
    (exec 3<>"/dev/tcp/$ADDRESS/$1") 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

start_pyftpdlib() {
  rm -f "$STATE/port"
  setsid /usr/bin/python3 "$HERE/pyftpd.py" "$ROOT_DIR" "$USER_NAME" "$PASSWORD" "$STATE/port" \
    "$ADDRESS" "${FTP_TEST_PORT:-0}" "${FTP_TEST_KBPS:-0}" \
    </dev/null >"$STATE/log" 2>&1 &
  echo $! >"$STATE/pid"
  for _ in $(seq 100); do [ -f "$STATE/port" ] && break; sleep 0.1; done
  [ -f "$STATE/port" ] || { echo "pyftpdlib did not start" >&2; cat "$STATE/log" >&2; return 1; }
  PORT="$(cat "$STATE/port")"
}

start_vsftpd() {
  # vsftpd logs in local accounts only.
  ensure_account || return 1
  mkdir -p /var/run/vsftpd/empty || return 1
  chown "$USER_NAME" "$ROOT_DIR" || return 1
  for _ in 1 2 3 4 5; do
    PORT="${FTP_TEST_PORT:-$(free_port)}"
    cat >"$STATE/vsftpd.conf" <<CONF
listen=YES
listen_ipv6=NO
listen_address=$ADDRESS
listen_port=$PORT
background=NO
anonymous_enable=NO
local_enable=YES
write_enable=YES
local_umask=022
chroot_local_user=YES
allow_writeable_chroot=YES
local_root=$ROOT_DIR
pam_service_name=vsftpd
seccomp_sandbox=NO
connect_from_port_20=NO
max_per_ip=0
max_clients=0
xferlog_enable=YES
xferlog_std_format=NO
vsftpd_log_file=$STATE/vsftpd.log
CONF
    setsid vsftpd "$STATE/vsftpd.conf" </dev/null >"$STATE/log" 2>&1 &
    echo $! >"$STATE/pid"
    wait_port "$PORT" && return 0
    kill "$(cat "$STATE/pid")" 2>/dev/null || true
  done
  echo "vsftpd did not start" >&2
  cat "$STATE/log" >&2
  return 1
}

case "$ACTION" in
  start)
    stop
    mkdir -p "$STATE"
    ROOT_DIR="$(mktemp -d /tmp/tq-ftp-root.XXXXXX)"
    chmod 755 "$ROOT_DIR"
    echo "$ROOT_DIR" >"$STATE/rootdir"
    if ! "start_$KIND" || ! wait_port "$PORT"; then
      stop
      exit 1
    fi
    printf 'address=%s\nport=%s\nroot=%s\nuser=%s\npassword=%s\n' "$ADDRESS" "$PORT" "$ROOT_DIR" "$USER_NAME" "$PASSWORD" \
      >"$STATE/server.env"
    ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop pyftpdlib|vsftpd STATE_DIR" >&2; exit 2 ;;
esac
