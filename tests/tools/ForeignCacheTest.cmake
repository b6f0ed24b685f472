# cmake -DMODULE=<cmake/ForeignCache.cmake> -DWORK=<scratch folder> -P ForeignCacheTest.cmake
# A build folder keeps its cache when the cache names this source folder, by
# whatever path; a cache of another folder, or of one that is gone, is set
# aside with its CMakeFiles, the built objects left where they are.
cmake_minimum_required(VERSION 3.25)
include(${MODULE})

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/source ${WORK}/other)
file(CREATE_LINK ${WORK}/source ${WORK}/linked SYMBOLIC)

# name | the folder the cache names ("" for no cache) | kept
set(cases
    "configured here|${WORK}/source|1"
    "configured here through a link|${WORK}/linked|1"
    "configured here with a trailing slash|${WORK}/source/|1"
    "copied from another clone|${WORK}/other|0"
    "moved from a folder that is gone|${WORK}/gone|0"
    "never configured||1")
set(failures 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 home)
  list(GET fields 2 kept)
  set(build ${WORK}/build)
  file(REMOVE_RECURSE ${build})
  file(MAKE_DIRECTORY ${build}/CMakeFiles ${build}/lisp)
  file(WRITE ${build}/lisp/object.o "built")
  if(home)
    file(WRITE ${build}/CMakeCache.txt "CMAKE_BUILD_TYPE:STRING=Release\nCMAKE_HOME_DIRECTORY:INTERNAL=${home}\n")
  endif()
  zo_set_aside_foreign_cache(${build} ${WORK}/source)
  set(has_cache_now 0)
  if(EXISTS ${build}/CMakeCache.txt OR NOT home)
    set(has_cache_now 1)
  endif()
  if(NOT has_cache_now EQUAL kept)
    message(SEND_ERROR "${name}: cache kept ${has_cache_now}, expected ${kept}")
    math(EXPR failures "${failures} + 1")
  endif()
  if(NOT kept AND EXISTS ${build}/CMakeFiles)
    message(SEND_ERROR "${name}: CMakeFiles of the old cache left behind")
    math(EXPR failures "${failures} + 1")
  endif()
  if(NOT EXISTS ${build}/lisp/object.o)
    message(SEND_ERROR "${name}: a built object was removed")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
if(failures)
  message(FATAL_ERROR "${failures} failures")
endif()
