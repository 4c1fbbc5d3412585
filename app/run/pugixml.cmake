# pugixml reads the exports: compiled here from Debian's source package, as
# scripts/pugixml-source.sh unpacks it into the cache, in compact mode, where
# a parsed document takes less than half the memory of Debian's own build at
# the same speed. XPath is left out: the reader walks the tree itself.
set(brantel_cache_default "$ENV{BRANTEL_CACHE}")
if(NOT brantel_cache_default)
  if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(brantel_cache_default "$ENV{XDG_CACHE_HOME}/brantel")
  else()
    set(brantel_cache_default "$ENV{HOME}/.cache/brantel")
  endif()
endif()
set(BRANTEL_PUGIXML_SOURCE "${brantel_cache_default}/pugixml" CACHE PATH
    "pugixml's unpacked source (scripts/pugixml-source.sh)")
if(NOT EXISTS "${BRANTEL_PUGIXML_SOURCE}/src/pugixml.cpp")
  message(FATAL_ERROR "pugixml's source is not at ${BRANTEL_PUGIXML_SOURCE}: run scripts/pugixml-source.sh "
                      "(./run.sh and ./test.sh do), or set BRANTEL_PUGIXML_SOURCE to an unpacked pugixml source")
endif()
add_library(pugixml_compact STATIC "${BRANTEL_PUGIXML_SOURCE}/src/pugixml.cpp")
target_include_directories(pugixml_compact SYSTEM PUBLIC "${BRANTEL_PUGIXML_SOURCE}/src")
target_compile_definitions(pugixml_compact PUBLIC PUGIXML_COMPACT PUGIXML_NO_XPATH)
# Another project's code: not held to this project's lint.
set_target_properties(pugixml_compact PROPERTIES CXX_CLANG_TIDY "" POSITION_INDEPENDENT_CODE ON)
