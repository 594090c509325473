# Part of `cmake --install`, before any file is written: appends to the record file every
# folder of `tavrel_install_folders` (relative to the prefix), and every parent up to the
# prefix, that does not exist yet. The uninstall removes these, deepest first, when empty.
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(created)
if(EXISTS "${tavrel_folders_record}")
  file(STRINGS "${tavrel_folders_record}" created)
endif()
foreach(folder IN LISTS tavrel_install_folders)
  set(path "${CMAKE_INSTALL_PREFIX}/${folder}")
  cmake_path(NORMAL_PATH path)
  while(NOT IS_DIRECTORY "$ENV{DESTDIR}${path}")
    list(APPEND created "${path}")
    cmake_path(GET path PARENT_PATH path)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES created)
list(JOIN created "\n" text)
file(WRITE "${tavrel_folders_record}" "${text}\n")
