# Run by ctest after the tests of zo_scene_gui_tests are listed: the same
# sanitizer options as the run, strict string checks off (see CMakeLists.txt).
if(zo_scene_gui_tests_TESTS)
  set_tests_properties(${zo_scene_gui_tests_TESTS} PROPERTIES ENVIRONMENT
    "TZ=UTC;LC_ALL=C.UTF-8;ASAN_OPTIONS=$ENV{ASAN_OPTIONS}:strict_string_checks=0")
endif()
