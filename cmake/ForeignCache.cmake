# A moved or copied clone finds in a build folder the cache of the folder it
# was configured from, which CMake refuses to build from: such a cache is set
# aside so that the next configure there starts afresh.
function(zo_set_aside_foreign_cache build_folder source_folder)
  if(NOT EXISTS "${build_folder}/CMakeCache.txt")
    return()
  endif()
  file(STRINGS "${build_folder}/CMakeCache.txt" home REGEX "^CMAKE_HOME_DIRECTORY:INTERNAL=")
  string(REPLACE "CMAKE_HOME_DIRECTORY:INTERNAL=" "" home "${home}")
  file(REAL_PATH "${source_folder}" this_source)
  set(cached_source "")
  if(NOT home STREQUAL "" AND EXISTS "${home}")
    file(REAL_PATH "${home}" cached_source)
  endif()
  if(NOT cached_source STREQUAL this_source)
    file(REMOVE_RECURSE "${build_folder}/CMakeCache.txt" "${build_folder}/CMakeFiles")
  endif()
endfunction()
