cmake_minimum_required(VERSION 3.16)
# The game in a window on a machine whose sound library finds no card: one line says so, the game
# plays silently, and the sound library's own messages stay out of the terminal.
# -DEXE=program -DDATA=scratch folder -DSRC=source folder -DPYTHON=interpreter
include(${CMAKE_CURRENT_LIST_DIR}/WindowTest.cmake)
zq_window_prepare()
if(ZQ_WINDOW_SKIPPED)
  return()
endif()
# An ALSA configuration that defines no device at all: opening "default" fails on any machine.
file(WRITE ${DATA}/alsa.conf "# no sound card here\n")

# Once the main menu is up (its music asked for), SIGTERM closes it as the window's close button would.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH=${DATA}/alsa.conf LSAN_OPTIONS=exitcode=0
          ${ON_DISPLAY} --term-when "^MenuScene::initUI" -- ${EXE} --data-dir ${DATA}/store --net down
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
message("${err}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the game ended with status ${status}")
endif()
zq_window_expect_no_leak_of_ours("${err}")
string(REPLACE ";" "," text "${err}${out}")  # a ";" would split the list of lines
string(REGEX MATCHALL "[^\n]*(audio|sound|ALSA)[^\n]*" lines "${text}")
list(LENGTH lines count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "${count} lines about sound, expected one:\n${lines}")
endif()
if(NOT lines MATCHES "no audio device .*playing silently")
  message(FATAL_ERROR "the line about sound does not say the game plays silently: ${lines}")
endif()
