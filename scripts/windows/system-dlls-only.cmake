# Fails unless PROGRAM imports only DLLs that every Windows 10 and 11 ships:
# brantel.exe runs from the stick with nothing beside it. Qt 6 adds some that
# every such Windows has: authz (file permissions), shcore (display scaling),
# secur32 and winhttp (Qt Network's sign-on and system proxy look-ups) and
# the api-ms-win-core API sets, which are no files of their own but names
# the system's loader resolves.
# Usage: cmake -DPROGRAM=brantel.exe -DOBJDUMP=x86_64-w64-mingw32-objdump -P system-dlls-only.cmake
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} could not read ${PROGRAM}")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" names "${dump}")
set(system "^(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|imm32|winmm|ws2_32|iphlpapi|version|userenv|netapi32|uxtheme|dwmapi|wtsapi32|msvcrt|comdlg32|shlwapi|setupapi|winspool\\.drv|mpr|crypt32|rpcrt4|comctl32|d3d9|d3d11|dxgi|authz|shcore|secur32|winhttp|api-ms-win-core-[a-z0-9-]+)(\\.dll)?$")
set(imported)
set(foreign)
foreach(entry IN LISTS names)
  string(REPLACE "DLL Name: " "" name "${entry}")
  string(STRIP "${name}" name)
  string(TOLOWER "${name}" lower)
  list(APPEND imported ${name})
  if(NOT lower MATCHES "${system}")
    list(APPEND foreign ${name})
  endif()
endforeach()
if(foreign)
  message(FATAL_ERROR "${PROGRAM} needs DLLs that Windows does not ship: ${foreign}")
endif()
list(JOIN imported " " imported)
message(STATUS "${PROGRAM} imports only what Windows ships: ${imported}")
