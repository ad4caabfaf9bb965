#!/usr/bin/python3
"""The configuration's refusal of a library only the platform may link
(tk_refuse_wrapped_libraries, cmake/Tallykeep.cmake), on a small tree of its
own configured with the real Qt, SQLCipher and libcurl packages: the clean
tree configures, and each planted link stops the configuration naming its
folder, target and library.
usage: wrapped_libraries_test.py [CMAKE [GENERATOR]] (default: cmake from the
path and its default generator)
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CMAKE = sys.argv.pop(1) if len(sys.argv) > 1 else "cmake"
GENERATOR = ["-G", sys.argv.pop(1)] if len(sys.argv) > 1 else []

# A platform layer that links Qt and SQLCipher privately, a folder above it
# with a library of its own below it, and a program that links the platform
# layer whole, as the program links its layers.
TREE = {
    "CMakeLists.txt": """cmake_minimum_required(VERSION 3.25)
project(LayerPlants LANGUAGES CXX)
set(TK_PCH OFF CACHE BOOL "")
find_package(Qt6 REQUIRED COMPONENTS Core)
find_package(PkgConfig REQUIRED)
pkg_check_modules(SQLCIPHER REQUIRED IMPORTED_TARGET sqlcipher)
pkg_check_modules(CURLPC REQUIRED IMPORTED_TARGET libcurl)
find_package(CURL REQUIRED)
include(@TALLYKEEP@/cmake/Tallykeep.cmake)
set(TK_FOLDERS platform/vb core app)
foreach(folder IN LISTS TK_FOLDERS)
  add_subdirectory(${folder})
endforeach()
tk_refuse_wrapped_libraries(${TK_FOLDERS})
""",
    "platform/vb/CMakeLists.txt": "tk_library(NAME tk_vb SOURCES Strings.cpp PRIVATE_LIBS Qt6::Core PkgConfig::SQLCIPHER)\n",
    "platform/vb/Strings.cpp": "int vbStrings() { return 0; }\n",
    "core/CMakeLists.txt": "add_subdirectory(util)\ntk_library(NAME tk_core SOURCES Base.cpp PUBLIC_LIBS tk_util tk_vb)\n",
    "core/Base.cpp": "int coreBase() { return 0; }\n",
    "core/util/CMakeLists.txt": "tk_library(NAME tk_util SOURCES Text.cpp PUBLIC_LIBS tk_vb)\n",
    "core/util/Text.cpp": "int utilText() { return 0; }\n",
    "app/CMakeLists.txt": """add_executable(app main.cpp)
