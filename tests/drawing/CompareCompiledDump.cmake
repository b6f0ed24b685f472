# Compiles INPUT with zo-dxf2cxf, prints the compiled drawing with zo-cxfdump
# and compares the text with EXPECTED.
#   cmake -DDXF2CXF=... -DCXFDUMP=... -DINPUT=... -DEXPECTED=... -DWORK=... -P CompareCompiledDump.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
get_filename_component(name ${INPUT} NAME_WE)
execute_process(COMMAND ${DXF2CXF} ${INPUT} ${WORK}/${name}.cxf RESULT_VARIABLE compiled ERROR_QUIET)
if(NOT compiled EQUAL 0)
  message(FATAL_ERROR "zo-dxf2cxf failed on ${INPUT}: ${compiled}")
endif()
execute_process(COMMAND ${CXFDUMP} ${WORK}/${name}.cxf OUTPUT_FILE ${WORK}/${name}.txt RESULT_VARIABLE dumped)
if(NOT dumped EQUAL 0)
  message(FATAL_ERROR "zo-cxfdump failed: ${dumped}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${name}.txt ${EXPECTED} RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "${WORK}/${name}.txt differs from ${EXPECTED}")
endif()
