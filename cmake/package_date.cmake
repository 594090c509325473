# Read by cpack before it packs: the time stamps inside the packages are SOURCE_DATE_EPOCH,
# taken from the date of the newest entry of data/debian/changelog when the caller has not
# set it, as Debian's own builds take it. The date is part of the sources, so a clone and
# a source tarball without git give the same bytes.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND dpkg-parsechangelog -l "${CPACK_TAVREL_SOURCE_DIR}/data/debian/changelog"
                          -S Timestamp
                  OUTPUT_VARIABLE changelog_time OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT changelog_time MATCHES "^[0-9]+$")
    message(FATAL_ERROR "No date in data/debian/changelog (dpkg-parsechangelog: ${status})")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${changelog_time}")
endif()
