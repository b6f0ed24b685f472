# Helpers shared by the folder CMakeLists files. Every folder is one static
# library made of the .cpp files it holds (sub-folders are their own targets).

# zo_add_library(<target> [QT] [DEPS <targets...>])
function(zo_add_library target)
  cmake_parse_arguments(ARG "QT" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} STATIC ${sources} ${headers})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  if(ARG_QT)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
  endif()
endfunction()

# zo_add_test(<target> [QT] [OWN_DISPLAY] [LABELS <labels...>] [DEPS <targets...>] [ALONE <regexes...>])
# One GoogleTest binary of the .cpp files in the calling tests/ folder. ctest
# runs each suite of it in one process (cmake/ZoSuiteTests.cmake); a test whose
# "Suite.Test" name matches an ALONE regex runs in a process of its own.
# OWN_DISPLAY runs each such process on an X server of its own: with no window
# manager, another test's window on a shared server takes the keyboard focus,
# covers the pixels read or closes an open menu.
function(zo_add_test target)
  cmake_parse_arguments(ARG "QT;OWN_DISPLAY" "" "DEPS;LABELS;ALONE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${target} PRIVATE
    ZO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ZO_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    ZO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(ARG_QT)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
  endif()
  # Under the sanitizers the tests' own code is built unoptimised, which halves
  # the build of the test binaries; the code under test keeps its flags.
  if(ZO_SANITIZE)
    target_compile_options(${target} PRIVATE -O0)
  endif()
  set(launcher)
  if(ARG_OWN_DISPLAY)
    set(launcher "${PROJECT_SOURCE_DIR}/scripts/with-xvfb.sh")
  endif()
  set(labels ${ARG_LABELS})
  if(NOT labels)
    set(labels unit)
  endif()
  # The entries' names land in <target>_TESTS for the directory's later test
  # include files, as gtest_discover_tests leaves them.
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT "\
set(ZO_TARGET [==[${target}]==])
set(ZO_EXECUTABLE [==[$<TARGET_FILE:${target}>]==])
set(ZO_WORKING_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(ZO_LIST_FILE [==[${CMAKE_CURRENT_BINARY_DIR}/${target}_list.txt]==])
set(ZO_TEST_LIST [==[${target}_TESTS]==])
set(ZO_ALONE [==[${ARG_ALONE}]==])
set(ZO_LAUNCHER [==[${launcher}]==])
set(ZO_LABELS [==[${labels}]==])
set(ZO_ENVIRONMENT [==[TZ=UTC;LC_ALL=C.UTF-8]==])
include([==[${CMAKE_CURRENT_FUNCTION_LIST_DIR}/ZoSuiteTests.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
