#!/usr/bin/python3
"""A real FTP server on 127.0.0.1 for the publishing tests: pyftpdlib on a
free port with one account that may write under ROOT. Prints "PORT <n>" when
it serves and stops when its standard input closes.
usage: ftp_server.py ROOT USER PASSWORD
"""
import logging
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    root, user, password = sys.argv[1:4]
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elradfmwMT")
    handler = FTPHandler
    handler.authorizer = authorizer
    handler.passive_ports = None
    server = FTPServer(("127.0.0.1", 0), handler)
    print("PORT %d" % server.socket.getsockname()[1], flush=True)
    threading.Thread(target=lambda: (sys.stdin.read(), server.close_all()), daemon=True).start()
    logging.basicConfig(level=logging.ERROR)
    server.serve_forever(timeout=0.2, blocking=True)


main()