target_link_libraries(app PRIVATE tk_core)
target_link_options(app PRIVATE "LINKER:--whole-archive" "$<TARGET_FILE:tk_vb>" "LINKER:--no-whole-archive")
""",
    "app/main.cpp": "int main() { return 0; }\n",
}

# Each plant: the file, the lines added at its end, and what the refusal
# names (None: the configuration goes through).
PLANTS = [
    # Later in the top CMakeLists.txt, after the folders were added.
    ("CMakeLists.txt", "target_link_libraries(tk_core PRIVATE Qt6::Core)", "core: tk_core links Qt6::Core,"),
    ("CMakeLists.txt", "target_link_libraries(tk_core PRIVATE -lQt6Core)", "core: tk_core links -lQt6Core,"),
    ("CMakeLists.txt", "target_link_libraries(tk_util PRIVATE ${SQLCIPHER_LINK_LIBRARIES})",
     "core/util: tk_util links /"),
    ("CMakeLists.txt", "get_target_property(qt Qt6::Core LOCATION)\ntarget_link_libraries(app PRIVATE ${qt})",
     "app: app links /"),
    # Through a pkg-config target of another name: the file it names.
    ("CMakeLists.txt", "target_link_libraries(app PRIVATE PkgConfig::CURLPC)", "app: app links PkgConfig::CURLPC (/"),
    # Through a pkg-config target the folder made itself, seen only there.
    ("core/util/CMakeLists.txt",
     "pkg_check_modules(OWNCURL REQUIRED IMPORTED_TARGET libcurl)\ntarget_link_libraries(tk_util PRIVATE PkgConfig::OWNCURL)",
     "core/util: tk_util links PkgConfig::OWNCURL (/"),
    # Through an imported target the folder made itself, seen only there: one
    # it names a file of, and one pkg-config made inside a function, whose
    # variables the folder never sees. One pkg-config made in the folder of a
    # library the platform does not wrap is read and allowed.
    ("core/util/CMakeLists.txt",
     "find_library(NET_FILE curl REQUIRED)\nadd_library(netlib UNKNOWN IMPORTED)\n"
     "set_target_properties(netlib PROPERTIES IMPORTED_LOCATION ${NET_FILE})\n"
     "target_link_libraries(tk_util PRIVATE netlib)",
     "core/util: the folder imports netlib itself,"),
    ("core/util/CMakeLists.txt",
     "function(find_net)\n  pkg_check_modules(NET REQUIRED IMPORTED_TARGET libcurl)\nendfunction()\n"
     "find_net()\ntarget_link_libraries(tk_util PRIVATE PkgConfig::NET)",
     "core/util: the folder imports PkgConfig::NET itself,"),
    ("core/util/CMakeLists.txt",
     "pkg_check_modules(GT REQUIRED IMPORTED_TARGET gtest)\ntarget_link_libraries(tk_util PRIVATE PkgConfig::GT)", None),
    # Through a library of no folder's that links one.
    ("CMakeLists.txt",
     "add_library(extras INTERFACE)\ntarget_link_libraries(extras INTERFACE Qt6::Core)\n"
     "target_link_libraries(tk_core PUBLIC extras)", "core: tk_core links extras (Qt6::Core),"),
    # As a linker option, and in a generator expression.
    ("CMakeLists.txt", 'target_link_options(tk_core INTERFACE "LINKER:-lcurl")', "core: tk_core links LINKER:-lcurl (-lcurl),"),
    ("CMakeLists.txt", "target_link_libraries(app PRIVATE $<$<CONFIG:Debug>:CURL::libcurl>)",
     "app: app links $<$<CONFIG:Debug>:CURL::libcurl> (CURL::libcurl),"),
    # In a call deferred to the end, after the check was.
    ("CMakeLists.txt", "cmake_language(DEFER CALL target_link_libraries tk_core PRIVATE CURL::libcurl)",
     "core: tk_core links CURL::libcurl,"),
    # In the folder itself, and in its linker flags.
    ("core/util/CMakeLists.txt", "target_link_libraries(tk_util PRIVATE PkgConfig::SQLCIPHER)",
     "core/util: tk_util links PkgConfig::SQLCIPHER"),
    ("app/CMakeLists.txt", 'string(APPEND CMAKE_EXE_LINKER_FLAGS " -lQt6Widgets")',
     "app: CMAKE_EXE_LINKER_FLAGS links -lQt6Widgets,"),
    # The platform links them, and so may what is no folder's (a test suite).
    ("CMakeLists.txt", "target_link_libraries(tk_vb PRIVATE CURL::libcurl -lQt6Core)", None),
    ("CMakeLists.txt", "add_executable(suite app/main.cpp)\ntarget_link_libraries(suite PRIVATE tk_core Qt6::Core)",
     None),
]


class RefuseWrappedLibraries(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # One source folder and one build folder for every plant: each
        # configuration after the first reuses the compiler and package checks.
        cls.root = tempfile.mkdtemp(prefix="wrapped-libraries-")
        cls.source = os.path.join(cls.root, "tree")
        cls.build = os.path.join(cls.root, "build")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, ignore_errors=True)

    def configure(self, plant=None):
        shutil.rmtree(self.source, ignore_errors=True)
        files = dict(TREE)
        if plant:
            files[plant[0]] = files[plant[0]] + plant[1] + "\n"
        for name, text in files.items():
            path = os.path.join(self.source, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text.replace("@TALLYKEEP@", SOURCE))
        done = subprocess.run([CMAKE, "-S", self.source, "-B", self.build, *GENERATOR,
                               "-DCMAKE_BUILD_TYPE=RelWithDebInfo"], capture_output=True, text=True)
        # The message as one line, however CMake wrapped it.
        return done.returncode, " ".join((done.stdout + done.stderr).split())

    def test_the_clean_tree_configures(self):
        code, out = self.configure()
        self.assertEqual(code, 0, out)

    def test_each_planted_link_stops_the_configuration_naming_it(self):
        for plant in PLANTS:
            with self.subTest(file=plant[0], lines=plant[1]):
                code, out = self.configure(plant)
                if plant[2] is None:
                    self.assertEqual(code, 0, out)
                else:
                    self.assertNotEqual(code, 0, out)
                    self.assertIn(plant[2], out)
                    self.assertIn("which only the platform layers may", out)


if __name__ == "__main__":
    unittest.main()
