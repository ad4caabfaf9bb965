#!/usr/bin/python3
"""Fails, naming each include, when the program's code reaches across a layer.

The build itself keeps the libraries to the platform: the folders above do
not link Qt, SQLCipher or libcurl, and the platform headers that carry them
(or a POSIX header) live under platform/private/, which only the platform
layers and the tests have on their include path. This script checks what the
compiler cannot (ARCHITECTURE.md, "Layers"):
  * above platform/, and in the platform's public headers, a header that is
    not a file of the tree is a C or C++ standard header: POSIX and system
    headers sit on every include path, in angle brackets or in quotes;
  * no file above platform/ reaches platform/private/ by another spelling
    (through "../" or the tree's root), and no public platform header
    includes a private one;
  * a folder includes only its own headers and those of the libraries its
    CMakeLists.txt links (of ours: tk_* and Pewterkit);
  * a folder links only folders listed before it in TK_FOLDERS (top
    CMakeLists.txt), so dependencies point down, and a folder above platform/
    links no library the platform wraps (Qt, SQLCipher, libcurl) itself.
Every file of a folder is read, whatever its name ends in (a forwarding
".inc" is compiled as much as a ".cpp"), and so is every folder below one of
TK_FOLDERS that builds a library of its own; a source the build generates, and
a header the compiler includes before a source (a precompiled header), is read
from the compile_commands.json of each build folder (build*/) and checked as
its folder's. An include is resolved as the compiler resolves it: from the including
file's folder first, then from the tree's root (and, for the platform, from
platform/private/). A CMakeLists.txt is read with its comments stripped, so a
library it only mentions is no link.

The tests are not checked: a suite looks beneath our API where it checks it.
Usage: check-layers.py [source root] (the default is this script's tree).
"""
import json
import os
import re
import sys

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
PRIVATE = "platform/private"

# Where each library of ours is built; winsupport's library is Pewterkit.
TARGET_RE = re.compile(r"\b(tk_[a-z_]+|Pewterkit)\b")
# The libraries the platform wraps, however a CMakeLists.txt names them.
WRAPPED_RE = re.compile(r"(?<![\w-])(Qt6?::\w+|PkgConfig::SQLCIPHER|\$\{SQLCIPHER_\w+\}|CURL::\w+|"
                        r"\$\{CURL_\w+\}|-l(?:sqlcipher|curl)\b|(?:lib)?(?:sqlcipher|curl)(?:\.so\S*)?)(?![\w.-])")
LINK_CALL_RE = re.compile(r"\b(?:target_link_libraries|link_libraries|tk_library|tk_glob_library)\s*\(([^)]*)\)", re.I)
# A file that is compiled itself rather than included: in the platform, only
# such a file (and a private header) may include a library header.
SOURCE_SUFFIXES = (".cpp", ".cc", ".cxx", ".c")
INCLUDE_RE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)

# The SQL translator is the database layer's own part, built first as a
# library of its own so that its suite runs alone: it names the layer's error
# numbers and writes values with its literal writer, two headers that need
# nothing of the layer's library.
BELOW_ITS_LAYER = {"platform/dao/jet": {"platform/dao/Errors.h", "platform/dao/SqlLiteral.h"}}

