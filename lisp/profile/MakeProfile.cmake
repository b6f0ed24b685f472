# cmake -DRUNNER=<zo-lisp-profile-rules> -DRULES_DIR=<dir> -DCATALOGUE=<family.sql> -DPROFILE_DIR=<dir>
#       -P MakeProfile.cmake
# Runs the instrumented interpreter on the demo family's formulas and the
# sample rules, into an emptied profile folder: counts of an older build would
# not match the code. The runner works in the samples' folder on names
# relative to it, so that the counts are the same wherever the checkout is.
file(REMOVE_RECURSE ${PROFILE_DIR})
file(GLOB rules RELATIVE ${RULES_DIR} ${RULES_DIR}/*.lsp)
list(SORT rules)
file(RELATIVE_PATH catalogue ${RULES_DIR} ${CATALOGUE})
execute_process(COMMAND ${RUNNER} --catalogue ${catalogue} catalogue/hosts.lsp ${rules}
                WORKING_DIRECTORY ${RULES_DIR} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The sample rules of the interpreter's profile did not run cleanly (${result})")
endif()
file(GLOB counts ${PROFILE_DIR}/*.gcda)
if(NOT counts)
  message(FATAL_ERROR "The sample rules left no profile in ${PROFILE_DIR}")
endif()
file(TOUCH ${PROFILE_DIR}/profile.stamp)
