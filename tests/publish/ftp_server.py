#!/usr/bin/python3
"""A real FTP server on 127.0.0.1 for the publishing tests: pyftpdlib on a
free port with one account that may write under ROOT. Prints "PORT <n>" when
it serves and stops when its standard input closes.
usage: ftp_server.py ROOT USER PASSWORD [--tls CERT KEY [--drop-early-tls | --reset-data-tls]] [--log FILE]
                    [--no-mlsd [CODE]]
                    [--drop-stor PATTERN] [--full-disk PATTERN] [--stall-stor PATTERN] [--no-delete]
  --tls   TLS required on the control and the data channels (explicit, AUTH TLS)
  --drop-early-tls  the data channels as pyftpdlib's own TLS handler keeps
          them: one the client starts to secure before its transfer command
          is closed at once (without this, such a channel is served)
  --reset-data-tls  no data connection is ever secured: each is reset at the
          client's first bytes on it (the start of its TLS handshake), whether
          they come before the transfer command or after it, and nothing is
          sent on it; the transfer command gets no reply of its own
  --log   every command name the server receives, one a line
  --no-mlsd  a server of the older kind, without the machine listing: MLSD is
          answered 500 (unknown), or 502 (not implemented) when CODE says so
  --drop-stor  a STOR of a file whose name matches PATTERN (fnmatch) loses its
          data connection before the first byte is stored: the file is left
          as the server opened it (empty) and the reply is 426
  --full-disk  an upload of a file whose name matches PATTERN fails as on a
          full disk: the file is left as the server opened it and the reply is
          451; the first such upload of the server's life also loses its
          control connection before the reply, as when a server that stops
          reading resets the connection of a client still sending
  --stall-stor  a STOR of a file whose name matches PATTERN is received whole
          and never answered: the server falls silent on that connection, as
          one that stops answering mid-upload (its other connections go on)
  --no-delete  the account may not delete files (DELE is refused)
"""
import argparse
import fnmatch
import logging
import socket
import struct
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def dropping(base, pattern):
    """A data channel that drops an upload of a matching file at its first bytes."""

    class Dropping(base):
        def handle_read(self):
            stored = self.receive and self.file_obj is not None
            if stored and fnmatch.fnmatch(self.file_obj.name.rsplit("/", 1)[-1], pattern):
                self._resp = ("426 Data connection dropped; transfer aborted.", logging.warning)
                self.close()
                return
            super().handle_read()

        handle_read_event = handle_read  # the base class binds its own to this name

    return Dropping


def resetting(base):
    """A data channel reset at the client's first bytes on it, before or after
    the transfer command, that never sends a byte itself."""

    class Resetting(base):
        def readable(self):
            return True  # the base class closes a channel readable early, but without a reset

        def handle_read_event(self):
            # Closed with unread bytes and no lingering: the client meets a reset.
            self.socket.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self._resp = None
            self.close()

        def push_with_producer(self, producer):
            self._initialized = True  # a file or listing to send waits for the client, which is reset

    return Resetting


def full_disk(base, pattern, reply):
    """A data channel on which uploads of a matching file fail as on a full
    disk, with the reply given (its lines apart by newlines)."""
    first = [True]

    class FullDisk(base):
        def handle_read(self):
            stored = self.receive and self.file_obj is not None
            if stored and fnmatch.fnmatch(self.file_obj.name.rsplit("/", 1)[-1], pattern):
                if first[0]:
                    first[0] = False
                    self._resp = None
                    self.cmd_channel.close()
                    return
                self._resp = (reply.replace("\n", "\r\n"), logging.warning)
                self.close()
                return
            super().handle_read()

        handle_read_event = handle_read

    return FullDisk


def stalling(base, pattern):
    """A data channel whose upload of a matching file gets no reply at its end."""

    class Stalling(base):
        def close(self):
            stored = self.receive and self.file_obj is not None
            if stored and fnmatch.fnmatch(self.file_obj.name.rsplit("/", 1)[-1], pattern):
                self._resp = None
            super().close()

    return Stalling


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("user")
    parser.add_argument("password")
    parser.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"))
    parser.add_argument("--drop-early-tls", action="store_true")
    parser.add_argument("--reset-data-tls", action="store_true")
    parser.add_argument("--log")
    parser.add_argument("--no-mlsd", nargs="?", const="500", choices=["500", "502"])
    parser.add_argument("--drop-stor")
    parser.add_argument("--full-disk")
    parser.add_argument("--full-disk-reply", default="451 Failure writing to local file.")
    parser.add_argument("--stall-stor")
    parser.add_argument("--no-delete", action="store_true")
    args = parser.parse_args()

    authorizer = DummyAuthorizer()
    perm = "elradfmwMT".replace("d", "") if args.no_delete else "elradfmwMT"
    authorizer.add_user(args.user, args.password, args.root, perm=perm)
    if args.tls:
        from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler

        class DataHandler(TLS_DTPHandler):
            # A client may secure the data connection as soon as it stands,
            # before its transfer command (libcurl does); the handler would
            # otherwise drop a connection that is readable that early.
            def readable(self):
                return True if self._ssl_accepting else super().readable()

        class Handler(TLS_FTPHandler):
            dtp_handler = TLS_DTPHandler if args.drop_early_tls else DataHandler

        if args.reset_data_tls:
            Handler.dtp_handler = resetting(FTPHandler.dtp_handler)

        Handler.certfile, Handler.keyfile = args.tls
        Handler.tls_control_required = True
        Handler.tls_data_required = True
    else:

        class Handler(FTPHandler):
            pass

    if args.log:
        log = open(args.log, "a", buffering=1)
        original = Handler.pre_process_command

        def logged(self, line, cmd, arg):
            log.write(cmd + "\n")
            return original(self, line, cmd, arg)

        Handler.pre_process_command = logged
    if args.no_mlsd == "500":
        Handler.proto_cmds = {k: v for k, v in Handler.proto_cmds.items() if k != "MLSD"}
    elif args.no_mlsd == "502":
        Handler.ftp_MLSD = lambda self, path: self.respond("502 Command not implemented.")
    if args.drop_stor:
        Handler.dtp_handler = dropping(Handler.dtp_handler, args.drop_stor)
    if args.full_disk:
        Handler.dtp_handler = full_disk(Handler.dtp_handler, args.full_disk, args.full_disk_reply)
    if args.stall_stor:
        Handler.dtp_handler = stalling(Handler.dtp_handler, args.stall_stor)
    Handler.authorizer = authorizer
    Handler.passive_ports = None
    server = FTPServer(("127.0.0.1", 0), Handler)
    print("PORT %d" % server.socket.getsockname()[1], flush=True)
    threading.Thread(target=lambda: (sys.stdin.read(), server.close_all()), daemon=True).start()
    logging.basicConfig(level=logging.ERROR)
    server.serve_forever(timeout=0.2, blocking=True)


main()
