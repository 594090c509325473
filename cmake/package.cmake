# The Debian package: in the build folder, `cpack -G DEB` writes tavrel_<version>_amd64.deb
# from the install rules above, installed under /usr, its Depends found by dpkg-shlibdeps.
set(TAVREL_MAINTAINER "Norquin <tavrel@norquin.invalid>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavrel)
set(CPACK_PACKAGE_VENDOR Norquin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer for the chunk structure of RIFF files")
# The long description, wrapped for dpkg: CPack indents each line by one space.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Tavrel shows the chunks of WAV, AVI, WebP, SoundFont and other RIFF files"
  "as a tree, with each chunk's offsets and size, and its data as a hex dump"
  "or, where a description file names its fields, as a list of decoded values."
  "It only reads the files it shows. tavrel-dump prints the same tree as text"
  "or JSON.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TAVREL_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
