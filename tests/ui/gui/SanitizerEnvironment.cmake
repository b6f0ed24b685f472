# Run by ctest after the tests of zo_ui_gui_tests are listed: the same
# sanitizer options as the run, strict string checks off (see CMakeLists.txt)
# and no leak check at exit: the leak checker's tracer, stopping the software
# renderer's threads of a GL widget while they wind down, crashes now and then
# (signal 11 in the tracer) and fails a test that passed. Every other check
# stays, and the scene's GL tests keep the leak check.
if(zo_ui_gui_tests_TESTS)
  set_tests_properties(${zo_ui_gui_tests_TESTS} PROPERTIES ENVIRONMENT
    "TZ=UTC;LC_ALL=C.UTF-8;ASAN_OPTIONS=$ENV{ASAN_OPTIONS}:strict_string_checks=0:detect_leaks=0")
endif()
