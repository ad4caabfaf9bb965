#!/usr/bin/python3
"""scripts/check-layers.py on a small tree of its own: the clean tree passes,
and each planted crossing fails naming its file and line."""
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

# Each plant: the file, the line added at its end, and what the failure names
# (None: the line is allowed).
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
    # A folder above the platform linking a library the platform wraps.
    ("core/CMakeLists.txt", "target_link_libraries(tk_core PRIVATE Qt6::Gui)",
     "core/CMakeLists.txt links Qt6::Gui"),
    ("core/CMakeLists.txt", "target_link_libraries(tk_core PRIVATE PkgConfig::SQLCIPHER)",
     "core/CMakeLists.txt links PkgConfig::SQLCIPHER"),
    ("core/CMakeLists.txt", "target_link_libraries(tk_core PRIVATE curl)", "core/CMakeLists.txt links curl"),
    ("platform/shell/CMakeLists.txt", "target_link_libraries(tk_shell PRIVATE Qt6::Core)", None),
    # A source the build generates, read from the build folder's compile commands.
    ("build/core/Generated.cpp", "#include <unistd.h>", "build/core/Generated.cpp:1 includes <unistd.h>",
     {"build/compile_commands.json": '[{"directory": "BUILD", "file": "BUILD/core/Generated.cpp", '
                                     '"output": "core/CMakeFiles/tk_core.dir/Generated.cpp.o"}]'}),
    # A header the compiler includes before a unit (a precompiled header).
    ("build/core/pch.hxx", "#include <QString>", "build/core/pch.hxx:1 includes <QString>",
     {"build/compile_commands.json": '[{"directory": "BUILD", "file": "ROOT/core/modBase.cpp", '
                                     '"command": "c++ -include BUILD/core/pch.hxx -o '
                                     'core/CMakeFiles/tk_core.dir/modBase.cpp.o -c ROOT/core/modBase.cpp"}]'}),
]


def run(root):
    done = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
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


if __name__ == "__main__":
    unittest.main()
