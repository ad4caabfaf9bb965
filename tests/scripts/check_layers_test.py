#!/usr/bin/python3
"""scripts/check-layers.py on a small tree of its own: the clean tree passes,
and each planted crossing fails naming its file and line."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layers.py")

# Two platform layers, one of them with a private header, and a folder above
# that links only the first.
TREE = {
    "CMakeLists.txt": "set(TK_FOLDERS\n  platform/vb platform/shell core)\n",
    "platform/vb/CMakeLists.txt": "tk_library(NAME tk_vb SOURCES Strings.cpp)\n",
    "platform/vb/Strings.h": "#include <string>\n",
    "platform/shell/CMakeLists.txt": "tk_library(NAME tk_shell SOURCES Folders.cpp PUBLIC_LIBS tk_vb)\n",
    "platform/shell/Folders.h": "#include <cstdint>\n#include \"platform/vb/Strings.h\"\n",
    "platform/shell/Folders.cpp": "#include <unistd.h>\n#include \"platform/shell/Fd.h\"\n",
    "platform/private/platform/shell/Fd.h": "#include <unistd.h>\n#include <QWidget>\n",
    "core/CMakeLists.txt": "# Some day: tk_shell\ntk_glob_library(NAME tk_core LIBS tk_vb)\n",
    "core/modBase.cpp": "#include <cstdio>\n#include <stdint.h>\n#include \"platform/vb/Strings.h\"\n",
}

# A library built below core/, in a folder of its own.
UTIL = {"core/util/CMakeLists.txt": "tk_library(NAME tk_util SOURCES Text.cpp PUBLIC_LIBS tk_vb)\n",
        "core/util/Text.h": "#include <string>\n", "core/util/Text.cpp": '#include "core/util/Text.h"\n'}
CORE_WITH_UTIL = "add_subdirectory(util)\ntk_glob_library(NAME tk_core LIBS tk_vb tk_util)\n"


def compiled(sources, flags):
    """A build folder's compile commands: units of the tree's, each compiled
    for the target of its folder with these flags."""
    units = []
    for source in sources.split():
        folder, name = source.rsplit("/", 1)
        target = {"core": "tk_core", "platform/shell": "tk_shell"}[folder]
        units.append({"directory": "BUILD", "file": "ROOT/" + source,
                      "command": "c++ %s -o %s/CMakeFiles/%s.dir/%s.o -c ROOT/%s" % (flags, folder, target, name, source)})
    return json.dumps(units)


# Each plant: the file, the line added at its end, and what the failure names
# (None: the line is allowed); then the files it adds or replaces.
PLANTS = [
    ("core/modBase.cpp", "#include <fnmatch.h>", "core/modBase.cpp:4 includes <fnmatch.h>"),
    ("core/modBase.cpp", "#include <grp.h>", "core/modBase.cpp:4 includes <grp.h>"),
    ("core/modBase.cpp", '#include "unistd.h"', 'core/modBase.cpp:4 includes "unistd.h"'),
    ("core/modBase.cpp", "#include <QWidget>", "core/modBase.cpp:4 includes <QWidget>"),
    ("core/modBase.cpp", '#include "../platform/private/platform/shell/Fd.h"',
     "core/modBase.cpp:4 includes \"../platform/private/platform/shell/Fd.h\" (platform/private/platform/shell/Fd.h)"),
    ("core/modBase.cpp", '#include "platform/private/platform/shell/Fd.h"', "core/modBase.cpp:4"),
    ("core/modBase.cpp", '#include "../platform/shell/Fd.h"', 'core/modBase.cpp:4 includes "../platform/shell/Fd.h"'),
    ("core/modBase.cpp", '#include "platform/shell/Fd.h"', 'core/modBase.cpp:4 includes "platform/shell/Fd.h"'),
    # tk_shell is named only in a comment of core/CMakeLists.txt.
    ("core/modBase.cpp", '#include "platform/shell/Folders.h"', "but core/CMakeLists.txt does not link platform/shell"),
    ("core/modBase.cpp", '#include "../platform/shell/Folders.h"', "core/modBase.cpp:4"),
    ("platform/shell/Folders.h", "#include <unistd.h>", "platform/shell/Folders.h:3 includes <unistd.h>"),
    ("platform/shell/Folders.h", '#include "platform/shell/Fd.h"', "platform/shell/Folders.h:3"),
    ("platform/vb/Strings.h", '#include "platform/shell/Folders.h"', "platform/vb/Strings.h:2"),
    ("platform/shell/Folders.cpp", "#include <grp.h>", None),
    ("core/modBase.cpp", "#include <string_view>", None),
    ("core/modBase.cpp", '#include "core/modBase.h"', None),
    # A file of any name is read: a forwarding file the sources include.
    ("core/Sys.inc", "#include <unistd.h>", "core/Sys.inc:1 includes <unistd.h>"),
    ("platform/vb/Strings.inc", "#include <QString>", "platform/vb/Strings.inc:1 includes <QString>"),
    # A folder below one of TK_FOLDERS that builds a library of its own.
    ("core/extra/Extra.cpp", "#include <sys/stat.h>", "core/extra/Extra.cpp:1 includes <sys/stat.h>",
     {"core/extra/CMakeLists.txt": "tk_library(NAME tk_extra SOURCES Extra.cpp PUBLIC_LIBS tk_vb)\n"}),
    ("core/extra/CMakeLists.txt", "tk_library(NAME tk_extra SOURCES Extra.cpp PUBLIC_LIBS tk_core)",
     "core/extra/CMakeLists.txt links tk_core"),
    # Such a library is its folder's own part: the folder links it and includes it.
    ("core/modBase.cpp", '#include "core/util/Text.h"', None, dict(UTIL, **{"core/CMakeLists.txt": CORE_WITH_UTIL})),
    ("core/modBase.cpp", '#include "core/util/Text.h"', "but core/CMakeLists.txt does not link core/util", UTIL),
    ("core/util/Text.cpp", '#include "core/modBase.h"', "but core/util/CMakeLists.txt does not link core",
     dict(UTIL, **{"core/CMakeLists.txt": CORE_WITH_UTIL})),
    # A folder above the platform linking a library the platform wraps.
    ("core/CMakeLists.txt", "target_link_libraries(tk_core PRIVATE Qt6::Gui)",
     "core/CMakeLists.txt links Qt6::Gui"),
    ("core/CMakeLists.txt", "target_link_libraries(tk_core PRIVATE PkgConfig::SQLCIPHER)",
     "core/CMakeLists.txt links PkgConfig::SQLCIPHER"),
    ("core/CMakeLists.txt", "target_link_libraries(tk_core PRIVATE curl)", "core/CMakeLists.txt links curl"),
    ("core/CMakeLists.txt", "target_link_libraries(tk_core PRIVATE -lQt6Core)", "core/CMakeLists.txt links -lQt6Core"),
    ("core/CMakeLists.txt", "target_link_libraries(tk_core PRIVATE /usr/lib/x86_64-linux-gnu/libQt6Core.so.6)",
     "core/CMakeLists.txt links libQt6Core.so.6"),
    ("core/CMakeLists.txt", "target_link_options(tk_core PRIVATE -lcurl)", "core/CMakeLists.txt links -lcurl"),
    # A library the folder finds with pkg-config under a name of its own, and
    # one it finds that the platform does not wrap.
    ("core/CMakeLists.txt", "pkg_check_modules(CURLPC REQUIRED IMPORTED_TARGET libcurl)\n"
     "target_link_libraries(tk_core PRIVATE PkgConfig::CURLPC)", "core/CMakeLists.txt links PkgConfig::CURLPC"),
    ("core/CMakeLists.txt", "pkg_search_module(OWNDB QUIET sqlcipher>=3.4)\n"
     "target_link_libraries(tk_core PRIVATE ${OWNDB_LINK_LIBRARIES})", "core/CMakeLists.txt links ${OWNDB_LINK_LIBRARIES}"),
    # One it finds inside a function, whose variables the folder never sees.
    ("core/CMakeLists.txt", "function(find_net)\n  pkg_check_modules(NET REQUIRED IMPORTED_TARGET libcurl)\n"
     "endfunction()\nfind_net()\ntarget_link_libraries(tk_core PRIVATE PkgConfig::NET)",
     "core/CMakeLists.txt links PkgConfig::NET"),
    # A target the folder imports itself, whatever its location names.
    ("core/CMakeLists.txt", "add_library(netlib UNKNOWN IMPORTED)\n"
     "set_target_properties(netlib PROPERTIES IMPORTED_LOCATION /usr/lib/x86_64-linux-gnu/libcurl.so.4)\n"
     "target_link_libraries(tk_core PRIVATE netlib)", "core/CMakeLists.txt imports netlib itself"),
    ("core/CMakeLists.txt", "add_library(zlib SHARED IMPORTED GLOBAL)", "core/CMakeLists.txt imports zlib itself"),
    ("core/CMakeLists.txt", "add_library(imported_later SHARED Later.cpp)", None),
    ("core/CMakeLists.txt", "pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)\n"
     "target_link_libraries(tk_core PRIVATE PkgConfig::ZLIB)", None),
    ("platform/shell/CMakeLists.txt", "target_link_libraries(tk_shell PRIVATE Qt6::Core)", None),
    # A source the build generates, read from the build folder's compile commands.
    ("build/core/Generated.cpp", "#include <unistd.h>", "build/core/Generated.cpp:1 includes <unistd.h>",
     {"build/compile_commands.json": '[{"directory": "BUILD", "file": "BUILD/core/Generated.cpp", '
                                     '"output": "core/CMakeFiles/tk_core.dir/Generated.cpp.o"}]'}),
    # A header the compiler includes before a unit (a precompiled header), as
    # GCC and as clang are given it.
    ("build/core/pch.hxx", "#include <QString>", "build/core/pch.hxx:1 includes <QString>",
     {"build/compile_commands.json": '[{"directory": "BUILD", "file": "ROOT/core/modBase.cpp", '
                                     '"command": "c++ -include BUILD/core/pch.hxx -o '
                                     'core/CMakeFiles/tk_core.dir/modBase.cpp.o -c ROOT/core/modBase.cpp"}]'}),
    ("build/core/pch.hxx", "#include <QString>", "build/core/pch.hxx:1 includes <QString>",
     {"build/compile_commands.json": compiled("core/modBase.cpp", "-Xclang -include-pch -Xclang BUILD/core/pch.hxx.pch "
                                              "-Xclang -include -Xclang BUILD/core/pch.hxx")}),
    # A header a flag forces upon a unit is one of its includes.
    ("build/compile_commands.json", compiled("core/modBase.cpp", "-include unistd.h"),
     'core/modBase.cpp is compiled with -include "unistd.h", which is neither'),
    ("build/compile_commands.json", compiled("core/modBase.cpp", "--include=QtCore/QString"),
     'core/modBase.cpp is compiled with -include "QtCore/QString"'),
    ("build/compile_commands.json", compiled("core/modBase.cpp", "-includeROOT/platform/private/platform/shell/Fd.h"),
     "shell/Fd.h\" (platform/private/platform/shell/Fd.h), a private header of the platform"),
    # A flag forces it upon every source of a target: it is named once.
    ("build/compile_commands.json", compiled("core/modBase.cpp core/Files.cpp core/Texts.cpp", "-include grp.h"),
     'core/modBase.cpp is compiled with -include "grp.h", which is neither'),
    ("build/compile_commands.json", compiled("core/modBase.cpp core/Files.cpp core/Texts.cpp", "-include grp.h"),
     "platform/private/ only (and 2 other sources of core)"),
    ("build/compile_commands.json", compiled("core/modBase.cpp", "-include platform/shell/Folders.h"),
     "but core/CMakeLists.txt does not link platform/shell"),
    ("build/compile_commands.json", compiled("core/modBase.cpp", "-include ROOT/core/modBase.h -include cstdint"), None),
    ("build/compile_commands.json", compiled("platform/shell/Folders.cpp", "-include unistd.h"), None),
]


def run(root, *options):
    done = subprocess.run([sys.executable, SCRIPT, root, *options], capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


class CheckLayers(unittest.TestCase):
    def tree(self, plant=None):
        root = tempfile.mkdtemp(prefix="check-layers-")
        self.addCleanup(subprocess.run, ["rm", "-rf", root])
        files = dict(TREE, **{"core/modBase.h": ""})
        if plant:
            files.update(plant[3] if len(plant) > 3 else {})
            files[plant[0]] = files.get(plant[0], "") + plant[1] + "\n"
        for name, text in files.items():
            text = text.replace("BUILD", os.path.join(root, "build")).replace("ROOT", root)
            os.makedirs(os.path.join(root, os.path.dirname(name)), exist_ok=True)
            with open(os.path.join(root, name), "w") as f:
                f.write(text)
        return root

    def test_the_clean_tree_passes(self):
        self.assertEqual(run(self.tree()), (0, ""))

    def test_each_planted_crossing_fails_naming_its_line(self):
        for plant in PLANTS:
            with self.subTest(file=plant[0], line=plant[1]):
                code, out = run(self.tree(plant))
                if plant[2] is None:
                    self.assertEqual((code, out), (0, ""))
                else:
                    self.assertEqual(code, 1, out)
                    self.assertIn(plant[2], out)
                    self.assertEqual(out.count("\n  "), 1, out)

    def test_a_build_folder_named_outside_the_tree_is_read(self):
        # What a build generates is read from the build folder the check is
        # given, wherever it lies: the check after a build names its folder.
        root = self.tree()
        build = tempfile.mkdtemp(prefix="check-layers-build-")
        self.addCleanup(subprocess.run, ["rm", "-rf", build])
        generated = os.path.join(build, "core", "Generated.cpp")
        os.makedirs(os.path.dirname(generated))
        with open(generated, "w") as f:
            f.write("#include <unistd.h>\n")
        with open(os.path.join(build, "compile_commands.json"), "w") as f:
            json.dump([{"directory": build, "file": generated, "output": "core/CMakeFiles/tk_core.dir/Generated.cpp.o"}], f)
        self.assertEqual(run(root), (0, ""))
        code, out = run(root, "--build", build)
        self.assertEqual(code, 1, out)
        self.assertIn(generated + ":1 includes <unistd.h>", out)


if __name__ == "__main__":
    unittest.main()
