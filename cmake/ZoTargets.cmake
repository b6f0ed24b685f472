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

# zo_add_test(<target> [QT] [LABELS <labels...>] [DEPS <targets...>])
# One GoogleTest binary of the .cpp files in the calling tests/ folder.
function(zo_add_test target)
  cmake_parse_arguments(ARG "QT" "" "DEPS;LABELS" ${ARGN})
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
  set(labels ${ARG_LABELS})
  if(NOT labels)
    set(labels unit)
  endif()
  # Listing the tests of a sanitizer binary on a loaded 2-core machine takes
  # well over gtest's default 5 s; a listing that times out fails the run.
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 180
    PROPERTIES LABELS "${labels}" ENVIRONMENT "TZ=UTC;LC_ALL=C.UTF-8")
endfunction()
