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
  target_link_libraries(${A_NAME} PRIVATE Qt6::Widgets Qt6::PrintSupport PkgConfig::SQLCIPHER)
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

# tk_refuse_wrapped_libraries(<folders>...): stops the configuration when a
# target of a folder above platform/ (or of a folder below it) links Qt,
# SQLCipher or libcurl itself: only the platform wraps them.
function(tk_refuse_wrapped_libraries)
  set(dirs)
  foreach(folder IN LISTS ARGN)
    if(NOT folder MATCHES "^platform/" AND EXISTS ${PROJECT_SOURCE_DIR}/${folder}/CMakeLists.txt)
      list(APPEND dirs ${PROJECT_SOURCE_DIR}/${folder})
    endif()
  endforeach()
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t IN LISTS targets)
      get_target_property(links ${t} LINK_LIBRARIES)
      get_target_property(interface ${t} INTERFACE_LINK_LIBRARIES)
      foreach(l IN LISTS links interface)
        if(l MATCHES "Qt6?::|SQLCIPHER|CURL::|(^|[^a-z_])(lib)?(sqlcipher|curl)([^a-z_]|$)")
          file(RELATIVE_PATH where ${PROJECT_SOURCE_DIR} ${dir})
          message(FATAL_ERROR "${where}: ${t} links ${l}, which only the platform layers may link")
        endif()
      endforeach()
    endforeach()
  endwhile()
endfunction()
