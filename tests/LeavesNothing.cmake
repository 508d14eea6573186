cmake_minimum_required(VERSION 3.16)
# Runs a test program with a temporary folder of its own (TEST_TMPDIR and TMPDIR) and fails when
# anything is left in it afterwards: a test removes what it makes.
# -DPROGRAM=test program -DTMP=scratch folder (emptied first) [-DARGS=its arguments (a list)]
file(REMOVE_RECURSE ${TMP})
file(MAKE_DIRECTORY ${TMP})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env TEST_TMPDIR=${TMP}/ TMPDIR=${TMP} ${PROGRAM} ${ARGS}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} failed (status ${status}):\n${out}")
endif()
file(GLOB left LIST_DIRECTORIES true ${TMP}/*)
if(left)
  string(REPLACE ";" "\n  " left "${left}")
  message(FATAL_ERROR "the tests left these in the temporary folder:\n  ${left}")
endif()
