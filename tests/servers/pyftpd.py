"""pyftpdlib on a loopback address (127.0.0.1) with a port the system picks (or a given one);
writes the port to a file.

Command lines are read as code page 1251, as the copier sends them."""
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import ThreadedFTPServer


class Cp1251Handler(FTPHandler):
    def decode(self, data):
        return data.decode("cp1251", self.unicode_errors)


def main():
    root, user, password, port_file = sys.argv[1:5]
    address = sys.argv[5] if len(sys.argv) > 5 else "127.0.0.1"
    port = int(sys.argv[6]) if len(sys.argv) > 6 else 0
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
