# Runs zo-render over a fresh copy of cube.dxf: in wire-frame mode, then in
# hidden-line mode with a missing drawing named too (the picture is still
# written, the exit code is 1). Checks the line printed and that PNG pictures
# were written; a wrong command line ends with 2.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${SOURCE}/cube.dxf DESTINATION ${WORK})
foreach(run "wire;0;cube" "hidden;1;cube;nope")
  list(POP_FRONT run mode code)
  execute_process(COMMAND ${ZO_RENDER} ${WORK} ${run} --preset 3 --mode ${mode} --size 160x120 ${WORK}/${mode}.png
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL code)
    message(FATAL_ERROR "zo-render --mode ${mode} ended with ${result}, expected ${code}:\n${errors}")
  endif()
  if(NOT output STREQUAL "rendered 160x120 preset=3 mode=${mode} drawings=1 elements=21\n")
    message(FATAL_ERROR "zo-render --mode ${mode} printed:\n${output}")
  endif()
  file(READ ${WORK}/${mode}.png magic LIMIT 8 HEX)
  if(NOT magic STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "${mode}.png is not a PNG picture: ${magic}")
  endif()
endforeach()
execute_process(COMMAND ${ZO_RENDER} ${WORK} cube --mode solid ${WORK}/x.png RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
if(NOT result EQUAL 2)
  message(FATAL_ERROR "zo-render with an unknown mode ended with ${result}, expected 2")
endif()
