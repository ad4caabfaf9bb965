#!/usr/bin/python3
"""A scripted SMTP peer on 127.0.0.1 that does what real servers will not.

It answers each command with what its script says: a reply, a reply cut into
pieces sent apart (so the client reads it in several parts), or nothing at
all. The greeting may come late or in pieces, and a strict peer drops a client
that speaks before the greeting is complete, as servers that enforce the order
of the conversation do. It may speak TLS from the first byte. Every line
received is appended to LOGFILE (early bytes as "<early> ..."). Prints
"PORT <n>" when ready and serves until its standard input closes.

usage: scripted_peer.py LOGFILE SCRIPT_JSON

SCRIPT_JSON keys (all optional):
  greeting       reply sent on connect (null: say nothing); a list of texts
                 is sent in pieces 0.3 s apart
  greet_after    seconds to wait before the greeting
  strict         true: anything received before the greeting is complete is
                 answered "554 SMTP synchronization error" and the
                 connection closed
  tls_cert, tls_key  PEM files: TLS from the first byte
  replies        command -> reply; a command is the first word of the line
                 (HELO, EHLO, MAIL, RCPT, DATA, QUIT, AUTH, STARTTLS), "." for
                 the end of data, USER and PASS for the two login answers. A
                 reply is a text, a list of texts sent 0.3 s apart, or null;
                 a text "<close>" closes the connection where it stands.
"""
import json
import os
import select
import socket
import socketserver
import sys
import threading
import time

DEFAULTS = {
    "HELO": "250 hello\r\n",
    "EHLO": "250-hello\r\n250 AUTH LOGIN\r\n",
    "MAIL": "250 sender ok\r\n",
    "RCPT": "250 recipient ok\r\n",
    "DATA": "354 go ahead\r\n",
    ".": "250 queued\r\n",
    "QUIT": "221 bye\r\n",
    "AUTH": "334 VXNlcm5hbWU6\r\n",
    "USER": "334 UGFzc3dvcmQ6\r\n",
    "PASS": "235 welcome\r\n",
}
PIECE_PAUSE = 0.3
CLOSE = "<close>"
EARLY = "554 SMTP synchronization error\r\n"


class Hangup(Exception):
    """The script ends the connection here."""


def starts(reply, code):
    text = "".join(reply) if isinstance(reply, list) else (reply or "")
    return text.startswith(code)


def main():
    log_path, script = sys.argv[1], json.loads(sys.argv[2])
    replies = dict(DEFAULTS)
    replies.update(script.get("replies", {}))
    greeting = script.get("greeting", "220 scripted peer\r\n")
    greet_after = script.get("greet_after", 0)
    strict = script.get("strict", False)
    tls = None
    if script.get("tls_cert"):
        import ssl
        tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        tls.load_cert_chain(script["tls_cert"], script["tls_key"])
    log_lock = threading.Lock()

    kept = [0]

    def keep_data(data):
        """The bytes between the go-ahead and the end of data, as received."""
        with log_lock:
            kept[0] += 1
            path = "%s.data%d" % (log_path, kept[0])
        with open(path + ".tmp", "wb") as f:
            f.write(data)
        os.rename(path + ".tmp", path)

    def note(line):
        with log_lock, open(log_path, "a", encoding="latin-1") as f:
            f.write(line + "\n")

    class Handler(socketserver.StreamRequestHandler):
        def setup(self):
            if tls is not None:
                self.request = tls.wrap_socket(self.request, server_side=True)
            super().setup()

        def pause(self, seconds):
            """Waits; a strict peer drops a client that speaks meanwhile."""
            if not strict:
                time.sleep(seconds)
                return
            ready, _, _ = select.select([self.request], [], [], seconds)
            # Bytes TLS has already read sit in its buffer, not on the socket.
            if ready or (tls is not None and self.request.pending()):
                early = self.request.recv(4096)
                note("<early> " + early.decode("latin-1").rstrip("\r\n"))
                self.wfile.write(EARLY.encode("latin-1"))
                self.wfile.flush()
                raise Hangup()

        def greet(self):
            pieces = [greeting] if isinstance(greeting, str) else list(greeting)
            for i, piece in enumerate(pieces):
                self.pause(greet_after if i == 0 else PIECE_PAUSE)
                if piece == CLOSE:
                    raise Hangup()
                self.wfile.write(piece.encode("latin-1"))
                self.wfile.flush()

        def send(self, reply):
            if reply is None:
                return
            pieces = [reply] if isinstance(reply, str) else list(reply)
            for i, piece in enumerate(pieces):
                if i:
                    time.sleep(PIECE_PAUSE)
                if piece == CLOSE:
                    raise Hangup()
                self.wfile.write(piece.encode("latin-1"))
                self.wfile.flush()

        def handle(self):
            try:
                self.converse()
            except Hangup:
                pass

        def converse(self):
            if greeting is not None:
                self.greet()
            elif greet_after or strict:
                self.pause(greet_after)
            in_data = False
            data = b""
            login_step = None
            for raw in self.rfile:
                line = raw.decode("latin-1").rstrip("\r\n")
                note(line)
                if in_data:
                    if raw == b".\r\n":
                        in_data = False
                        keep_data(data)
                        data = b""
                        self.send(replies["."])
                    else:
                        data += raw
                    continue
                key = login_step or line.split(" ", 1)[0].upper()
                reply = replies.get(key, "500 unknown command\r\n")
                self.send(reply)
                prompt = starts(reply, "334")
                login_step = {"AUTH": "USER", "USER": "PASS"}.get(key) if prompt else None
                if key == "DATA" and starts(reply, "354"):
                    in_data = True
                if key == "QUIT":
                    return

    class Server(socketserver.ThreadingTCPServer):
        allow_reuse_address = True
        daemon_threads = True

    server = Server(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print("PORT %d" % server.server_address[1], flush=True)
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
