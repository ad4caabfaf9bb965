# Shared build helpers.

# Warnings on everywhere. Where CI builds (CI set in the environment) they are
# errors, so that nothing new slips in; elsewhere a warning that a newer
# compiler than the tree was checked with adds never stops a user's build.
# -DTK_WERROR=ON or OFF says it outright.
if(DEFINED ENV{CI} AND NOT "$ENV{CI}" STREQUAL "" AND NOT "$ENV{CI}" STREQUAL "false")
  set(tk_werror_default ON)
else()
  set(tk_werror_default OFF)
endif()
option(TK_WERROR "Make the compiler's warnings errors (on by default where CI is set)" ${tk_werror_default})
function(tk_warnings target)
  set(werror)
  if(TK_WERROR)
    set(werror -Werror)
  endif()
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic ${werror} -Wno-unused-parameter)
endfunction()

# Precompiled headers. Most of a translation unit's parse time goes to the
# standard library, Qt and GoogleTest headers, the same in every unit; each
# target parses them once into a precompiled header instead. A target gets
# Qt's headers only where it links Qt itself (the platform layers that do, and
# the test suites), so the folders above platform/ still cannot see Qt.
# -DTK_PCH=OFF builds without them (a unit that forgets an include of the
# standard library then fails to compile, as it would with another compiler).
option(TK_PCH "Precompile the standard, Qt and GoogleTest headers each target shares" ON)
set(TK_PCH_STD
  <algorithm> <array> <chrono> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <exception> <filesystem>
  <fstream> <functional> <iomanip> <limits> <locale> <map> <memory> <optional> <set> <sstream> <stdexcept>
  <string> <string_view> <system_error> <unordered_map> <utility> <variant> <vector>)
set(TK_PCH_QT <QApplication> <QGuiApplication> <QImage> <QPainter> <QPointer> <QTimer> <QWidget>)
set(TK_PCH_TEST <gtest/gtest.h> <gmock/gmock.h>)

# tk_precompile(<target> [QT] [TEST] [OWN]): the target's precompiled header.
# Targets of one kind (standard library only, with Qt's widgets, test suites)
# compile alike, so with GCC one small target per kind makes the header and
# the others reuse it: a suite's header with Qt and GoogleTest takes as long
# to make as two of its files, and there are two dozen suites. The maker
# defines no macro that a user of its header lacks (GCC refuses such a
# header). OWN (a library compiled with hidden symbols)
# makes one of its own, as does every target with another compiler, whose
# checks of a reused header are stricter.
function(tk_precompile target)
  cmake_parse_arguments(A "QT;TEST;OWN" "" "" ${ARGN})
  if(NOT TK_PCH)
    return()
  endif()
  set(headers ${TK_PCH_STD})
  set(kind std)
  set(libs)
  if(A_QT)
    list(APPEND headers ${TK_PCH_QT})
    set(kind qt)
    set(libs Qt6::Widgets)
  endif()
  if(A_TEST)
    list(APPEND headers ${TK_PCH_TEST})
    set(kind test)
    list(APPEND libs GTest::gtest GTest::gmock)
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT A_OWN)
    # The maker is of its users' kind of target, so that it is compiled with
    # their position-independence flags (-fPIC for libraries, -fPIE for
    # programs): GCC refuses a header made with the other.
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      set(kind ${kind}_program)
    endif()
    set(maker tk_pch_${kind})
    if(NOT TARGET ${maker})
      set(src ${CMAKE_BINARY_DIR}/pch/${kind}.cpp)
      if(type STREQUAL "EXECUTABLE")
        file(CONFIGURE OUTPUT ${src} CONTENT "// The precompiled header's own program: nothing else.\nint main() { return 0; }\n")
        add_executable(${maker} ${src})
        set_target_properties(${maker} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/pch)
      else()
        file(CONFIGURE OUTPUT ${src} CONTENT "// The precompiled header's own unit: nothing else.\n")
        add_library(${maker} OBJECT ${src})
      endif()
      target_include_directories(${maker} PRIVATE ${PROJECT_SOURCE_DIR})
      target_link_libraries(${maker} PRIVATE ${libs})
      tk_warnings(${maker})
      tk_pch_options(${maker})
      target_precompile_headers(${maker} PRIVATE ${headers})
    endif()
    target_precompile_headers(${target} REUSE_FROM ${maker})
  else()
    target_precompile_headers(${target} PRIVATE ${headers})
  endif()
  tk_pch_options(${target})
