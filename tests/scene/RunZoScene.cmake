# Runs zo-scene over a fresh copy of body.dxf: the drawing as drawn, then
# turned a quarter about Z and moved to (1000, 2000), then a missing one.
# Compares the output with body.scene.txt, whose figures were worked out by
# hand from the drawing.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${SOURCE}/body.dxf DESTINATION ${WORK})
execute_process(COMMAND ${ZO_SCENE} ${WORK} body
                        --matrix 0 1 0 0  -1 0 0 0  0 0 1 0  1000 2000 0 1 body nope
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 1)
  message(FATAL_ERROR "zo-scene ended with ${result}, expected 1 for the missing drawing:\n${errors}")
endif()
file(READ ${SOURCE}/body.scene.txt expected)
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "zo-scene printed:\n${output}\nexpected:\n${expected}")
endif()
if(NOT EXISTS ${WORK}/body.cxf)
  message(FATAL_ERROR "body.cxf was not compiled")
endif()
execute_process(COMMAND ${ZO_SCENE} ${WORK} RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
if(NOT result EQUAL 2)
  message(FATAL_ERROR "zo-scene without a drawing ended with ${result}, expected 2")
endif()
