# Part of `cmake --install` and of cpack's install, before any file is written:
# tavrel_new_folders(OUT FOLDER...) sets OUT to every FOLDER (relative to the prefix), and
# every parent up to the prefix's root, that does not exist yet under DESTDIR.
function(tavrel_new_folders out)
  set(created)
  foreach(folder IN LISTS ARGN)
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
  set(${out} "${created}" PARENT_SCOPE)
endfunction()
