cmake_minimum_required(VERSION 3.16)
# A script played in a window: real frames in real time (its waits take their
# seconds), the same commands and checks as headless, the exit status of the
# script; a failed check fails the run as it does headless. In a sanitizer
# build the leak check at the window's exit finds nothing of ours (the
# system's libraries keep a few bytes of their own, not counted).
# -DEXE=program -DSCRIPT=file -DDATA=scratch folder -DSRC=source folder -DPYTHON=interpreter
include(${CMAKE_CURRENT_LIST_DIR}/WindowTest.cmake)
zq_window_prepare()
if(ZQ_WINDOW_SKIPPED)
  return()
endif()

string(TIMESTAMP start "%s")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=dummy LSAN_OPTIONS=exitcode=0
          ${ON_DISPLAY} -- ${EXE} --data-dir ${DATA}/store --net down --script ${SCRIPT}
  RESULT_VARIABLE status
  ERROR_VARIABLE err)
string(TIMESTAMP end "%s")
message("${err}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the replay ended with status ${status}")
endif()
zq_window_expect_no_leak_of_ours("${err}")
math(EXPR took "${end} - ${start}")
if(took LESS 3)
  message(FATAL_ERROR "three seconds of waits took ${took} s: not real time")
endif()

# A failing check ends the window's replay with status 1, naming the line.
file(WRITE ${DATA}/failing.txt "wait 0.2\nexpect scene NoSuchScreen\n")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=dummy LSAN_OPTIONS=exitcode=0
          ${ON_DISPLAY} -- ${EXE} --data-dir ${DATA}/store --net down --script ${DATA}/failing.txt
  RESULT_VARIABLE status
  ERROR_VARIABLE err)
if(NOT status EQUAL 1 OR NOT err MATCHES "failing.txt:2: expected scene NoSuchScreen")
  message(FATAL_ERROR "a failed check in a window: status ${status}, errors:\n${err}")
endif()

# Coins the disk cannot take to the end: the window's game ends with status 4, its last line naming
# the store it could not save.
file(WRITE ${DATA}/unsaved.txt "wait 0.2\ndisk full\nnative push-points 5\nwait 0.2\n")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=dummy LSAN_OPTIONS=exitcode=0
          ${ON_DISPLAY} -- ${EXE} --data-dir ${DATA}/unsaved-store --net down --script ${DATA}/unsaved.txt
  RESULT_VARIABLE status
  ERROR_VARIABLE err)
string(STRIP "${err}" err)
string(REGEX MATCH "[^\n]*$" last "${err}")
if(NOT status EQUAL 4 OR NOT last MATCHES "^zivara-quiz: ending with changes that could not be saved, lost: .*UserDefault.xml")
  message(FATAL_ERROR "coins unsaved at the end in a window: status ${status}, last line \"${last}\":\n${err}")
endif()
