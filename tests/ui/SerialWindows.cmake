# Run by ctest after the tests of zo_ui_tests are listed: the suites and the
# tests that read the pixels of the program's windows and drive its menus run
# alone. Other programs' windows on the same X server (there is no window
# manager) would cover it, and their menus would hold the pointer and the keyboard.
foreach(test IN LISTS zo_ui_tests_TESTS)
  if(test MATCHES "^MainWindowTest$" OR test MATCHES "StoredLayoutTest$" OR
     test MATCHES "^CommandLineDocumentTest\\.ADocumentThatCannotBeOpened" OR
     test MATCHES "^StartupDegradedTest\\.TheSplashNames")
    set_tests_properties("${test}" PROPERTIES RUN_SERIAL TRUE)
  endif()
endforeach()
