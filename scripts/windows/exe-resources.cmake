cmake_minimum_required(VERSION 3.16)
# Fails unless PROGRAM carries its icon (types 3 and 14) and its version
# details (type 16), which Explorer and the Properties dialog show, and
# prints those details (product name, version, description, copyright,
# original file name).
# Usage: cmake -DPROGRAM=brantel.exe -DWRESTOOL=wrestool -P exe-resources.cmake
execute_process(COMMAND ${WRESTOOL} -l ${PROGRAM} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${WRESTOOL} could not read ${PROGRAM}")
endif()
foreach(type 3 14 16)
  if(NOT listing MATCHES "--type=${type} ")
    message(FATAL_ERROR "${PROGRAM} lacks resources of type ${type}")
  endif()
endforeach()
# The version details are UTF-16 text among binary fields: their printable
# runs, one a line.
execute_process(COMMAND ${WRESTOOL} -x --raw --type=16 ${PROGRAM}
                COMMAND iconv -f UTF-16LE -t UTF-8 -c
                COMMAND tr -c "[:print:]" "\\n"
                OUTPUT_VARIABLE details RESULT_VARIABLE status)
string(REGEX REPLACE "\n+" ";" details "${details}")
foreach(field ProductName ProductVersion FileDescription LegalCopyright OriginalFilename)
  list(FIND details ${field} at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${PROGRAM}'s version details lack ${field}")
  endif()
  math(EXPR at "${at} + 1")
  list(GET details ${at} value)
  message(STATUS "${field}: ${value}")
endforeach()
