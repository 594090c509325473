# Part of every install, after the last file is written: gives the folders that this install
# created (tavrel_created_folders, noted before the first file by new_folders.cmake) the
# modes of CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS. CMake 3.25 creates them with those
# modes less the umask (CMake issue 15163), so a builder's umask 077 would make them 0700
# in a `cmake --install` and in the packages alike. Folders that were there before keep
# their modes.
foreach(folder IN LISTS tavrel_created_folders)
  if(IS_DIRECTORY "$ENV{DESTDIR}${folder}" AND NOT IS_SYMLINK "$ENV{DESTDIR}${folder}")
    file(CHMOD "$ENV{DESTDIR}${folder}" DIRECTORY_PERMISSIONS
         ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
  endif()
endforeach()