# The headers of the C and C++ standard libraries: the only headers from
# outside the tree that the folders above platform/ and the platform's public
# headers include.
STANDARD_HEADERS = set("""
algorithm any array atomic barrier bit bitset charconv chrono compare complex concepts condition_variable
coroutine deque exception execution expected filesystem format forward_list fstream functional future
generator initializer_list iomanip ios iosfwd iostream istream iterator latch limits list locale map mdspan
memory memory_resource mutex new numbers numeric optional ostream print queue random ranges ratio regex
scoped_allocator semaphore set shared_mutex source_location span spanstream sstream stack stacktrace stdexcept
stdfloat stop_token streambuf string string_view syncstream system_error thread tuple type_traits typeindex
typeinfo unordered_map unordered_set utility valarray variant vector version
cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath csetjmp csignal cstdarg cstddef cstdint
cstdio cstdlib cstring ctime cuchar cwchar cwctype
assert.h complex.h ctype.h errno.h fenv.h float.h inttypes.h iso646.h limits.h locale.h math.h setjmp.h
signal.h stdalign.h stdarg.h stdatomic.h stdbool.h stddef.h stdint.h stdio.h stdlib.h stdnoreturn.h string.h
tgmath.h threads.h time.h uchar.h wchar.h wctype.h
""".split())


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def cmake_code(path):
    """A CMakeLists.txt without its comments: bracket comments, then each
    line from a '#' that stands outside a quoted argument."""
    text = re.sub(r"#\[(=*)\[.*?\]\1\]", " ", read(path), flags=re.S)
    lines = []
    for line in text.splitlines():
        quoted, escaped = False, False
        for i, c in enumerate(line):
            if escaped:
                escaped = False
            elif c == "\\":
                escaped = True
            elif c == '"':
                quoted = not quoted
            elif c == "#" and not quoted:
                line = line[:i]
                break
        lines.append(line)
    return "\n".join(lines)


def cmake_folders():
    text = cmake_code(os.path.join(ROOT, "CMakeLists.txt"))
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
            text = cmake_code(os.path.join(dirpath, "CMakeLists.txt"))
            for m in re.finditer(r"(?:tk_library|tk_glob_library)\(\s*NAME\s+(\w+)", text):
                where[m.group(1)] = os.path.relpath(dirpath, ROOT)
            for m in re.finditer(r"add_library\(\s*(\w+)", text):
                where.setdefault(m.group(1), os.path.relpath(dirpath, ROOT))
    return where


def sources(folder):
    """Every file of one folder (for a platform folder, with its private
    headers) but its CMakeLists.txt and what is not text, without those of
    its own sub-folders that build their own library (platform/dao/jet,
    tools/images), which are checked as folders of their own."""
    out = []
    for base in (folder, os.path.join(PRIVATE, folder)):
        top = os.path.join(ROOT, base)
        for dirpath, dirs, files in os.walk(top):
            logical = os.path.join(folder, os.path.relpath(dirpath, top))
            if dirpath != top and os.path.isfile(os.path.join(ROOT, logical, "CMakeLists.txt")):
                dirs[:] = []
                continue
            dirs.sort()
            for f in sorted(files):
                path = os.path.join(dirpath, f)
                if f != "CMakeLists.txt" and is_text(path):
                    out.append(path)
    return out


def is_text(path):
    with open(path, "rb") as f:
        return b"\0" not in f.read(8192)


def library_subfolders(folders):
    """The folders below those of TK_FOLDERS that build a library of their
    own (a CMakeLists.txt of their own), each with the folder it sits in."""
    out = {}
    for folder in folders:
        for dirpath, dirs, files in os.walk(os.path.join(ROOT, folder)):
            dirs.sort()
            rel = os.path.relpath(dirpath, ROOT)
            if rel != folder and "CMakeLists.txt" in files and rel not in folders:
                out.setdefault(rel, folder)
    return out


def generated_sources(folders):
    """The sources the build generates outside the tree, each with the folder
    whose target compiles it, from the compile_commands.json of every build
    folder (build*/) there is."""
    out = []
    for entry in sorted(os.listdir(ROOT)):
        commands = os.path.join(ROOT, entry, "compile_commands.json")
        if not entry.startswith("build") or not os.path.isfile(commands):
            continue
        build = os.path.join(ROOT, entry)
        try:
            with open(commands, encoding="utf-8") as f:
                units = json.load(f)
        except (OSError, ValueError):
            continue
        for unit in units:
            directory = unit.get("directory", build)
            command = unit.get("command") or " ".join(unit.get("arguments", []))
            output = unit.get("output")
            if output is None:
                m = re.search(r"(?:^|\s)-o\s+(\S+)", command)
                output = m.group(1) if m else ""
            made = os.path.relpath(os.path.normpath(os.path.join(directory, output)), build)
            folder = owner(made.replace(os.sep, "/"), folders)
            if folder is None:
                continue
            # The unit itself, and what the compiler includes before it (a
            # precompiled header's source).
            named = [unit.get("file", "")] + re.findall(r"(?:^|\s)-include[ =]?(\S+)", command)
            for name in named:
                path = os.path.normpath(os.path.join(directory, name))
                rel = os.path.relpath(path, ROOT)
                if not rel.startswith("..") and not rel.split(os.sep)[0].startswith("build"):
                    continue  # a file of the tree, read with its folder
                if os.path.isfile(path) and (folder, path) not in out:
                    out.append((folder, path))
    return out


