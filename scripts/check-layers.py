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
    CMakeLists.txt) and the libraries built in folders below it, so
    dependencies point down, and a folder above platform/ links no library
    the platform wraps (Qt, SQLCipher, libcurl) itself, nor makes an imported
    target of its own (add_library(... IMPORTED)), whose location no link
    call shows.
Every file of a folder is read, whatever its name ends in (a forwarding
".inc" is compiled as much as a ".cpp"), and so is every folder below one of
TK_FOLDERS that builds a library of its own, standing where its folder
stands (it links no library of that folder, which may link it). From the
compile_commands.json of a build folder, each source is read with its compile
line: a source the build generates and a header the compiler includes before
a source (-include: a precompiled header, or one a flag forces) are checked as
their folder's includes. The build folders read are those named with --build,
else each build*/ of the tree; scripts/test.sh checks again after its build, so
that what the build generates is read where the layout is checked before it.
An include is resolved as the compiler resolves it: from the including file's
folder first (for -include, the compiler's working folder), then from the
tree's root (and, for the platform, from platform/private/). A CMakeLists.txt
is read with its comments stripped, so a library it only mentions is no link;
the configuration itself refuses a library the platform wraps on any target's
final link line (tk_refuse_wrapped_libraries in cmake/Tallykeep.cmake).

The tests are not checked: a suite looks beneath our API where it checks it.
Usage: check-layers.py [source root] [--build BUILD_DIR]... (the default root
is this script's tree).
"""
import argparse
import json
import os
import re
import shlex
import sys

ARGS = argparse.ArgumentParser(description="Checks the includes and links of the tree against its layers.")
ARGS.add_argument("root", nargs="?", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
ARGS.add_argument("--build", action="append", default=[], metavar="BUILD_DIR",
                  help="a build folder whose compile_commands.json is read (default: each build*/ of the tree)")
OPTIONS = ARGS.parse_args()
ROOT = os.path.abspath(OPTIONS.root)
PRIVATE = "platform/private"

# Where each library of ours is built; winsupport's library is Pewterkit.
TARGET_RE = re.compile(r"\b(tk_[a-z_]+|Pewterkit)\b")
# The libraries the platform wraps, however a CMakeLists.txt names them.
WRAPPED_RE = re.compile(r"(?<![\w-])(Qt6?::\w+|PkgConfig::SQLCIPHER|\$\{SQLCIPHER_\w+\}|CURL::\w+|"
                        r"\$\{CURL_\w+\}|-l(?:sqlcipher|curl|Qt\d*[A-Z]\w*)\b|"
                        r"(?:lib)?(?:sqlcipher|curl(?:-[a-z]+)?)(?:\.(?:so|a)\S*)?|libQt\d*[A-Z]\w*\.(?:so|a)\S*)(?![\w.-])")
# A folder may find a library with pkg-config itself and link it under a name
# of its own (PkgConfig::<PREFIX>, ${<PREFIX>_LINK_LIBRARIES}): such a name
# stands for the modules the call names.
PKG_CALL_RE = re.compile(r"\bpkg_(?:check|search)_modules?\s*\(([^)]*)\)", re.I)
PKG_KEYWORDS = {"REQUIRED", "QUIET", "NO_CMAKE_PATH", "NO_CMAKE_ENVIRONMENT_PATH", "IMPORTED_TARGET", "GLOBAL"}
WRAPPED_MODULE_RE = re.compile(r"^(?:sqlcipher|libcurl|Qt\d*\w*)(?:[<>=].*)?$")
# A target a folder imports itself: what it names is seen by no link of the
# file, so above the platform it is refused whatever it names.
IMPORT_CALL_RE = re.compile(r"\badd_(?:library|executable)\s*\(\s*([^\s)]+)[^)]*?\bIMPORTED\b", re.I)
LINK_CALL_RE = re.compile(r"\b(?:target_link_libraries|link_libraries|target_link_options|add_link_options|tk_library|"
                          r"tk_glob_library)\s*\(([^)]*)\)", re.I)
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


def build_folders():
    """The build folders whose compile commands are read: those named with
    --build, else each build*/ of the tree."""
    if OPTIONS.build:
        return [os.path.abspath(b) for b in OPTIONS.build]
    return [os.path.join(ROOT, e) for e in sorted(os.listdir(ROOT))
            if e.startswith("build") and os.path.isdir(os.path.join(ROOT, e))]


def inside(path, folder):
    rel = os.path.relpath(path, folder)
    return rel != ".." and not rel.startswith(".." + os.sep)


def compile_arguments(unit):
    """A compile command's arguments, without clang's -Xclang markers (a
    precompiled header reaches clang as "-Xclang -include -Xclang <file>")."""
    args = unit.get("arguments")
    if args is None:
        command = unit.get("command", "")
        try:
            args = shlex.split(command)
        except ValueError:
            args = command.split()
    return [a for a in args if a != "-Xclang"]


def forced_headers(args):
    """The headers a compile line has the compiler include before its source
    (-include, --include, joined or not; -include-pch is the compiled form of
    one, named again with -include)."""
    out = []
    for i, arg in enumerate(args):
        m = re.match(r"--?include(?!-)=?(.*)$", arg)
        if m and m.group(1):
            out.append(m.group(1))
        elif m and i + 1 < len(args):
            out.append(args[i + 1])
    return out


def compile_lines(folders):
    """What the build's compile lines add to the folders of the tree, from
    the compile_commands.json of each build folder: the files the build made
    that a folder's target compiles (a generated source, a precompiled
    header's source), each as (folder, path), and the headers a compile line
    forces upon a source from elsewhere: for each (folder, name as given,
    the compiler's working folder), the sources it is forced upon."""
    builds = build_folders()
    made, forced = [], {}
    for build in builds:
        commands = os.path.join(build, "compile_commands.json")
        try:
            with open(commands, encoding="utf-8") as f:
                units = json.load(f)
        except (OSError, ValueError):
            continue
        for unit in units:
            directory = unit.get("directory", build)
            args = compile_arguments(unit)
            output = unit.get("output")
            if output is None:
                output = next((args[i + 1] for i, a in enumerate(args[:-1]) if a == "-o"), "")
            made_at = os.path.relpath(os.path.normpath(os.path.join(directory, output)), build)
            folder = owner(made_at.replace(os.sep, "/"), folders)
            if folder is None:
                continue
            source = os.path.normpath(os.path.join(directory, unit.get("file", "")))
            # A source from outside the tree is read as its folder's too.
            if os.path.isfile(source) and (not inside(source, ROOT) or any(inside(source, b) for b in builds)):
                if (folder, source) not in made:
                    made.append((folder, source))
            for name in forced_headers(args):
                path = os.path.normpath(os.path.join(directory, name))
                if os.path.isfile(path) and any(inside(path, b) for b in builds):
                    if (folder, path) not in made:
                        made.append((folder, path))
                else:
                    forced.setdefault((folder, name, directory), []).append(source)
    return made, forced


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


def shown(path):
    """A file as a message names it: from the tree's root, or whole where it
    lies outside the tree (a build folder elsewhere)."""
    return os.path.relpath(path, ROOT) if inside(path, ROOT) else path


def crossing(who, kind, name, including, folder, public, allowed, folders):
    """What is wrong with one include of a file of `folder`, or None.
    `who` names the including file and how it includes ("core/a.cpp:4
    includes"); `public` says whether the file is held to the public rules
    (above the platform, or a public platform header)."""
    platform = folder.startswith("platform/")
    spelled = "<%s>" % name if kind == "<" else '"%s"' % name
    found = resolve(kind, name, including, platform)
    if found is None:
        if public and name not in STANDARD_HEADERS:
            return ("%s %s, which is neither a header of the tree it sees nor a C or C++ standard header; other "
                    "libraries' headers are for the platform's sources and %s/ only" % (who, spelled, PRIVATE))
        return None
    if found.startswith(PRIVATE + "/"):
        if public:
            return "%s %s (%s), a private header of the platform" % (who, spelled, found)
        found = found[len(PRIVATE) + 1:]
    elif found.startswith("../"):
        return "%s %s, which lies outside the tree" % (who, spelled)
    target = owner(found, folders)
    if target is None or target in allowed or found in BELOW_ITS_LAYER.get(folder, ()):
        return None
    return "%s %s (%s), but %s/CMakeLists.txt does not link %s" % (who, spelled, found, folder, target)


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
    made, forced = compile_lines(folders)

    for folder in folders:
        cmake = cmake_code(os.path.join(ROOT, folder, "CMakeLists.txt"))
        own = {t for t, f in where.items() if f == folder}
        linked = {t for t in TARGET_RE.findall(cmake) if t in where and t not in own}
        # A host of libPewterkit.so is linked whole with the layers it exports.
        if "tk_pewterkit_host(" in cmake:
            linked |= {t for t in ("tk_win", "tk_gdi", "tk_vb", "tk_com") if t in where}
        allowed = {folder} | {where[t] for t in linked}
        for t in sorted(linked):
            # A library built in a folder below this one is the folder's own part.
            if where[t].startswith(folder + "/"):
                continue
            if rank.get(where[t], -1) >= rank.get(folder, len(order)):
                problems.append("%s/CMakeLists.txt links %s (%s), which is not listed before it in TK_FOLDERS"
                                % (folder, t, where[t]))
        platform = folder.startswith("platform/")
        if not platform:
            calls = LINK_CALL_RE.findall(cmake)
            wrapped = wrapped_names(folder)
            for lib in sorted({lib for call in calls for lib in WRAPPED_RE.findall(call) + wrapped.findall(call)}):
                problems.append("%s/CMakeLists.txt links %s, a library only the platform may link" % (folder, lib))
            for name in IMPORT_CALL_RE.findall(cmake):
                problems.append("%s/CMakeLists.txt imports %s itself, which only the platform may do: what an imported "
                                "target names is not seen where it is linked" % (folder, name))
        generated = [p for f, p in made if f == folder]
        for path in sources(folder) + generated:
            rel = shown(path)
            # Only the platform's sources and private headers (and what its
            # build generates for its sources) may carry a library header.
            public = not platform or (path not in generated and not rel.endswith(SOURCE_SUFFIXES)
                                      and not rel.startswith(PRIVATE + "/"))
            text = read(path)
            for m in INCLUDE_RE.finditer(text):
                who = "%s:%d includes" % (rel, text.count("\n", 0, m.start()) + 1)
                problem = crossing(who, m.group(1), m.group(2), path, folder, public, allowed, folders)
                if problem:
                    problems.append(problem)
        # A header forced upon a source is included from the compiler's
        # working folder first, as if the source included it in quotes. A
        # flag forces it upon many sources at once: the first is named.
        for (f, name, directory), forced_upon in forced.items():
            if f != folder:
                continue
            who = "%s is compiled with -include" % shown(forced_upon[0])
            problem = crossing(who, '"', name, os.path.join(directory, "-"), folder, not platform, allowed, folders)
            if problem and len(forced_upon) > 1:
                others = len(forced_upon) - 1
                problem += " (and %d other source%s of %s)" % (others, "s"[:others - 1], folder)
            if problem:
                problems.append(problem)

    if problems:
        print("These includes cross a layer (ARCHITECTURE.md, \"Layers\"):")
        for p in problems:
            print("  " + p)
        sys.exit(1)


def wrapped_names(folder):
    """The names under which the folder links a library the platform wraps that
    a pkg-config call found: its own calls, its parents' and the top's, whose
    names it inherits. A pattern that matches nothing when there is none."""
    parts = folder.split("/")
    files = [os.path.join(ROOT, *parts[:i], "CMakeLists.txt") for i in range(len(parts) + 1)]
    prefixes = set()
    for text in (cmake_code(f) for f in files if os.path.isfile(f)):
        for call in PKG_CALL_RE.findall(text):
            words = [w for w in call.split() if w not in PKG_KEYWORDS]
            if len(words) > 1 and any(WRAPPED_MODULE_RE.match(m) for m in words[1:]):
                prefixes.add(words[0])
    if not prefixes:
        return re.compile(r"(?!)")
    names = "|".join(sorted(re.escape(p) for p in prefixes))
    return re.compile(r"(?<![\w-])(PkgConfig::(?:%s)|\$\{(?:%s)_\w+\})(?![\w.-])" % (names, names))


main()
