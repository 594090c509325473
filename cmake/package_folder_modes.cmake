# Read by cpack after it has installed the files to pack into its staging folder and before
# it packs them: every folder there, the prefix's too (which cpack makes itself), gets
# CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS. CMake 3.25 creates them with those modes
# less the umask (CMake issue 15163), so a builder's umask 077 would pack them 0700.
file(GLOB_RECURSE staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(path IN LISTS staged)
  if(IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}")
    file(CHMOD "${path}" DIRECTORY_PERMISSIONS ${CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
  endif()
endforeach()
