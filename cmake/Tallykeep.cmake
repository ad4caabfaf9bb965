# Shared build helpers.

# Warnings on everywhere; warnings in our own code are errors.
function(tk_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
    -Wno-unused-parameter)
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

# tk_folder_sources(<out-sources> <out-libs> LIBS...): every .cpp of the
# current folder, and those of LIBS that exist as targets (or are not ours).
# A folder that several engineers add files to links whatever has landed.
function(tk_folder_sources out_srcs out_libs)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(libs)
  foreach(l IN LISTS ARGN)
    if(TARGET ${l} OR NOT l MATCHES "^tk_")
      list(APPEND libs ${l})
    endif()
  endforeach()
  set(${out_srcs} ${srcs} PARENT_SCOPE)
  set(${out_libs} ${libs} PARENT_SCOPE)
endfunction()

# tk_glob_library(NAME <target> [SHARED] LIBS <targets that may not exist yet>)
function(tk_glob_library)
  cmake_parse_arguments(A "SHARED" "NAME" "LIBS" ${ARGN})
  tk_folder_sources(srcs libs ${A_LIBS})
  if(NOT srcs)
    return()
  endif()
  set(kind)
  if(A_SHARED)
    set(kind SHARED)
  endif()
  tk_library(NAME ${A_NAME} ${kind} SOURCES ${srcs} PUBLIC_LIBS ${libs})
endfunction()

# tk_glob_test(NAME <target> [QT] LIBS ...): one suite from every .cpp of the
# folder; every library it names must exist.
function(tk_glob_test)
  cmake_parse_arguments(A "QT" "NAME" "LIBS" ${ARGN})
  tk_target_names(required ${A_LIBS})
  tk_require_targets("test suite ${A_NAME}" ${required})
  tk_folder_sources(srcs libs ${A_LIBS})
  if(NOT srcs)
    return()
  endif()
  set(qt)
  if(A_QT)
    set(qt QT)
  endif()
  tk_test(NAME ${A_NAME} ${qt} SOURCES ${srcs} LIBS ${libs})
endfunction()
