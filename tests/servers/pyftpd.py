"""pyftpdlib on a loopback address (127.0.0.1) with a port the system picks (or a given one);
writes the port to a file. With a rate in KB/s it takes uploads no faster than that, as a far
server behind a thin link does (pyftpdlib's own throttled data channel).

Command lines are read as code page 1251, as the copier sends them."""
import sys
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import ThreadedFTPServer


class Cp1251Handler(FTPHandler):
    def decode(self, data):
        return data.decode("cp1251", self.unicode_errors)


class PacedDTPHandler(ThrottledDTPHandler):
    """pyftpdlib's throttled data channel, paced evenly: after each read of a few KB it stops
    reading until the bytes read so far are due at read_limit bytes a second. (The original
    counts a second's worth, then sleeps, and takes about one and a half times its limit.)"""

    def __init__(self, sock, cmd_channel):
        super().__init__(sock, cmd_channel)
        self.ac_in_buffer_size = 4096

    def _throttle_bandwidth(self, len_chunk, max_speed):
        now = time.monotonic()
        if not self._timenext:
            self._timenext = now  # the start of the transfer
        self._datacount += len_chunk
        due = self._timenext + self._datacount / max_speed
        if due > now:
            def unsleep():
                self.add_channel(events=self.ioloop.READ if self.receive else self.ioloop.WRITE)

            self.del_channel()
            self._cancel_throttler()
            self._throttler = self.ioloop.call_later(due - now, unsleep, _errback=self.handle_error)


def main():
    root, user, password, port_file = sys.argv[1:5]
    address = sys.argv[5] if len(sys.argv) > 5 else "127.0.0.1"
    port = int(sys.argv[6]) if len(sys.argv) > 6 else 0
    kbps = int(sys.argv[7]) if len(sys.argv) > 7 else 0
    if kbps:
        PacedDTPHandler.read_limit = kbps * 1024
        Cp1251Handler.dtp_handler = PacedDTPHandler
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elradfmwMT")
    Cp1251Handler.authorizer = authorizer
    Cp1251Handler.permit_foreign_addresses = False
    # One thread per session: under many parallel tests the single-loop server was seen to stop
    # reading one session's data connection halfway through a store.
    server = ThreadedFTPServer((address, port), Cp1251Handler)
    with open(port_file + ".tmp", "w") as f:
        f.write(str(server.socket.getsockname()[1]))
    import os
    os.replace(port_file + ".tmp", port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
