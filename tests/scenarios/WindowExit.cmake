cmake_minimum_required(VERSION 3.16)
# The game in a window, closed with SIGTERM as the window's close button would: it exits with
# status 0, and in a sanitizer build the leak check finds nothing of ours (the system's GL driver
# and message bus keep a few bytes of their own, which are not counted).
# -DEXE=program -DDATA=scratch folder -DSRC=source folder -DPYTHON=interpreter
include(${CMAKE_CURRENT_LIST_DIR}/WindowTest.cmake)
zq_window_prepare()
if(ZQ_WINDOW_SKIPPED)
  return()
endif()

# SIGTERM once the main menu is up.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=dummy LSAN_OPTIONS=exitcode=0
          ${ON_DISPLAY} --term-when "^MenuScene::initUI" --
          ${EXE} --data-dir ${DATA}/store --net down
          --online-config ${SRC}/resources/online-params.json
          --region-endpoints http://127.0.0.1:9/echo,http://127.0.0.1:9/area?ip=
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the game ended with status ${status}:\n${err}")
endif()
zq_window_expect_no_leak_of_ours("${err}")
