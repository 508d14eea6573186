cmake_minimum_required(VERSION 3.16)
# A Python test of the game in a window, run on an Xvfb display of its own, with the program, the
# source folder and a scratch folder; any further arguments come in ARGS (a list).
# -DPYTHON=interpreter -DTEST=script -DEXE=program -DDATA=scratch folder -DSRC=source folder [-DARGS=...]
include(${CMAKE_CURRENT_LIST_DIR}/WindowTest.cmake)
zq_window_prepare()
if(ZQ_WINDOW_SKIPPED)
  return()
endif()

execute_process(
  COMMAND ${ON_DISPLAY} -- ${PYTHON} ${TEST} --exe ${EXE} --src ${SRC} --data ${DATA} ${ARGS}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TEST} failed (status ${status})")
endif()
