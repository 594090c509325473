# The Debian packages: in the build folder, `cpack -G DEB` writes
#   tavrel-dump_<version>_amd64.deb  the command, its manual page and the descriptions (no Qt)
#   tavrel_<version>_amd64.deb       the window, its menu entry, icon, help and AppStream data,
#                                    depending on tavrel-dump of the same version
# from the install components `dump` and `app`, installed under /usr, their Depends found by
# dpkg-shlibdeps. With -DTAVREL_BUILD_APP=OFF only tavrel-dump is built and packaged.
# The archives' time stamps come from SOURCE_DATE_EPOCH, which cmake/package_date.cmake
# takes from the changelog's newest entry when it is unset, so two builds give the same
# bytes, from a clone or from the source tarball that
# `cpack --config CPackSourceConfig.cmake` writes (tavrel-<version>.tar.xz, without git
# and build folders).
set(TAVREL_MAINTAINER "Norquin <tavrel@norquin.invalid>"
    CACHE STRING "The Maintainer field of the Debian packages")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavrel)
set(CPACK_PACKAGE_VENDOR Norquin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The DEB generator installs under /usr by its own default; set here, the prefix would
# also go into the source tarball's paths.
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/package_date.cmake)
set(CPACK_TAVREL_SOURCE_DIR ${CMAKE_SOURCE_DIR})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/package_folder_modes.cmake)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL dump)
if(TAVREL_BUILD_APP)
  list(APPEND CPACK_COMPONENTS_ALL app)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE tavrel)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TAVREL_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_DUMP_PACKAGE_NAME tavrel-dump)
# Up to 1.1.0 the package tavrel held tavrel-dump and the descriptions: taking its files
# over needs Replaces, and Breaks makes apt upgrade such a tavrel along (which it must, as
# the new one depends on this package) instead of leaving two owners of one file.
set(TAVREL_SPLIT_VERSION 1.2.0)
set(CPACK_DEBIAN_DUMP_PACKAGE_REPLACES "tavrel (<< ${TAVREL_SPLIT_VERSION})")
set(CPACK_DEBIAN_DUMP_PACKAGE_BREAKS "tavrel (<< ${TAVREL_SPLIT_VERSION})")
set(CPACK_COMPONENT_DUMP_DESCRIPTION "chunk structure of RIFF files as text or JSON
tavrel-dump prints the chunks of WAV, AVI, WebP, SoundFont and other RIFF
files as a tree of text lines or as JSON, with each chunk's offsets and size
and, where a description file names its fields, their decoded values. It only
reads the files it shows, and checks description files. It needs no desktop.")

set(CPACK_DEBIAN_APP_PACKAGE_NAME tavrel)
set(CPACK_DEBIAN_APP_PACKAGE_DEPENDS "tavrel-dump (= ${PROJECT_VERSION}), qt6-image-formats-plugins")
set(CPACK_COMPONENT_APP_DESCRIPTION "viewer for the chunk structure of RIFF files
Tavrel shows the chunks of WAV, AVI, WebP, SoundFont and other RIFF files
as a tree, with each chunk's offsets and size, and its data as a hex dump
or, where a description file names its fields, as a list of decoded values.
It only reads the files it shows. It never becomes the program that opens
sound, video or pictures on a double click.")

set(CPACK_SOURCE_GENERATOR TXZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME tavrel-${PROJECT_VERSION})
string(REGEX REPLACE "([][+.*?()^$|\\])" "\\\\\\1" source_dir_pattern "${CMAKE_SOURCE_DIR}")
set(CPACK_SOURCE_IGNORE_FILES "/\\.git(/|$)" "^${source_dir_pattern}/build[^/]*/" "~$" "\\.swp$")

include(CPack)
