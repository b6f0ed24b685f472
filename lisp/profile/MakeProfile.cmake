# cmake -DRUNNER=<zo-lisp-profile-rules> -DRULES_DIR=<dir> -DPROFILE_DIR=<dir> -P MakeProfile.cmake
# Runs the instrumented interpreter on the sample rules, into an emptied
# profile folder: counts of an older build would not match the code.
file(REMOVE_RECURSE ${PROFILE_DIR})
file(GLOB rules ${RULES_DIR}/*.lsp)
execute_process(COMMAND ${RUNNER} ${rules} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The sample rules of the interpreter's profile did not run cleanly (${result})")
endif()
file(GLOB counts ${PROFILE_DIR}/*.gcda)
if(NOT counts)
  message(FATAL_ERROR "The sample rules left no profile in ${PROFILE_DIR}")
endif()
file(TOUCH ${PROFILE_DIR}/profile.stamp)
