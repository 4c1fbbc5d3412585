# Debian and its derivatives keep libraries in a multiarch folder
# (lib/x86_64-linux-gnu), which their linker, pkg-config and CMake search
# below /usr and /usr/local alike. GNUInstallDirs picks it only for the prefix
# /usr, so a package made from a default configuration (prefix /usr/local)
# would hold the library and its pkg-config file in /usr/lib instead; the
# same folder for every prefix gives the same package however it is built.
if(NOT DEFINED CMAKE_INSTALL_LIBDIR AND CMAKE_LIBRARY_ARCHITECTURE AND NOT CMAKE_CROSSCOMPILING
   AND EXISTS /etc/debian_version)
  set(CMAKE_INSTALL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE} CACHE PATH "Object code libraries (LIBDIR)")
endif()
