# Run by ctest after the tests of zo_ui_gui_tests are listed: the tests that
# need the keyboard focus, an open menu or a dialog kept active run alone.
# Other test windows on the same X server (there is no window manager) would
# take the focus and close the menus.
foreach(test IN LISTS zo_ui_gui_tests_TESTS)
  if(test MATCHES "^MainFormHandOffTest$" OR test MATCHES "^MainFormDocumentsTest\\.TheFileMenuAndItsCommandsAnswerTheirKeys$")
    set_tests_properties("${test}" PROPERTIES RUN_SERIAL TRUE)
  endif()
endforeach()
