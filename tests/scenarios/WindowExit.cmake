cmake_minimum_required(VERSION 3.16)
# The game in a window, closed with SIGTERM as the window's close button would: it exits with
# status 0, and in a sanitizer build the leak check finds nothing of ours (the system's GL driver
# and message bus keep a few bytes of their own, which are not counted).
# -DEXE=program -DDATA=scratch folder -DSRC=source folder
find_program(XVFB_RUN xvfb-run)
find_program(TIMEOUT timeout)
if(NOT XVFB_RUN OR NOT TIMEOUT)
  message("skipped: xvfb-run or timeout is missing")
  return()
endif()
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA}/store)

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=dummy LSAN_OPTIONS=exitcode=0
          ${XVFB_RUN} -a -s "-screen 0 640x1136x24"
          ${TIMEOUT} --preserve-status -s TERM 5 ${EXE} --data-dir ${DATA}/store --net down
          --online-config ${SRC}/resources/online-params.json
          --region-endpoints http://127.0.0.1:9/echo,http://127.0.0.1:9/area?ip=
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the game ended with status ${status}:\n${err}")
endif()
# Stack frames appear only in sanitizer reports: one in our own sources is a leak of ours.
string(REGEX MATCH "#[0-9]+ 0x[0-9a-f]+ in [^\n]*${SRC}/(app|engine|game|platform|shell)/" ours "${err}")
if(ours)
  message(FATAL_ERROR "the leak check found memory of ours left at exit:\n${err}")
endif()
