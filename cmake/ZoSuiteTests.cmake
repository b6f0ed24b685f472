# Run by ctest (a test include file written by zo_add_test): lists the tests
# of one GoogleTest binary and adds one ctest entry per suite, which runs the
# suite's tests in one process. A sanitizer test process spends most of a
# short test's time starting up, and a suite shares its fixture's set-up code
# anyway. Tests that must have a process of their own (matched by the
# ZO_ALONE regexes) get an entry each, named Suite.Test as gtest names them;
# the rest of their suite still runs together.
#
# Set by the include file: ZO_TARGET, ZO_EXECUTABLE, ZO_WORKING_DIR, ZO_LIST_FILE,
# ZO_TEST_LIST (the variable that receives the entries' names), ZO_ALONE,
# ZO_LABELS, ZO_ENVIRONMENT, ZO_LAUNCHER (the command each entry runs under, if any).

if(NOT EXISTS "${ZO_EXECUTABLE}")
  add_test("${ZO_TARGET}_NOT_BUILT" "${ZO_TARGET}_NOT_BUILT")
  return()
endif()
if(NOT EXISTS "${ZO_LIST_FILE}" OR NOT "${ZO_LIST_FILE}" IS_NEWER_THAN "${ZO_EXECUTABLE}")
  # Listing a sanitizer binary on a loaded 2-core machine takes well over a few seconds.
  execute_process(COMMAND "${ZO_EXECUTABLE}" --gtest_list_tests
                  WORKING_DIRECTORY "${ZO_WORKING_DIR}"
                  TIMEOUT 180
                  OUTPUT_VARIABLE listing
                  ERROR_VARIABLE listing_errors
                  RESULT_VARIABLE listing_result)
  if(NOT listing_result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${ZO_EXECUTABLE} failed (${listing_result}):\n${listing}\n${listing_errors}")
  endif()
  file(WRITE "${ZO_LIST_FILE}" "${listing}")
endif()
file(STRINGS "${ZO_LIST_FILE}" lines)

# gtest lists "Suite." lines, each followed by its "  Test" lines; a typed or
# value-parameterised name carries a "  # ..." comment after it. Disabled
# suites and tests are left out, as a filter never runs them.
set(suites)
set(suite)
foreach(line IN LISTS lines)
  string(REGEX REPLACE " +#.*" "" line "${line}")
  if(line MATCHES "^([^ ]+)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    if(suite MATCHES "^DISABLED_")
      set(suite)
    else()
      list(APPEND suites "${suite}")
      set("tests_of_${suite}")
    endif()
  elseif(suite AND line MATCHES "^  ([^ ]+)$")
    set(test "${CMAKE_MATCH_1}")
    if(NOT test MATCHES "^DISABLED_")
      list(APPEND "tests_of_${suite}" "${test}")
    endif()
  endif()
endforeach()

set(entries)
foreach(suite IN LISTS suites)
  set(alone)
  foreach(test IN LISTS "tests_of_${suite}")
    foreach(pattern IN LISTS ZO_ALONE)
      if("${suite}.${test}" MATCHES "${pattern}")
        list(APPEND alone "${suite}.${test}")
        break()
      endif()
    endforeach()
  endforeach()
  list(LENGTH alone alone_count)
  list(LENGTH "tests_of_${suite}" test_count)
  if(alone_count LESS test_count)
    set(filter "${suite}.*")
    if(alone)
      list(JOIN alone ":" excluded)
      string(APPEND filter "-${excluded}")
    endif()
    add_test("${suite}" ${ZO_LAUNCHER} "${ZO_EXECUTABLE}" "--gtest_filter=${filter}")
    list(APPEND entries "${suite}")
  endif()
  foreach(test IN LISTS alone)
    add_test("${test}" ${ZO_LAUNCHER} "${ZO_EXECUTABLE}" "--gtest_filter=${test}")
    # A single test that skips itself is reported as skipped; a suite's entry
    # passes, its skipped tests named in its output.
    set_tests_properties("${test}" PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
    list(APPEND entries "${test}")
  endforeach()
endforeach()

if(entries)
  set_tests_properties(${entries} PROPERTIES WORKING_DIRECTORY "${ZO_WORKING_DIR}"
                       LABELS "${ZO_LABELS}" ENVIRONMENT "${ZO_ENVIRONMENT}")
endif()
set("${ZO_TEST_LIST}" ${entries})
