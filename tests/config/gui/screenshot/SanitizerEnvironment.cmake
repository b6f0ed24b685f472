# Run by ctest after the tests of zo_config_gui_screenshot_tests are listed:
# the same sanitizer options as the run with strict string checks off, as
# the X keyboard library reads a whole string with strndup when it connects,
# which those checks report as an overflow outside our code.
if(zo_config_gui_screenshot_tests_TESTS)
  set_tests_properties(${zo_config_gui_screenshot_tests_TESTS} PROPERTIES ENVIRONMENT
    "TZ=UTC;LC_ALL=C.UTF-8;ASAN_OPTIONS=$ENV{ASAN_OPTIONS}:strict_string_checks=0")
endif()
