cmake_minimum_required(VERSION 3.16)
# The game in a window, asleep on the main menu, quits at once when asked: the window manager's
# close request, SIGTERM, SIGINT and SIGHUP (window_quit.py, one game each, side by side).
# -DEXE=program -DDATA=scratch folder -DSRC=source folder -DSEND_CLOSE=helper -DPYTHON=interpreter
include(${CMAKE_CURRENT_LIST_DIR}/WindowTest.cmake)
zq_window_prepare()
if(ZQ_WINDOW_SKIPPED)
  return()
endif()

execute_process(
  COMMAND ${ON_DISPLAY} -- ${PYTHON} ${CMAKE_CURRENT_LIST_DIR}/window_quit.py --exe ${EXE} --src ${SRC} --data ${DATA}
          --send-close ${SEND_CLOSE}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "a window did not quit as asked (status ${status})")
endif()
