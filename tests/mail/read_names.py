#!/usr/bin/python3
"""The display names of messages' From, To and Cc as the mail readers of
peers read them, each with its own parser, and the address each reader
pairs each name with:

  python-default   Python's email, default policy (what a modern Python program shows)
  python-strict    Python's email, strict policy (raises on what it will not take)
  python-compat32  Python's email, compat32 policy, names decoded by email.header
  perl-strict      Perl's Encode::MIME::Header with $STRICT_DECODE set
  perl-lenient     Perl's Encode::MIME::Header as it comes
  java             Jakarta Mail with its default settings (JavaNames.java)
  mutt             mutt, run on a terminal of its own, showing the message

Beside the names: the defects Python's default policy found in the three
headers, the number of encoded words in each name as written, and whether
the installed Python keeps the blank between two encoded words of a display
name (RFC 2047 6.2 says it goes; Python's email dropped it only from 2026).

usage: read_names.py FILE...   prints one JSON object:
  {"messages": [{"names": {READER: {FIELD: [name, ...]}},
                 "addresses": {READER: {FIELD: [address, ...]}}, "defects": [...],
                 "encoded_words": {FIELD: [n, ...]}}, ...],
   "python_keeps_blank": bool}
"""
import email
import email.header
import email.policy
import email.utils
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
FIELDS = ("From", "To", "Cc")
JAVA_CLASSPATH = "/usr/share/java/jakarta-mail.jar:/usr/share/java/jakarta-activation.jar"
ENCODED_WORD = re.compile(r"=\?[^?\s]+\?[QqBb]\?[^?\s]*\?=")


# Each reader gives, for each field, its mailboxes as [name, address] pairs.
def python_names(raw, policy):
    try:
        msg = email.message_from_bytes(raw, policy=policy)
        return {f: [[a.display_name, a.addr_spec] for a in msg[f].addresses] if msg[f] is not None else []
                for f in FIELDS}
    except Exception as e:  # what the reader could not take is the test's finding
        return {f: [["%s: %s" % (type(e).__name__, e), ""]] for f in FIELDS}


def compat32_name(name):
    try:
        return str(email.header.make_header(email.header.decode_header(name)))
    except Exception as e:  # what the reader could not take is the test's finding
        return "%s: %s" % (type(e).__name__, e)


def compat32_names(raw):
    msg = email.message_from_bytes(raw, policy=email.policy.compat32)
    return {f: [[compat32_name(name), address] for name, address in email.utils.getaddresses(msg.get_all(f, []))]
            for f in FIELDS}


def header_defects(raw):
    msg = email.message_from_bytes(raw, policy=email.policy.default)
    return ["%s: %s" % (f, d) for f in FIELDS if msg[f] is not None for d in msg[f].defects]


def encoded_words(raw):
    msg = email.message_from_bytes(raw, policy=email.policy.compat32)
    return {f: [len(ENCODED_WORD.findall(name)) for name, _ in email.utils.getaddresses(msg.get_all(f, []))]
            for f in FIELDS}


def python_keeps_blank():
    raw = b"From: =?utf-8?Q?a?= =?utf-8?Q?b?= <a@example.org>\r\n\r\n"
    return email.message_from_bytes(raw, policy=email.policy.default)["From"].addresses[0].display_name != "ab"


def json_lines(command):
    out = subprocess.run(command, check=True, capture_output=True, timeout=600).stdout
    return [json.loads(line) for line in out.decode("utf-8").splitlines() if line.strip()]


MUTTRC = """set charset=utf-8
set mbox_type=Maildir
set folder={home}
set display_filter="cat > {shown}"
set pager_stop=yes
set wait_key=no
set sort=date
ignore *
unignore from: to: cc:
"""


def mutt_names(raw, work):
    """mutt on a terminal of its own (script(1) gives it one) opens a maildir
    holding the message and shows it: its display filter keeps the text it
    shows, whose From, To and Cc lines are read back as addresses."""
    home = os.path.join(work, "home")
    box = os.path.join(home, "box")
    shutil.rmtree(home, ignore_errors=True)
    for sub in ("cur", "new", "tmp"):
        os.makedirs(os.path.join(box, sub))
    with open(os.path.join(box, "new", "1.eml"), "wb") as f:
        f.write(raw.replace(b"\r\n", b"\n"))
    shown = os.path.join(home, "shown.txt")
    rc = os.path.join(home, "muttrc")
    with open(rc, "w") as f:
        f.write(MUTTRC.format(home=home, shown=shown))
    # script(1) leaves the terminal it makes at 0x0 when its own input is no
    # terminal, and newer curses refuse such a terminal; give it a size first.
    command = "stty rows 50 cols 250; exec mutt -n -F %s -f %s -e 'push <display-message><exit><quit>'" % (rc, box)
    env = dict(os.environ, HOME=home, TERM="xterm", LANG="C.UTF-8", LC_ALL="C.UTF-8", COLUMNS="250", LINES="50")
    subprocess.run(["script", "-qec", command, "/dev/null"], env=env, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120, check=False)
    if not os.path.exists(shown):
        return {f: [["mutt showed nothing", ""]] for f in FIELDS}
    with open(shown, "rb") as f:
        text = f.read().decode("utf-8", "replace")
    head = text.split("\n\n", 1)[0]
    fields = {}
    current = None
    for line in head.split("\n"):
        if line[:1] in (" ", "\t") and current:
            fields[current] += " " + line.strip()
        elif ":" in line:
            current, value = line.split(":", 1)
            fields[current] = value.strip()
    return {f: [[name, address] for name, address in email.utils.getaddresses([fields[f]])] if f in fields else []
            for f in FIELDS}


def main():
    files = sys.argv[1:]
    raws = []
    for path in files:
        with open(path, "rb") as f:
            raws.append(f.read())
    perl = {mode: json_lines(["perl", os.path.join(HERE, "perl_names.pl"), mode] + files)
            for mode in ("strict", "lenient")}
    java = json_lines(["java", "-cp", JAVA_CLASSPATH, os.path.join(HERE, "JavaNames.java")] + files)
    messages = []
    with tempfile.TemporaryDirectory(prefix="tk-readers-") as work:
        for i, raw in enumerate(raws):
            mailboxes = {
                "python-default": python_names(raw, email.policy.default),
                "python-strict": python_names(raw, email.policy.strict),
                "python-compat32": compat32_names(raw),
                "perl-strict": perl["strict"][i],
                "perl-lenient": perl["lenient"][i],
                "java": java[i],
                "mutt": mutt_names(raw, work),
            }
            messages.append({
                "names": {reader: {f: [pair[0] for pair in boxes[f]] for f in FIELDS}
                          for reader, boxes in mailboxes.items()},
                "addresses": {reader: {f: [pair[1] for pair in boxes[f]] for f in FIELDS}
                              for reader, boxes in mailboxes.items()},
                "defects": header_defects(raw),
                "encoded_words": encoded_words(raw),
            })
    json.dump({"messages": messages, "python_keeps_blank": python_keeps_blank()}, sys.stdout)


if __name__ == "__main__":
    main()
