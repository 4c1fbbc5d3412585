# Each generator packs its own component: the archives the stick bundle, the
# Debian package the system installation.
if(CPACK_GENERATOR MATCHES "ZIP|TGZ")
  set(CPACK_COMPONENTS_ALL bundle)
elseif(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_COMPONENTS_ALL system)
endif()
