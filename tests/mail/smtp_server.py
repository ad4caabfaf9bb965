#!/usr/bin/python3
"""A real SMTP server on 127.0.0.1 for the mail tests.

Runs aiosmtpd on a free port, plain, with STARTTLS or with TLS from the first
byte, optionally with one AUTH LOGIN account. Prints "PORT <n>" when ready and
serves until its standard input closes. Every message is kept in the output
folder: NNN.eml holds the bytes received, NNN.json what the envelope said
(the greeting's name and the MAIL FROM parameters too), what Python's email
package parsed (defects included), the decoded attachments, and what a
modern mail reader shows: the headers and file names as the package's
default policy decodes them.

usage: smtp_server.py OUTDIR [--tls starttls|implicit --cert C --key K]
                             [--user U --password P] [--no-8bitmime]
       smtp_server.py --describe FILE   prints what the server would keep
                                        as NNN.json of the message in FILE
"""
import argparse
import asyncio
import base64
import binascii
import email
import email.policy
import json
import os
import re
import ssl
import sys
import threading

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def uu_blocks(text):
    """The files of the message's "begin 600 name" ... "end" blocks. Our lines
    end in "=" or "==" after a short last group; that padding is stripped
    before binascii decodes the line."""
    files = []
    lines = [line.rstrip("\r") for line in text.split("\n")]
    i = 0
    while i < len(lines):
        m = re.match(r"^begin 600 (.*)$", lines[i])
        if not m:
            i += 1
            continue
        name, data = m.group(1), b""
        i += 1
        while i < len(lines) and lines[i] != "end":
            line = lines[i]
            n = (ord(line[0]) - 32) & 0x3F
            if n % 3 == 1:
                line = line[:-2]
            elif n % 3 == 2:
                line = line[:-1]
            data += binascii.a2b_uu(line)
            i += 1
        files.append({"name": name, "data": base64.b64encode(data).decode()})
        i += 1
    return files


def describe(raw):
    msg = email.message_from_bytes(raw, policy=email.policy.compat32)
    parts = []
    defects = [type(d).__name__ for d in msg.defects]
    for part in msg.walk():
        defects += [type(d).__name__ for d in part.defects]
        if part.is_multipart():
            continue
        payload = part.get_payload(decode=True) or b""
        parts.append({
            "content_type": part.get_content_type(),
            "charset": part.get_content_charset(),
            "filename": part.get_filename(),
            "cte": part.get("Content-Transfer-Encoding"),
            "payload": base64.b64encode(payload).decode(),
        })
    headers = {k: str(v) for k, v in msg.items()}
    return {"headers": headers, "parts": parts, "defects": defects,
            "uu": uu_blocks(uu_text(msg)), "shown": shown(raw)}


def uu_text(msg):
    """The text that holds a message's uuencoded files: its one body, decoded
    as its Content-Transfer-Encoding says."""
    if msg.is_multipart():
        return ""
    return (msg.get_payload(decode=True) or b"").decode("latin-1")


def shown(raw):
    """The message as a modern reader shows it (the default policy): each
    mailbox's display name and address apart, the subject, every attachment's
    file name, the text parts and the text attachments decoded with the
    charset they declare."""
    msg = email.message_from_bytes(raw, policy=email.policy.default)
    try:
        return reading(msg)
    except Exception as e:  # what the reader could not take is the test's finding
        return {"error": "%s: %s" % (type(e).__name__, e)}


def reading(msg):
    def mailboxes(name):
        header = msg[name]
        if header is None:
            return []
        return [{"name": a.display_name, "address": a.addr_spec} for a in header.addresses]

    return {
        "from": mailboxes("From"),
        "to": mailboxes("To"),
        "cc": mailboxes("Cc"),
        "subject": str(msg["Subject"]) if msg["Subject"] is not None else None,
        "filenames": [p.get_filename() for p in msg.iter_attachments()] if msg.is_multipart() else [],
        "texts": [p.get_content() for p in msg.walk()
                  if p.get_content_maintype() == "text" and not p.is_attachment()],
        "attachment_texts": [p.get_content() for p in msg.iter_attachments()
                             if p.get_content_maintype() == "text"] if msg.is_multipart() else [],
    }


def on_tls(server):
    """Whether the session runs over TLS, begun with STARTTLS or from the first byte."""
    return server.transport.get_extra_info("ssl_object") is not None


class Keeper:
    def __init__(self, outdir):
        self.outdir = outdir
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        stem = os.path.join(self.outdir, "%03d" % self.count)
        raw = envelope.original_content
        with open(stem + ".eml", "wb") as f:
            f.write(raw)
        info = describe(raw)
        info.update({
            "mail_from": envelope.mail_from,
            "mail_options": envelope.mail_options,
            "greeting_name": session.host_name,
            "rcpt_tos": envelope.rcpt_tos,
            "tls": on_tls(server),
            "authenticated": bool(session.authenticated),
            "auth_user": session.auth_data.login.decode() if session.authenticated else None,
        })
        with open(stem + ".json.tmp", "w") as f:
            json.dump(info, f)
        os.rename(stem + ".json.tmp", stem + ".json")
        return "250 Message accepted for delivery"


class SevenBitKeeper(Keeper):
    """A server that takes only 7-bit text: its EHLO reply lists no 8BITMIME."""

    async def handle_EHLO(self, server, session, envelope, hostname, responses):
        session.host_name = hostname
        return [r for r in responses if r[4:] != "8BITMIME"]


class Authenticator:
    def __init__(self, user, password, outdir):
        self.user, self.password, self.outdir = user, password, outdir

    def __call__(self, server, session, envelope, mechanism, auth_data):
        # Noted so a test can tell the login crossed a secure channel.
        with open(os.path.join(self.outdir, "auth.log"), "a") as f:
            f.write("%s tls=%s\n" % (mechanism, on_tls(server)))
        ok = (isinstance(auth_data, LoginPassword) and auth_data.login.decode() == self.user
              and auth_data.password.decode() == self.password)
        return AuthResult(success=ok, handled=False, auth_data=auth_data)


def free_port():
    import socket
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--describe":
        with open(sys.argv[2], "rb") as f:
            json.dump(describe(f.read()), sys.stdout)
        return
    p = argparse.ArgumentParser()
    p.add_argument("outdir")
    p.add_argument("--tls", choices=["none", "starttls", "implicit"], default="none")
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--user")
    p.add_argument("--password")
    p.add_argument("--no-8bitmime", action="store_true")
    a = p.parse_args()

    context = None
    if a.tls != "none":
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(a.cert, a.key)
    kwargs = {"hostname": "127.0.0.1", "port": free_port(), "server_hostname": "localhost"}
    if a.tls == "starttls":
        kwargs["tls_context"] = context
    elif a.tls == "implicit":
        kwargs["ssl_context"] = context
    if a.user:
        kwargs["authenticator"] = Authenticator(a.user, a.password, a.outdir)
        # aiosmtpd counts only STARTTLS as TLS; a connection that is TLS from
        # the first byte is one as well.
        kwargs["auth_require_tls"] = a.tls == "starttls"
    else:
        kwargs["auth_require_tls"] = True
    controller = Controller((SevenBitKeeper if a.no_8bitmime else Keeper)(a.outdir), **kwargs)
    controller.start()
    print("PORT %d" % controller.port, flush=True)
    sys.stdin.read()
    controller.stop()


if __name__ == "__main__":
    main()