def owner(header, folders):
    """The folder of TK_FOLDERS a header of the tree belongs to, longest match first."""
    best = None
    for folder in folders:
        if header.startswith(folder + "/") and (best is None or len(folder) > len(best)):
            best = folder
    return best


def resolve(kind, name, including, platform):
    """The file of the tree an include names, relative to the root, or None
    for a header from outside the tree. Quotes look beside the including file
    first; both forms then search the root, and the platform's private folder
    where the including file is the platform's."""
    bases = [os.path.dirname(including)] if kind == '"' else []
    bases.append(ROOT)
    if platform:
        bases.append(os.path.join(ROOT, PRIVATE))
    for base in bases:
        path = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(path):
            return os.path.relpath(path, ROOT)
    return None


def main():
    order = cmake_folders()
    listed = [f for f in order if os.path.isfile(os.path.join(ROOT, f, "CMakeLists.txt"))]
    # A folder below one of TK_FOLDERS that builds its own library (tools/images)
    # stands where its folder stands.
    below = library_subfolders(listed)
    folders = listed + sorted(below)
    where = library_folders(folders)
    rank = {f: i for i, f in enumerate(order)}
    for sub, parent in below.items():
        rank[sub] = rank[parent]
    problems = []
    generated = generated_sources(folders)

    for folder in folders:
        cmake = cmake_code(os.path.join(ROOT, folder, "CMakeLists.txt"))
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
        platform = folder.startswith("platform/")
        if not platform:
            calls = LINK_CALL_RE.findall(cmake)
            for lib in sorted({lib for call in calls for lib in WRAPPED_RE.findall(call)}):
                problems.append("%s/CMakeLists.txt links %s, a library only the platform may link" % (folder, lib))
        made = [p for f, p in generated if f == folder]
        for path in sources(folder) + made:
            rel = os.path.relpath(path, ROOT)
            # Only the platform's sources and private headers (and what its
            # build generates for its sources) may carry a library header.
            public = not platform or (path not in made and not rel.endswith(SOURCE_SUFFIXES)
                                      and not rel.startswith(PRIVATE + "/"))
            text = read(path)
            for m in INCLUDE_RE.finditer(text):
                kind, name = m.group(1), m.group(2)
                at = "%s:%d" % (rel, text.count("\n", 0, m.start()) + 1)
                spelled = "<%s>" % name if kind == "<" else '"%s"' % name
                found = resolve(kind, name, path, platform)
                if found is None:
                    if public and name not in STANDARD_HEADERS:
                        problems.append("%s includes %s, which is neither a header of the tree it sees nor a C or "
                                        "C++ standard header; other libraries' headers are for the platform's "
                                        "sources and %s/ only" % (at, spelled, PRIVATE))
                    continue
                if found.startswith(PRIVATE + "/"):
                    if public:
                        problems.append("%s includes %s (%s), a private header of the platform"
                                        % (at, spelled, found))
                        continue
                    found = found[len(PRIVATE) + 1:]
                elif found.startswith("../"):
                    problems.append("%s includes %s, which lies outside the tree" % (at, spelled))
                    continue
                target = owner(found, folders)
                if target is None or target in allowed or found in BELOW_ITS_LAYER.get(folder, ()):
                    continue
                problems.append("%s includes %s (%s), but %s/CMakeLists.txt does not link %s"
                                % (at, spelled, found, folder, target))

    if problems:
        print("These includes cross a layer (ARCHITECTURE.md, \"Layers\"):")
        for p in problems:
            print("  " + p)
        sys.exit(1)


main()
