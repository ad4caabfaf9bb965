#!/usr/bin/python3
"""Lists the tests of the last ctest run that skipped, each with the reason it
gave, since ctest itself names them without one.
usage: skipped-tests.py BUILD_DIR"""
import os
import re
import sys

log = os.path.join(sys.argv[1] if len(sys.argv) > 1 else "build", "Testing", "Temporary", "LastTest.log")
try:
    with open(log, encoding="utf-8", errors="replace") as f:
        text = f.read()
except OSError:
    sys.exit(0)

for block in re.split(r"\n(?=\d+/\d+ Testing: )", text):
    if "Skip regular expression found in output" not in block:
        continue
    name = re.search(r"^\d+/\d+ Testing: (.*)$", block, re.M)
    output = block.split("<end of output>")[0]
    reasons = []
    # GoogleTest: "file:line: Skipped" and the message on the lines after it.
    for m in re.finditer(r": Skipped\n(.*?)(?=\n\[  SKIPPED \]|\Z)", output, re.S):
        reasons.append(" ".join(m.group(1).split()))
    # Python's unittest with -v: "... skipped 'why'".
    reasons += re.findall(r"\.\.\. skipped '(.*)'", output)
    print("== skipped: %s: %s" % (name.group(1) if name else "?", "; ".join(r for r in reasons if r) or "(no reason given)"))
