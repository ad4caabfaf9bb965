# cmake -DLIBRARY=<libPewterkit.so> -DNM=<nm> -P CheckPewterkitExports.cmake
# Fails unless the library's dynamic symbol table defines exactly the four
# entry points of an in-process server (besides the symbols the linker itself
# adds to every shared library).
cmake_minimum_required(VERSION 3.25)

set(expected DllCanUnloadNow DllGetClassObject DllRegisterServer DllUnregisterServer)
set(linker_symbols _init _fini _edata _end __bss_start)

execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} -D could not read ${LIBRARY}")
endif()

string(REPLACE "\n" ";" lines "${listing}")
set(defined)
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-fA-F]* *[A-Za-z] (.+)$")
    set(name ${CMAKE_MATCH_1})
    if(NOT name IN_LIST linker_symbols)
      list(APPEND defined ${name})
    endif()
  endif()
endforeach()
list(SORT defined)

if(NOT defined STREQUAL expected)
  message(FATAL_ERROR "${LIBRARY} exports:\n  ${defined}\nexpected exactly:\n  ${expected}")
endif()
message(STATUS "${LIBRARY} exports exactly ${expected}")
