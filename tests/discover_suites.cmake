# Run after every build of the test binary: lists its tests and writes one
# CTest entry per test suite, so that a suite's cases share one process (the
# platform, the fonts, the generated folder and the leak check at exit are
# paid once per suite instead of once per case).  GoogleTest still reports
# every case by name in the entry's output.
#
# Inputs (-D): TEST_EXECUTABLE, CTEST_FILE, EXCLUDE (suites with entries of
# their own, separated by commas), ENVIRONMENT (variables separated by "|"),
# FIXTURES, TIMEOUT.
execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${result}):\n${errors}")
endif()

string(REPLACE "," ";" excluded "${EXCLUDE}")
string(REPLACE "|" ";" environment "${ENVIRONMENT}")
string(REPLACE "\n" ";" lines "${listing}")

set(content "# Generated from ${TEST_EXECUTABLE} --gtest_list_tests; do not edit.\n")
set(count 0)
foreach(line IN LISTS lines)
  # A suite's line starts in the first column and ends its name with a dot;
  # a typed suite's line may carry a "# TypeParam" comment after it.
  if(NOT line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    continue()
  endif()
  set(suite "${CMAKE_MATCH_1}")
  list(FIND excluded "${suite}" skip)
  if(NOT skip EQUAL -1)
    continue()
  endif()
  string(APPEND content
    "add_test([==[${suite}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${suite}]==] PROPERTIES ENVIRONMENT [==[${environment}]==]"
    " FIXTURES_REQUIRED [==[${FIXTURES}]==] TIMEOUT ${TIMEOUT})\n")
  math(EXPR count "${count} + 1")
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} lists no test suite")
endif()

# Written only when it changes, so that an unchanged list costs CTest nothing.
if(EXISTS "${CTEST_FILE}")
  file(READ "${CTEST_FILE}" previous)
  if(previous STREQUAL content)
    return()
  endif()
endif()
file(WRITE "${CTEST_FILE}" "${content}")
