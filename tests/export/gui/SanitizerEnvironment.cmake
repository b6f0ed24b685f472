# Run by ctest after the tests of zo_export_gui_tests are listed: the same
# sanitizer options as the run, strict string checks off (the X keyboard
# library reads a whole string with strndup when it connects) and no leak
# check at exit: the leak checker's tracer, stopping the software renderer's
# and the X connection's threads while they wind down, crashes now and then
# and fails a test that passed. Every other check stays.
if(zo_export_gui_tests_TESTS)
  set_tests_properties(${zo_export_gui_tests_TESTS} PROPERTIES ENVIRONMENT
    "TZ=UTC;LC_ALL=C.UTF-8;ASAN_OPTIONS=$ENV{ASAN_OPTIONS}:strict_string_checks=0:detect_leaks=0")
endif()
