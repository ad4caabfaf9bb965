#!/usr/bin/python3
"""The publishing tests' vsftpd starts on any Debian machine, also one without
an `ftp` account (only the package's install scripts make one, and they never
run, since the package is just unpacked).
usage: vsftpd_peer_test.py VSFTPD
"""
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vsftpd_server  # noqa: E402

VSFTPD = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else ""

# Accounts that every Debian system has from its base set of users.
BASE_ACCOUNTS = {"root", "daemon", "bin", "sys", "nobody"}
# What the server looks up by name, with its defaults where the file is silent.
ACCOUNT_KEYS = {"ftp_username": "ftp", "nopriv_user": "nobody"}


class AccountsTheServerNames(unittest.TestCase):
    def test_every_account_it_looks_up_is_one_every_system_has(self):
        text = vsftpd_server.config_text(2121, "/srv", "/c.pem", "/k.pem", "/empty")
        settings = dict(line.split("=", 1) for line in text.splitlines() if "=" in line)
        for key, default in ACCOUNT_KEYS.items():
            with self.subTest(key=key):
                self.assertIn(settings.get(key, default), BASE_ACCOUNTS)


def without_ftp(source, into):
    with open(source) as f:
        kept = [line for line in f if not re.match(r"ftp:", line)]
    with open(into, "w") as f:
        f.writelines(kept)


class StartWithoutAnFtpAccount(unittest.TestCase):
    """The server started where /etc/passwd and /etc/group have no `ftp`: a
    private mount namespace, which only root may make."""

    def setUp(self):
        self.assertTrue(os.access(VSFTPD, os.X_OK), "%s is missing: scripts/install-deps.sh test unpacks it" % VSFTPD)
        if os.geteuid() != 0 or not shutil.which("unshare"):
            self.skipTest("a private mount namespace needs root and unshare")
        # In a chroot, for one, the root is no mount point and cannot be made private.
        trial = subprocess.run(["unshare", "-m", "--propagation", "private", "true"], capture_output=True, text=True)
        if trial.returncode != 0:
            self.skipTest("no private mount namespace here: %s" % trial.stderr.strip())
        self.dir = tempfile.mkdtemp(prefix="tk-vsftpd-peer-")
        self.addCleanup(shutil.rmtree, self.dir)

    def file(self, name):
        return os.path.join(self.dir, name)

    def test_it_greets_and_offers_tls(self):
        without_ftp("/etc/passwd", self.file("passwd"))
        without_ftp("/etc/group", self.file("group"))
        subprocess.run(
            ["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=localhost",
             "-keyout", self.file("key.pem"), "-out", self.file("cert.pem")],
            check=True, capture_output=True)
        os.mkdir(self.file("root"))
        script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "vsftpd_server.py")
        inner = 'mount --bind "$1" /etc/passwd && mount --bind "$2" /etc/group && shift 2 && exec "$@"'
        server = subprocess.Popen(
            ["unshare", "-m", "--propagation", "private", "sh", "-c", inner, "sh",
             self.file("passwd"), self.file("group"),
             "/usr/bin/python3", script, VSFTPD, self.file("root"), self.file("cert.pem"), self.file("key.pem")],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        try:
            line = server.stdout.readline().strip()
            self.assertTrue(line.startswith("PORT "), line or "the server script ended without a word")
            with socket.create_connection(("127.0.0.1", int(line[5:])), timeout=20) as s:
                replies = s.makefile("rb")
                self.assertTrue(replies.readline().startswith(b"220"))
                s.sendall(b"AUTH TLS\r\n")
                self.assertTrue(replies.readline().startswith(b"234"))
        finally:
            server.stdin.close()
            server.wait(timeout=60)
            server.stdout.close()


if __name__ == "__main__":
    unittest.main()