endfunction()

# GCC (12 and 14 alike) reports its own known false positive on inlined
# std::string concatenation (bounds and overflow of a temporary) in our code,
# most of all where the string headers come from a precompiled header. The
# two checks are off for GCC only; the sanitizer and fuzz builds (clang) keep
# them.
function(tk_pch_options target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow)
  endif()
endfunction()

# tk_library(NAME <target> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...] [SHARED])
# One static library per folder; the folder's parent is the include root, so
# code includes "platform/vb/Variant.h", "core/modBase.h" and so on.
function(tk_library)
  cmake_parse_arguments(A "SHARED" "NAME" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  if(A_SHARED)
    add_library(${A_NAME} SHARED ${A_SOURCES})
  else()
    add_library(${A_NAME} STATIC ${A_SOURCES})
  endif()
  target_include_directories(${A_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${A_NAME} PUBLIC ${A_PUBLIC_LIBS} PRIVATE ${A_PRIVATE_LIBS})
  tk_warnings(${A_NAME})
  set(qt)
  if(A_PRIVATE_LIBS MATCHES "Qt6::(Widgets|Gui)")
    set(qt QT)
  endif()
  tk_precompile(${A_NAME} ${qt})
endfunction()

# tk_own_library(NAME <name> SOURCES... LIBS...): one of the program's own
# libraries that the program loads when first needed (platform/win/
# OwnLibrary.h), lib<name>.so in the output folder. It wraps a library of the
# system (LIBS) and links nothing of ours, so that it holds no second copy of
# a layer's state; only its entry point is exported. The platform library
# that loads it names it with add_dependencies, so that every program that
# may load it waits for it.
function(tk_own_library)
  cmake_parse_arguments(A "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_library(${A_NAME} MODULE ${A_SOURCES})
  target_include_directories(${A_NAME} PRIVATE ${PROJECT_SOURCE_DIR} ${TK_PLATFORM_PRIVATE})
  target_link_libraries(${A_NAME} PRIVATE ${A_LIBS})
  # Every symbol it uses is resolved, and the linker says so when one is not;
  # but clang's sanitizers leave their runtime to the program (GCC's link it
  # into the library too), so under them the library calls the runtime
  # through symbols only the program defines.
  if(NOT (CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND "${CMAKE_CXX_FLAGS} ${CMAKE_MODULE_LINKER_FLAGS}" MATCHES "-fsanitize="))
    target_link_options(${A_NAME} PRIVATE "LINKER:--no-undefined")
  endif()
  set_target_properties(${A_NAME} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${TK_OUTPUT_DIR}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  tk_warnings(${A_NAME})
endfunction()

# tk_require_targets(<who> <targets>...): stops the configuration when one of
# the targets does not exist. A test suite names what it tests this way, so a
# library that went missing fails the build instead of quietly dropping the
# suite (or the part of it that needed the library).
function(tk_require_targets who)
  set(missing)
  foreach(t IN LISTS ARGN)
    if(NOT TARGET ${t})
      list(APPEND missing ${t})
    endif()
  endforeach()
  if(missing)
    message(FATAL_ERROR "${who} needs ${missing}, which the build does not define")
  endif()
endfunction()

# The entries of a LIBS list that name targets of ours or imported ones
# (plain linker names such as "dl" are left alone).
function(tk_target_names out)
  set(names)
  foreach(l IN LISTS ARGN)
    if(l MATCHES "^tk_|::|^Pewterkit$")
      list(APPEND names ${l})
    endif()
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# tk_test(NAME <target> SOURCES ... LIBS ... [QT])
# A GoogleTest suite registered with CTest test by test. QT gives it a main
# that starts a QApplication on the offscreen platform. Every library it names
# must exist.
function(tk_test)
  cmake_parse_arguments(A "QT" "NAME" "SOURCES;LIBS" ${ARGN})
  tk_target_names(required ${A_LIBS})
  tk_require_targets("test suite ${A_NAME}" ${required})
  add_executable(${A_NAME} ${A_SOURCES})
  target_include_directories(${A_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  if(A_QT)
    target_link_libraries(${A_NAME} PRIVATE ${A_LIBS} tk_test_main_qt)
  else()
    target_link_libraries(${A_NAME} PRIVATE ${A_LIBS} tk_test_main)
  endif()
  # A suite looks beneath our API where it checks it: at the windows through
  # Qt and at the pool files through SQLCipher. The platform layers link
  # those privately, so the suite names them itself.
  target_link_libraries(${A_NAME} PRIVATE Qt6::Widgets PkgConfig::SQLCIPHER)
  set_target_properties(${A_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  tk_warnings(${A_NAME})
  tk_precompile(${A_NAME} QT TEST)
  # The folders a test needs are compiled in (the environment may still
  # override them), so a suite finds them however it is started.
  target_compile_definitions(${A_NAME} PRIVATE
    TK_DEFAULT_BIN_DIR="${TK_OUTPUT_DIR}"
    TK_DEFAULT_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TK_DEFAULT_TEST_OUT="${CMAKE_BINARY_DIR}/test-output")
  gtest_discover_tests(${A_NAME}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# tk_folder_sources(<out-sources> LIBS...): every .cpp of the current folder.
# A library of ours in LIBS that the build does not define stops the
# configuration, naming the folder and the library, rather than leaving the
# link to fail later or a folder's code quietly unlinked.
function(tk_folder_sources out_srcs)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  tk_target_names(ours ${ARGN})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  tk_require_targets("${folder}" ${ours})
  set(${out_srcs} ${srcs} PARENT_SCOPE)
endfunction()

# tk_glob_library(NAME <target> [SHARED] LIBS <targets>): one library from
# every .cpp of the folder; every library of ours it names must exist.
function(tk_glob_library)
  cmake_parse_arguments(A "SHARED" "NAME" "LIBS" ${ARGN})
  tk_folder_sources(srcs ${A_LIBS})
  if(NOT srcs)
    return()
  endif()
  set(kind)
  if(A_SHARED)
    set(kind SHARED)
  endif()
  tk_library(NAME ${A_NAME} ${kind} SOURCES ${srcs} PUBLIC_LIBS ${A_LIBS})
endfunction()

# tk_glob_test(NAME <target> [QT] LIBS ...): one suite from every .cpp of the
# folder; every library it names must exist.
function(tk_glob_test)
  cmake_parse_arguments(A "QT" "NAME" "LIBS" ${ARGN})
  tk_folder_sources(srcs ${A_LIBS})
  if(NOT srcs)
    return()
  endif()
  set(qt)
  if(A_QT)
    set(qt QT)
  endif()
  tk_test(NAME ${A_NAME} ${qt} SOURCES ${srcs} LIBS ${A_LIBS})
endfunction()

# ---- Qt, SQLCipher and libcurl are the platform's ----
#
# tk_refuse_wrapped_libraries(<folders>...): stops the configuration when a
# target of a folder above platform/ (or of a folder below one of them) has
# Qt, SQLCipher or libcurl on its link line: only the platform wraps them. The
# check runs at the very end of the configuration, when every link has been
# written (later lines of the top CMakeLists.txt, the folders added after, the
# calls deferred to the end), and reads each target's link line as the linker
# gets it: its libraries and linker options, its folder's linker flags, and,
# through every library it links, their link interfaces down to the files
# they name (an imported target's location, a -l name, a path). A library
# the platform builds is not looked into: what it links privately is its own.
function(tk_refuse_wrapped_libraries)
  set_property(GLOBAL PROPERTY TK_CHECKED_FOLDERS ${ARGN})
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL tk_check_wrapped_libraries)
endfunction()

# The deferred half: it waits behind every other call deferred to the end of
# the top folder, so that none of them links anything after it has looked.
function(tk_check_wrapped_libraries)
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} GET_CALL_IDS waiting)
  if(waiting)
    cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL tk_check_wrapped_libraries)
    return()
  endif()
  get_property(folders GLOBAL PROPERTY TK_CHECKED_FOLDERS)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  set(dirs)
  foreach(folder IN LISTS folders)
    if(NOT folder MATCHES "^platform/" AND EXISTS ${PROJECT_SOURCE_DIR}/${folder}/CMakeLists.txt)
      list(APPEND dirs ${PROJECT_SOURCE_DIR}/${folder})
    endif()
  endforeach()
  # Every folder's targets are checked, each against what it links itself
  # (tk_link_interface does not look into another checked target).
  set(checked_dirs)
  while(dirs)
    list(POP_FRONT dirs dir)
    list(APPEND checked_dirs ${dir})
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
  endwhile()
  set(tk_checked_targets)
  foreach(dir IN LISTS checked_dirs)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND tk_checked_targets ${targets})
  endforeach()
  foreach(dir IN LISTS checked_dirs)
    file(RELATIVE_PATH where ${PROJECT_SOURCE_DIR} ${dir})
    set(tk_link_dir ${dir})
    # The flags every link of the folder gets.
    set(variables)
    foreach(kind IN ITEMS EXE SHARED MODULE)
      list(APPEND variables CMAKE_${kind}_LINKER_FLAGS CMAKE_${kind}_LINKER_FLAGS_${config})
    endforeach()
    foreach(flags IN LISTS variables ITEMS CMAKE_CXX_STANDARD_LIBRARIES CMAKE_C_STANDARD_LIBRARIES)
      get_directory_property(value DIRECTORY ${dir} DEFINITION ${flags})
      separate_arguments(value UNIX_COMMAND "${value}")
      tk_wrapped_library(found ${value})
      if(found)
        message(FATAL_ERROR "${where}: ${flags} links ${found}, which only the platform layers may link")
      endif()
    endforeach()
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t IN LISTS targets)
      set(line)
      foreach(property IN ITEMS LINK_LIBRARIES INTERFACE_LINK_LIBRARIES LINK_OPTIONS INTERFACE_LINK_OPTIONS)
        get_target_property(entries ${t} ${property})
        if(entries)
          list(APPEND line ${entries})
        endif()
      endforeach()
      tk_wrapped_library(found ${line})
      if(found)
        message(FATAL_ERROR "${where}: ${t} links ${found}, which only the platform layers may link")
      endif()
    endforeach()
    tk_unseen_import(found ${dir})
    if(found)
      message(FATAL_ERROR "${where}: the folder imports ${found} itself, which only the platform layers may do: "
        "from here no link through it can be followed to the files it names")
    endif()
  endforeach()
endfunction()

# tk_unseen_import(<out> <dir>): the first imported target the folder made
# that the check cannot look into, or empty. An imported target is seen only
# in its folder and those below it, so at the top, where the check runs, it
# is a bare name on a link line. A pkg-config target is read through its
# call's variables (tk_wrapped_library), which the call leaves in the folder
# unless it ran inside a function; any other imported target a folder makes
# is refused, global or not: no folder above the platform needs one.
function(tk_unseen_import out dir)
  get_property(imported DIRECTORY ${dir} PROPERTY IMPORTED_TARGETS)
  foreach(t IN LISTS imported)
    if(t MATCHES "^PkgConfig::(.+)$")
      get_directory_property(files DIRECTORY ${dir} DEFINITION ${CMAKE_MATCH_1}_LINK_LIBRARIES)
      if(files)
        continue()
      endif()
    endif()
    set(${out} "${t}" PARENT_SCOPE)
    return()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# tk_wrapped_library(<out> <entries>...): the first entry of a link line that
# brings in a library the platform wraps, as "<entry>" or, where it does so
# through what the entry names, "<entry> (<what>)"; empty when none does.
function(tk_wrapped_library out)
  set(seen)
  foreach(entry IN LISTS ARGN)
    set(queue "${entry}")
    while(queue)
      list(POP_FRONT queue item)
      tk_link_items(items "${item}")
      foreach(i IN LISTS items)
        if(i STREQUAL "" OR i IN_LIST seen)
          continue()
        endif()
        list(APPEND seen "${i}")
        set(hit FALSE)
        if(TARGET "${i}")
          tk_link_interface(more hit "${i}")
          list(APPEND queue ${more})
        elseif(i MATCHES "^PkgConfig::(.+)$" AND tk_link_dir)
          # A pkg-config target the folder made itself is seen only there:
          # the files it names are its call's variable of the folder.
          get_directory_property(more DIRECTORY ${tk_link_dir} DEFINITION ${CMAKE_MATCH_1}_LINK_LIBRARIES)
          list(APPEND queue ${more})
        else()
          tk_is_wrapped_file(hit "${i}")
        endif()
        if(hit)
          if(i STREQUAL entry)
            set(${out} "${entry}" PARENT_SCOPE)
          else()
            set(${out} "${entry} (${i})" PARENT_SCOPE)
          endif()
          return()
        endif()
      endforeach()
    endwhile()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# tk_link_items(<out> <entry>): what one entry of a link line names. A
# generator expression is read as if it held, whatever it asks
# ($<LINK_ONLY:x>, $<TARGET_FILE:x>, $<$<CONFIG:Debug>:x> name x; a linker
# feature's list its libraries), and a linker option (LINKER:, -Wl, or SHELL:)
# is split into its parts.
function(tk_link_items out entry)
  set(text "${entry}")
  while(text MATCHES [[\$<([^<>$]*)>]])
    set(whole "${CMAKE_MATCH_0}")
    set(inner "${CMAKE_MATCH_1}")
    if(inner MATCHES "^(LINK_LIBRARY|LINK_GROUP):[^,]*,(.*)$")
      string(REPLACE "," ";" value "${CMAKE_MATCH_2}")
    elseif(inner MATCHES "^INSTALL_INTERFACE:")
      set(value "")
    elseif(inner MATCHES "^[^:]*:(.*)$")
      set(value "${CMAKE_MATCH_1}")
    else()
      set(value "${inner}")
    endif()
    string(REPLACE "${whole}" "${value}" text "${text}")
  endwhile()
  set(items)
  foreach(item IN LISTS text)
    if(item MATCHES "^(LINKER:|-Wl,)(.*)$")
      string(REPLACE "," ";" parts "${CMAKE_MATCH_2}")
      list(APPEND items ${parts})
    elseif(item MATCHES "^SHELL:(.*)$")
      separate_arguments(parts UNIX_COMMAND "${CMAKE_MATCH_1}")
      list(APPEND items ${parts})
    else()
      list(APPEND items "${item}")
    endif()
  endforeach()
  set(${out} "${items}" PARENT_SCOPE)
endfunction()

# tk_link_interface(<out-entries> <out-wrapped> <target>): what linking the
# target adds to a link line, and whether the target is itself one the
# platform wraps. A library the platform builds adds nothing to look into,
# nor does one the check reads on its own (tk_checked_targets, its caller's).
function(tk_link_interface out_entries out_wrapped target)
  set(${out_wrapped} FALSE PARENT_SCOPE)
  set(${out_entries} "" PARENT_SCOPE)
  get_target_property(aliased ${target} ALIASED_TARGET)
  if(aliased)
    set(${out_entries} ${aliased} PARENT_SCOPE)
    return()
  endif()
  get_target_property(imported ${target} IMPORTED)
  if(imported AND target MATCHES "^(Qt[0-9]*|CURL)::")
    set(${out_wrapped} TRUE PARENT_SCOPE)
    return()
  endif()
  if(NOT imported)
    if(target IN_LIST tk_checked_targets)
      return()
    endif()
    get_target_property(dir ${target} SOURCE_DIR)
    string(FIND "${dir}/" "${PROJECT_SOURCE_DIR}/platform/" at)
    if(at EQUAL 0)
      return()
    endif()
  endif()
  set(properties INTERFACE_LINK_LIBRARIES INTERFACE_LINK_OPTIONS)
  if(imported)
    list(APPEND properties IMPORTED_LOCATION IMPORTED_LIBNAME IMPORTED_LINK_INTERFACE_LIBRARIES)
    get_target_property(configs ${target} IMPORTED_CONFIGURATIONS)
    foreach(config IN LISTS configs)
      string(TOUPPER "${config}" config)
      list(APPEND properties IMPORTED_LOCATION_${config} IMPORTED_LIBNAME_${config}
        IMPORTED_LINK_INTERFACE_LIBRARIES_${config})
    endforeach()
  endif()
  set(entries)
  foreach(property IN LISTS properties)
    get_target_property(value ${target} ${property})
    if(value)
      list(APPEND entries ${value})
    endif()
  endforeach()
  set(${out_entries} "${entries}" PARENT_SCOPE)
endfunction()

# tk_is_wrapped_file(<out> <item>): whether a link line's entry that is no
# target names a library the platform wraps: -lQt6Core, -l:libcurl.so.4,
# /usr/lib/x86_64-linux-gnu/libsqlcipher.so, libQt6Widgets.so.6, curl.
function(tk_is_wrapped_file out item)
  set(name "${item}")
  if(name MATCHES "^(Qt[0-9]*|CURL)::")
    set(${out} TRUE PARENT_SCOPE)
    return()
  elseif(name MATCHES "^-l:?(.+)$")
    set(name "${CMAKE_MATCH_1}")
  elseif(name MATCHES "^-")
    set(${out} FALSE PARENT_SCOPE)
    return()
  endif()
  get_filename_component(name "${name}" NAME)
  string(REGEX REPLACE [[^lib(.+)\.(so|a)(\.[0-9]+)*$]] [[\1]] name "${name}")
  if(name MATCHES "^(Qt[0-9]*[A-Z][A-Za-z0-9]*|sqlcipher|curl(-[a-z]+)?)$")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()
