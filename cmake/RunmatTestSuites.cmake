# Run by ctest before the tests (see runmat_test in Runmat.cmake): lists a
# GoogleTest program's tests and writes one CTest entry per test suite, each
# running the program with --gtest_filter=Suite.*. The list is made again only
# when the program is newer than the file written from it.
#
# Expects: TARGET, EXE, EXECUTOR (a list), WORKING_DIR, PREFIX, LABELS,
# TIMEOUT, DISCOVERY_TIMEOUT, OUT (the file to write) and SETTINGS (the file
# that set these, so that a change there writes the list again).

if(EXISTS "${OUT}" AND "${OUT}" IS_NEWER_THAN "${EXE}" AND "${OUT}" IS_NEWER_THAN "${SETTINGS}"
   AND "${OUT}" IS_NEWER_THAN "${CMAKE_CURRENT_LIST_FILE}")
  return()
endif()

execute_process(
  COMMAND ${EXECUTOR} "${EXE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIR}"
  TIMEOUT ${DISCOVERY_TIMEOUT}
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  # An entry that fails with the reason, rather than a silently empty list.
  file(WRITE "${OUT}"
    "add_test([==[${PREFIX}${TARGET}_LISTING_FAILED]==] \"${CMAKE_COMMAND}\" -E echo [==[${EXE} --gtest_list_tests: ${result} ${errors}]==])\n"
    "set_tests_properties([==[${PREFIX}${TARGET}_LISTING_FAILED]==] PROPERTIES FAIL_REGULAR_EXPRESSION \".\")\n")
  return()
endif()

# A suite line starts in the first column and ends in "." (a typed or
# parameterised suite adds "  # TypeParam = ..."); its tests follow, indented.
set(content "")
set(command_args "")
foreach(arg IN LISTS EXECUTOR)
  string(APPEND command_args " [==[${arg}]==]")
endforeach()
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    if(suite MATCHES "^DISABLED_")
      continue()
    endif()
    set(name "${PREFIX}${suite}")
    string(APPEND content
      "add_test([==[${name}]==]${command_args} [==[${EXE}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIR}]==]"
      " LABELS [==[${LABELS}]==] TIMEOUT ${TIMEOUT})\n")
  endif()
endforeach()
file(WRITE "${OUT}" "${content}")
