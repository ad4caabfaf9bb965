#!/usr/bin/python3
"""A scripted SMTP peer on 127.0.0.1 that does what real servers will not.

It answers each command with what its script says: a reply, a reply cut into
pieces sent apart (so the client reads it in several parts), or nothing at
all. The greeting may be held back and sent together with the first reply (two
replies in one read). Every line received is appended to LOGFILE. Prints
"PORT <n>" when ready and serves until its standard input closes.

usage: scripted_peer.py LOGFILE SCRIPT_JSON

SCRIPT_JSON keys (all optional):
  greeting       reply sent on connect (null: say nothing)
  join_greeting  true: hold the greeting and send it with the first reply
  replies        command -> reply; a command is the first word of the line
                 (HELO, EHLO, MAIL, RCPT, DATA, QUIT, AUTH, STARTTLS), "." for
                 the end of data, USER and PASS for the two login answers. A
                 reply is a text, a list of texts sent 0.3 s apart, or null;
                 a text "<close>" closes the connection where it stands.
"""
import json
import os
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
    join = script.get("join_greeting", False)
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
        def send(self, reply, held=""):
            if reply is None:
                if held:
                    self.wfile.write(held.encode("latin-1"))
                return
            pieces = [reply] if isinstance(reply, str) else list(reply)
            pieces[0] = held + pieces[0]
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
            held = ""
            if greeting is not None:
                if join:
                    held = greeting
                else:
                    self.send(greeting)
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
                self.send(reply, held)
                held = ""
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
