#!/usr/bin/python3
"""Debian's vsftpd (the program unpacked from its package, no service) on 127.0.0.1 for the publishing tests, run as this test's
own process: explicit TLS required on the control and the data connections,
the data connection bound to the control connection's TLS session (the
server's default), passive mode on 127.0.0.1, and one anonymous account that
may write, rename and delete under ROOT. Prints "PORT <n>" when it serves and
stops the server (and every session it forked) when its standard input closes.
usage: vsftpd_server.py VSFTPD ROOT CERT KEY [--full-disk]

--full-disk: ROOT becomes a small file system of its own (a tmpfs in a mount
namespace private to this script and its server), holding a copy of what ROOT
held, its free space filled, so that every upload fails for want of room; no
real disk is filled. The line then reads "PORT <n> VIEW <path>", the path by
which the test reaches that file system (/proc/<pid>/root/ROOT). Where it
cannot be made (no right to mount), the script prints "SKIP <reason>" and ends.

The server runs as whoever starts it (run_as_launching_user): the same
configuration serves as root and as an unprivileged user, with no chroot, so
the account's directory is ROOT itself and its absolute paths are the real ones.
The accounts the server looks up by name are ones every Debian system has
(the package's install scripts would make an `ftp` account, and they never run
here), and every folder it needs is made by this script.
"""
import ctypes
import errno
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

START_TRIES = 5
START_SECONDS = 20

# Looked up by name when a session starts, even though the server never
# switches to them when run as the launching user.
ACCOUNT = "nobody"

CONFIG = """listen=YES
listen_address=127.0.0.1
listen_port={port}
background=NO
run_as_launching_user=YES
ftp_username={account}
nopriv_user={account}
seccomp_sandbox=NO
local_enable=NO
anonymous_enable=YES
no_anon_password=YES
anon_root={root}
write_enable=YES
anon_upload_enable=YES
anon_mkdir_write_enable=YES
anon_other_write_enable=YES
anon_umask=022
pasv_enable=YES
pasv_address=127.0.0.1
ssl_enable=YES
allow_anon_ssl=YES
force_anon_logins_ssl=YES
force_anon_data_ssl=YES
rsa_cert_file={cert}
rsa_private_key_file={key}
secure_chroot_dir={empty}
xferlog_enable=NO
"""


def fail(words):
    # On the output too, where the test reads it into its own failure.
    print(words, flush=True)
    sys.exit(words)


# The full file system: small, so filling it takes no time.
FULL_DISK_BYTES = 1 << 20
CLONE_NEWNS = 0x00020000
MS_REC = 0x4000
MS_PRIVATE = 1 << 18


def full_disk(root):
    """Mounts a full tmpfs over ROOT, seen only by this process and its
    children; the reason when it cannot."""
    libc = ctypes.CDLL(None, use_errno=True)
    libc.mount.argtypes = [ctypes.c_char_p] * 3 + [ctypes.c_ulong, ctypes.c_char_p]

    def failed(what):
        return "%s: %s" % (what, os.strerror(ctypes.get_errno()))

    if libc.unshare(CLONE_NEWNS) != 0:
        return failed("no private mount namespace")
    # Nothing mounted here reaches the rest of the system.
    if libc.mount(b"none", b"/", None, MS_REC | MS_PRIVATE, None) != 0:
        return failed("the mounts could not be made private")
    saved = tempfile.mkdtemp(prefix="tk-vsftpd-root-")
    shutil.copytree(root, saved, dirs_exist_ok=True)
    options = b"size=%d,mode=0755" % FULL_DISK_BYTES
    if libc.mount(b"tk-full-disk", root.encode(), b"tmpfs", 0, options) != 0:
        shutil.rmtree(saved)
        return failed("no tmpfs could be mounted")
    shutil.copytree(saved, root, dirs_exist_ok=True)
    shutil.rmtree(saved)
    fd = os.open(os.path.join(root, "filler"), os.O_WRONLY | os.O_CREAT, 0o644)
    block = bytes(4096)
    try:
        while True:
            os.write(fd, block)
    except OSError as e:
        if e.errno != errno.ENOSPC:
            raise
    finally:
        os.close(fd)
    return None


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def greeting(port, server):
    """The server's first reply, or "" when it ended or never answered."""
    deadline = time.monotonic() + START_SECONDS
    while time.monotonic() < deadline and server.poll() is None:
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=2) as s:
                reply = b""
                while not reply.endswith(b"\n"):
                    part = s.recv(512)
                    if not part:
                        break
                    reply += part
                return reply.decode("latin-1").strip()
        except OSError:
            time.sleep(0.1)
    return ""


def config_text(port, root, cert, key, empty):
    return CONFIG.format(port=port, root=root, cert=cert, key=key, empty=empty, account=ACCOUNT)


def die_with_parent():
    # The server goes with this script even when the script is killed.
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def stop(server):
    # The sessions are the listener's children in its own process group.
    try:
        os.killpg(server.pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    server.wait()


def main():
    vsftpd, root, cert, key = (os.path.abspath(a) for a in sys.argv[1:5])
    if not os.access(vsftpd, os.X_OK):
        fail("%s is missing: scripts/install-deps.sh test unpacks it" % vsftpd)
    view = ""
    if "--full-disk" in sys.argv[5:]:
        reason = full_disk(root)
        if reason:
            print("SKIP a full disk cannot be made here (%s)" % reason, flush=True)
            return
        view = " VIEW /proc/%d/root%s" % (os.getpid(), root)
    folder = tempfile.mkdtemp(prefix="tk-vsftpd-")
    config = os.path.join(folder, "vsftpd.conf")
    # The empty folder the server wants for its unprivileged parts; the
    # package's own (/var/run/vsftpd/empty) exists only where it is installed.
    empty = os.path.join(folder, "empty")
    os.mkdir(empty, 0o755)
    errors = os.path.join(folder, "errors")
    # The port is free when chosen and may be taken before the server binds
    # it: then the server ends at once, and another port is tried. A server
    # that answers, but not with its greeting, will not serve on any port.
    for _ in range(START_TRIES):
        port = free_port()
        with open(config, "w") as f:
            f.write(config_text(port, root, cert, key, empty))
        with open(errors, "wb") as err:
            server = subprocess.Popen(
                [vsftpd, config],
                stdin=subprocess.DEVNULL,
                stderr=err,
                start_new_session=True,
                preexec_fn=die_with_parent,
            )
        reply = greeting(port, server)
        if reply.startswith("220"):
            break
        stop(server)
        if reply:
            break
    if not reply.startswith("220"):
        with open(errors, encoding="latin-1") as f:
            said = " ".join(f.read().split())
        fail("vsftpd did not start: %s" % (reply or said or "it ended without a word"))
    os.remove(errors)
    # Ended by a signal instead of a closed input: the server goes all the same.
    for ending in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(ending, lambda *_: sys.exit(1))
    print("PORT %d%s" % (port, view), flush=True)
    try:
        sys.stdin.read()
    finally:
        stop(server)
        os.remove(config)
        os.rmdir(empty)
        os.rmdir(folder)


if __name__ == "__main__":
    main()
