# Part of `cmake --install`, before any file is written: appends to the record file every
# folder of `tavrel_install_folders` (relative to the prefix), and every parent up to the
# prefix, that does not exist yet. The uninstall removes these, deepest first, when empty.
include("${CMAKE_CURRENT_LIST_DIR}/new_folders.cmake")
set(recorded)
if(EXISTS "${tavrel_folders_record}")
  file(STRINGS "${tavrel_folders_record}" recorded)
endif()
tavrel_new_folders(created ${tavrel_install_folders})
list(APPEND recorded ${created})
list(REMOVE_DUPLICATES recorded)
list(JOIN recorded "\n" text)
file(WRITE "${tavrel_folders_record}" "${text}\n")
