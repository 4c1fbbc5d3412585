# pugixml reads the exports. Preferred: compiled here from Debian's source
# package, as scripts/pugixml-source.sh unpacks it into the cache, in compact
# mode, where a parsed document takes less than half the memory of the
# default mode at the same speed (a 26 MB export: 36 MB instead of 80).
# Without that source, the distribution's own pugixml (Debian's
# libpugixml-dev, built in the default mode) serves as well, so that a plain
# `cmake -S . -B build` builds: the same reports and macros, more memory for
# a large show. XPath is left out of the compact build: the reader walks the
# tree itself.
set(brantel_cache_default "$ENV{BRANTEL_CACHE}")
if(NOT brantel_cache_default)
  if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(brantel_cache_default "$ENV{XDG_CACHE_HOME}/brantel")
  else()
    set(brantel_cache_default "$ENV{HOME}/.cache/brantel")
  endif()
endif()
set(BRANTEL_PUGIXML_SOURCE "${brantel_cache_default}/pugixml" CACHE PATH
    "pugixml's unpacked source (scripts/pugixml-source.sh); the distribution's pugixml where it is not there")
if(EXISTS "${BRANTEL_PUGIXML_SOURCE}/src/pugixml.cpp")
  add_library(brantel_pugixml STATIC "${BRANTEL_PUGIXML_SOURCE}/src/pugixml.cpp")
  target_include_directories(brantel_pugixml SYSTEM PUBLIC "${BRANTEL_PUGIXML_SOURCE}/src")
  target_compile_definitions(brantel_pugixml PUBLIC PUGIXML_COMPACT PUGIXML_NO_XPATH)
  # Another project's code: not held to this project's lint.
  set_target_properties(brantel_pugixml PROPERTIES CXX_CLANG_TIDY "" POSITION_INDEPENDENT_CODE ON)
  message(STATUS "pugixml: compact, from ${BRANTEL_PUGIXML_SOURCE}")
else()
  find_package(pugixml CONFIG QUIET)
  if(NOT TARGET pugixml::pugixml)
    message(FATAL_ERROR "pugixml is needed: neither its source at ${BRANTEL_PUGIXML_SOURCE} (scripts/pugixml-source.sh "
                        "puts it there; ./run.sh and ./test.sh do) nor an installed pugixml (Debian: apt-get install "
                        "libpugixml-dev) was found")
  endif()
  add_library(brantel_pugixml INTERFACE)
  target_link_libraries(brantel_pugixml INTERFACE pugixml::pugixml)
  message(STATUS "pugixml: the distribution's, in its default mode (scripts/pugixml-source.sh for the compact one)")
endif()
