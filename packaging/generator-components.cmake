# Each generator packs its own components: the archives the stick bundle, the
# Debian packages the system installation and the library for developers.
if(CPACK_GENERATOR MATCHES "ZIP|TGZ")
  set(CPACK_COMPONENTS_ALL bundle)
elseif(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_COMPONENTS_ALL system library)
endif()
