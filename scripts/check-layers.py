#!/usr/bin/python3
"""Fails, naming each include, when the program's code reaches across a layer.

The rules (ARCHITECTURE.md, "Layers"):
  * a folder includes only its own headers and those of the libraries its
    CMakeLists.txt links (of ours: tk_* and Pewterkit);
  * a folder links only folders listed before it in TK_FOLDERS (top
    CMakeLists.txt), so dependencies point down;
  * only platform/ includes Qt, SQLCipher, libcurl or POSIX headers, and the
    folders above include no platform header that carries them.

The tests are not checked: a suite drives the windows through Qt itself.
Usage: check-layers.py [source root] (the default is this script's tree).
"""
import os
import re
import sys

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))

# Where each library of ours is built; winsupport's library is Pewterkit.
TARGET_RE = re.compile(r"\b(tk_[a-z_]+|Pewterkit)\b")
INCLUDE_RE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)

# The SQL translator is the database layer's own part, built first as a
# library of its own so that its suite runs alone: it names the layer's error
# numbers and writes values with its literal writer, two headers that need
# nothing of the layer's library.
BELOW_ITS_LAYER = {"platform/dao/jet": {"platform/dao/Errors.h", "platform/dao/SqlLiteral.h"}}

# Library headers only platform/ may include: Qt, SQLCipher, libcurl and the
# POSIX and Linux system headers (the C and C++ standard headers are fine).
LIBRARY_HEADER_RE = re.compile(
    r"^(Q[A-Za-z]*(/.*)?|Qt[A-Za-z]*/.*|q[a-z_]+\.h|sqlcipher/.*|sqlite3\.h|curl/.*|"
    r"unistd\.h|fcntl\.h|dlfcn\.h|poll\.h|pthread\.h|dirent\.h|pwd\.h|termios\.h|spawn\.h|"
    r"sys/.*|netinet/.*|arpa/.*|netdb\.h|linux/.*|xcb/.*|X11/.*)$")


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def cmake_folders():
    text = read(os.path.join(ROOT, "CMakeLists.txt"))
    m = re.search(r"set\(TK_FOLDERS(.*?)\)", text, re.S)
    if not m:
        sys.exit("check-layers: TK_FOLDERS was not found in the top CMakeLists.txt")
    return m.group(1).split()


def library_folders(folders):
    """Each library target of ours and the folder that builds it."""
    where = {}
    for folder in folders:
        for dirpath, _, files in os.walk(os.path.join(ROOT, folder)):
            if "CMakeLists.txt" not in files:
                continue
            text = read(os.path.join(dirpath, "CMakeLists.txt"))
            for m in re.finditer(r"(?:tk_library|tk_glob_library)\(\s*NAME\s+(\w+)", text):
                where[m.group(1)] = os.path.relpath(dirpath, ROOT)
            for m in re.finditer(r"add_library\(\s*(\w+)", text):
                where.setdefault(m.group(1), os.path.relpath(dirpath, ROOT))
    return where


def sources(folder):
    """The C++ files of one folder, without those of its own sub-folders that
    build their own library (platform/dao/jet, tools/images)."""
    out = []
    base = os.path.join(ROOT, folder)
    for dirpath, dirs, files in os.walk(base):
        if dirpath != base and "CMakeLists.txt" in files:
            dirs[:] = []
            continue
        out += [os.path.join(dirpath, f) for f in sorted(files) if f.endswith((".cpp", ".h"))]
    return out


def owner(header, folders):
    """The folder of TK_FOLDERS a quoted include belongs to, longest match first."""
    best = None
    for folder in folders:
        if header.startswith(folder + "/") and (best is None or len(folder) > len(best)):
            best = folder
    return best


def main():
    order = cmake_folders()
    # tools/images is its own library folder below tools/.
    folders = [f for f in order + ["tools/images"] if os.path.isfile(os.path.join(ROOT, f, "CMakeLists.txt"))]
    where = library_folders(folders)
    rank = {f: i for i, f in enumerate(order)}
    rank["tools/images"] = rank.get("tools", len(order))
    problems = []

    # Platform headers that carry a library header, directly or through
    # another platform header.
    carries = {}
    platform_headers = {}
    for folder in folders:
        if not folder.startswith("platform/"):
            continue
        for path in sources(folder):
            if path.endswith(".h"):
                platform_headers[os.path.relpath(path, ROOT)] = [
                    (kind, name) for kind, name in INCLUDE_RE.findall(read(path))]

    def carried(header, seen=()):
        if header in carries:
            return carries[header]
        result = None
        for kind, name in platform_headers.get(header, []):
            if kind == "<" and LIBRARY_HEADER_RE.match(name):
                result = "<%s>" % name
            elif kind == '"' and name in platform_headers and name not in seen:
                inner = carried(name, seen + (header,))
                if inner:
                    result = "%s (through %s)" % (inner, name)
            if result:
                break
        carries[header] = result
        return result

    for folder in folders:
        cmake = read(os.path.join(ROOT, folder, "CMakeLists.txt"))
        own = {t for t, f in where.items() if f == folder}
        linked = {t for t in TARGET_RE.findall(cmake) if t in where and t not in own}
        # A host of libPewterkit.so is linked whole with the layers it exports.
        if "tk_pewterkit_host(" in cmake:
            linked |= {t for t in ("tk_win", "tk_gdi", "tk_vb", "tk_com") if t in where}
        allowed = {folder} | {where[t] for t in linked}
        for t in sorted(linked):
            if rank.get(where[t], -1) >= rank.get(folder, len(order)):
                problems.append("%s/CMakeLists.txt links %s (%s), which is not listed before it in TK_FOLDERS"
                                % (folder, t, where[t]))
        above_platform = not folder.startswith("platform/")
        for path in sources(folder):
            rel = os.path.relpath(path, ROOT)
            text = read(path)
            for m in INCLUDE_RE.finditer(text):
                kind, name = m.group(1), m.group(2)
                line = text.count("\n", 0, m.start()) + 1
                at = "%s:%d" % (rel, line)
                if kind == "<":
                    if above_platform and LIBRARY_HEADER_RE.match(name):
                        problems.append("%s includes <%s>; only platform/ includes library headers" % (at, name))
                    continue
                target = owner(name, folders)
                if target is None:
                    continue
                if target not in allowed and name not in BELOW_ITS_LAYER.get(folder, ()):
                    problems.append("%s includes \"%s\", but %s/CMakeLists.txt does not link %s"
                                    % (at, name, folder, target))
                elif above_platform and target.startswith("platform/") and carried(name):
                    problems.append("%s includes \"%s\", which carries %s into the folders above platform/"
                                    % (at, name, carried(name)))

    if problems:
        print("These includes cross a layer (ARCHITECTURE.md, \"Layers\"):")
        for p in problems:
            print("  " + p)
        sys.exit(1)


main()
