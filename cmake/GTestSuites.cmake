# Run by ctest before it runs anything (a TEST_INCLUDE_FILES script): one ctest entry per GoogleTest
# suite of a program, for programs whose first case in a process pays for a cache the later ones share.
# Expects SB_SUITES_NAME, SB_SUITES_PROGRAM, SB_SUITES_DIR, SB_SUITES_TIMEOUT and SB_SUITES_COST.
if(NOT EXISTS "${SB_SUITES_PROGRAM}")
  # Not built yet: one entry that fails with the reason, rather than none.
  add_test("${SB_SUITES_NAME}_NOT_BUILT" "${SB_SUITES_PROGRAM}")
  return()
endif()
execute_process(COMMAND "${SB_SUITES_PROGRAM}" --gtest_list_tests WORKING_DIRECTORY "${SB_SUITES_DIR}"
                OUTPUT_VARIABLE listing ERROR_VARIABLE listing_errors RESULT_VARIABLE status TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${SB_SUITES_PROGRAM} --gtest_list_tests failed (${status}):\n${listing}${listing_errors}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
# A value-parameterised suite runs one process per parameter ("Suite.*/param"), so its values spread
# over the cores too; any other suite runs in one process ("Suite.*").
set(groups "")
foreach(line IN LISTS lines)
  # Suites start a line ("Suite." or "Prefix/Suite/0.  # TypeParam = ..."); their cases are indented.
  if(line MATCHES "^([^ #]+)\\.")
    set(suite "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  [^ /#]+/([^ #]+)")
    list(APPEND groups "${suite}.*/${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  [^ #]")
    list(APPEND groups "${suite}.*")
  endif()
endforeach()
list(REMOVE_DUPLICATES groups)
foreach(filter IN LISTS groups)
  string(REPLACE ".*" "" name "${filter}")
  add_test("${SB_SUITES_NAME}.${name}" "${SB_SUITES_PROGRAM}" --gtest_brief=1 "--gtest_filter=${filter}")
  set_tests_properties("${SB_SUITES_NAME}.${name}" PROPERTIES TIMEOUT "${SB_SUITES_TIMEOUT}"
                       COST "${SB_SUITES_COST}" WORKING_DIRECTORY "${SB_SUITES_DIR}")
endforeach()
