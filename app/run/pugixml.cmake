# pugixml reads the exports, in one of two modes, chosen with BRANTEL_PUGIXML
# (the presets choose compact; so does a plain `cmake -S . -B build`):
#   compact  pugixml's one source file compiled here, from Debian's source
#            package as scripts/pugixml-source.sh unpacks it into the cache,
#            in compact mode: a parsed document takes less than half the
#            memory of the default mode at the same speed (a 26 MB export:
#            36 MB instead of 80). XPath is left out: the reader walks the
#            tree itself. The version is the one the project was measured
#            with; the script checks the files, this checks the header.
#   system   the distribution's pugixml (Debian's libpugixml-dev, built in
#            the default mode): the same reports and macros, more memory for
#            a large show.
set(BRANTEL_PUGIXML compact CACHE STRING "pugixml: compact (compiled from Debian's source) or system (libpugixml-dev)")
set_property(CACHE BRANTEL_PUGIXML PROPERTY STRINGS compact system)
set(brantel_cache_default "$ENV{BRANTEL_CACHE}")
if(NOT brantel_cache_default)
  if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(brantel_cache_default "$ENV{XDG_CACHE_HOME}/brantel")
  else()
    set(brantel_cache_default "$ENV{HOME}/.cache/brantel")
  endif()
endif()
set(BRANTEL_PUGIXML_SOURCE "${brantel_cache_default}/pugixml" CACHE PATH
    "pugixml's unpacked source for BRANTEL_PUGIXML=compact (scripts/pugixml-source.sh puts it there)")
# PUGIXML_VERSION of the pinned source (scripts/pugixml-source.sh): 1.13.
set(brantel_pugixml_version 1130)

if(BRANTEL_PUGIXML STREQUAL "compact")
  set(header "${BRANTEL_PUGIXML_SOURCE}/src/pugixml.hpp")
  if(NOT EXISTS "${BRANTEL_PUGIXML_SOURCE}/src/pugixml.cpp" OR NOT EXISTS "${header}")
    message(FATAL_ERROR "BRANTEL_PUGIXML=compact needs pugixml's source at ${BRANTEL_PUGIXML_SOURCE}: run "
                        "scripts/pugixml-source.sh (./run.sh and ./test.sh do), or configure with "
                        "-DBRANTEL_PUGIXML=system to use the distribution's pugixml (apt-get install libpugixml-dev)")
  endif()
  file(STRINGS "${header}" version_line REGEX "define[ \t]+PUGIXML_VERSION[ \t]")
  string(REGEX MATCH "PUGIXML_VERSION[ \t]+([0-9]+)" version_line "${version_line}")
  if(NOT CMAKE_MATCH_1 STREQUAL brantel_pugixml_version)
    message(FATAL_ERROR "pugixml's source at ${BRANTEL_PUGIXML_SOURCE} is version ${CMAKE_MATCH_1}, not the "
                        "${brantel_pugixml_version} the tool was measured with: run scripts/pugixml-source.sh")
  endif()
  add_library(brantel_pugixml STATIC "${BRANTEL_PUGIXML_SOURCE}/src/pugixml.cpp")
  target_include_directories(brantel_pugixml SYSTEM PUBLIC "${BRANTEL_PUGIXML_SOURCE}/src")
  target_compile_definitions(brantel_pugixml PUBLIC PUGIXML_COMPACT PUGIXML_NO_XPATH)
  # Another project's code: not held to this project's lint.
  set_target_properties(brantel_pugixml PROPERTIES CXX_CLANG_TIDY "" POSITION_INDEPENDENT_CODE ON)
  get_filename_component(real_source "${BRANTEL_PUGIXML_SOURCE}" REALPATH)
  message(STATUS "pugixml: compact (BRANTEL_PUGIXML=compact), compiled from ${real_source}")
elseif(BRANTEL_PUGIXML STREQUAL "system")
  find_package(pugixml CONFIG QUIET)
  if(NOT TARGET pugixml::pugixml)
    message(FATAL_ERROR "BRANTEL_PUGIXML=system needs an installed pugixml (Debian: apt-get install libpugixml-dev); "
                        "or configure with -DBRANTEL_PUGIXML=compact after scripts/pugixml-source.sh")
  endif()
  add_library(brantel_pugixml INTERFACE)
  target_link_libraries(brantel_pugixml INTERFACE pugixml::pugixml)
  message(STATUS "pugixml: the distribution's ${pugixml_VERSION}, in its default mode (BRANTEL_PUGIXML=system)")
else()
  message(FATAL_ERROR "BRANTEL_PUGIXML is '${BRANTEL_PUGIXML}': it must be compact or system")
endif()
