# Part of `cmake --install`, before any file is written: appends to the record file every
# folder of `tavrel_install_folders` (relative to the prefix), and every parent up to the
# prefix, that does not exist yet. The uninstall removes these, deepest first, when empty.
set(created)
if(EXISTS "${tavrel_folders_record}")
  file(STRINGS "${tavrel_folders_record}" created)
endif()
foreach(folder IN LISTS tavrel_install_folders)
  set(path "${CMAKE_INSTALL_PREFIX}/${folder}")
  cmake_path(NORMAL_PATH path)
  cmake_path(GET path PARENT_PATH parent)
  # Up to the root at most, which a DESTDIR may not have yet.
  while(NOT IS_DIRECTORY "$ENV{DESTDIR}${path}" AND NOT parent STREQUAL path)
    list(APPEND created "${path}")
    set(path "${parent}")
    cmake_path(GET path PARENT_PATH parent)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES created)
list(JOIN created "\n" text)
file(WRITE "${tavrel_folders_record}" "${text}\n")
