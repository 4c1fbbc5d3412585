# How the tests are declared: each test says what it is where it is added,
# so that a renamed test keeps its labels and locks.
#
#   brantel_test(NAME LABELS label... [WAITS] [ONPC] [TIMEOUT seconds]
#                [WORKING_DIRECTORY folder] [ENVIRONMENT var=value...]
#                [COMMAND command argument...])
#
# LABELS, so that a run can pick by kind (ctest -L): unit (a room below the
# window, no screen), window (the window on the offscreen platform), display
# (the real program on a virtual display), bench (a benchmark's smoke run),
# fuzz (a fuzz target), package, library, lint.
# WAITS: the test waits for a console peer or for files; it is labelled
# waits too and has a busy twin (below).
# ONPC: the test makes a version folder in onPC's folder; on Windows that is
# the system's ProgramData, one for all, so these run one at a time.
# TIMEOUT: 600 s unless given, long enough for a busy machine and Wine; it
# only stops a hang.
# COMMAND: the program of the test's NAME unless given.
function(brantel_test name)
  cmake_parse_arguments(PARSE_ARGV 1 test "WAITS;ONPC" "TIMEOUT;WORKING_DIRECTORY" "LABELS;ENVIRONMENT;COMMAND")
  if(test_UNPARSED_ARGUMENTS OR NOT test_LABELS)
    message(FATAL_ERROR "brantel_test(${name}): LABELS are needed; not understood: ${test_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT BUILD_TESTING)
    return()
  endif()
  if(NOT test_COMMAND)
    set(test_COMMAND ${name})
  endif()
  if(NOT test_WORKING_DIRECTORY)
    set(test_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  if(NOT test_TIMEOUT)
    set(test_TIMEOUT 600)
  endif()
  if(test_WAITS)
    list(APPEND test_LABELS waits)
  endif()
  add_test(NAME ${name} COMMAND ${test_COMMAND} WORKING_DIRECTORY ${test_WORKING_DIRECTORY})
  brantel_test_shares(${name} "${test_LABELS}" ${test_TIMEOUT} "${test_ENVIRONMENT}" ${test_ONPC})
  # A waiting test once more, labelled busy, while the fixture busy_cores
  # keeps every core spinning: a test that waited against a short clock
  # instead of for its event fails there. The default test preset leaves
  # these out; the busy preset runs them.
  if(test_WAITS)
    add_test(NAME busy_${name} COMMAND ${test_COMMAND} WORKING_DIRECTORY ${test_WORKING_DIRECTORY})
    brantel_test_shares(busy_${name} busy 900 "${test_ENVIRONMENT}" ${test_ONPC})
    set_tests_properties(busy_${name} PROPERTIES FIXTURES_REQUIRED busy_cores)
  endif()
endfunction()

function(brantel_test_shares name labels timeout environment onpc)
  set_tests_properties(${name} PROPERTIES LABELS "${labels}" TIMEOUT ${timeout})
  if(environment)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}")
  endif()
  if(onpc)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK onpc_folder)
  endif()
endfunction()

# The flags of brantel_test that a room's own helper passes on:
# brantel_test_flags(OUT ARGUMENTS...) sets OUT to the WAITS and ONPC among
# ARGUMENTS and OUT_rest to the others.
function(brantel_test_flags out)
  cmake_parse_arguments(PARSE_ARGV 1 test "WAITS;ONPC" "" "")
  set(flags)
  foreach(flag WAITS ONPC)
    if(test_${flag})
      list(APPEND flags ${flag})
    endif()
  endforeach()
  set(${out} ${flags} PARENT_SCOPE)
  set(${out}_rest ${test_UNPARSED_ARGUMENTS} PARENT_SCOPE)
endfunction()

if(BUILD_TESTING)
  set(busy_pids ${PROJECT_BINARY_DIR}/busy-cores.pids)
  add_test(NAME busy_cores_start COMMAND ${PROJECT_SOURCE_DIR}/scripts/busy-cores.sh start ${busy_pids})
  add_test(NAME busy_cores_stop COMMAND ${PROJECT_SOURCE_DIR}/scripts/busy-cores.sh stop ${busy_pids})
  set_tests_properties(busy_cores_start PROPERTIES LABELS busy TIMEOUT 120 FIXTURES_SETUP busy_cores)
  set_tests_properties(busy_cores_stop PROPERTIES LABELS busy TIMEOUT 120 FIXTURES_CLEANUP busy_cores)
endif()
