# What the tests of the game in a real window share; included by Window*.cmake (which take
# -DPYTHON=interpreter). Each runs on an Xvfb display of its own, started by tools/on_display.py
# (ON_DISPLAY), which ends with the status of the command it ran.

# Skips the test (the caller returns) when a program it needs is missing; empties the scratch
# folder and makes the store folder in it. Sets ZQ_WINDOW_SKIPPED and ON_DISPLAY.
macro(zq_window_prepare)
  set(ZQ_WINDOW_SKIPPED FALSE)
  find_program(XVFB Xvfb)
  set(ON_DISPLAY ${PYTHON} ${CMAKE_CURRENT_LIST_DIR}/tools/on_display.py)
  if(NOT XVFB OR NOT PYTHON)
    message("skipped: Xvfb or python is missing")
    set(ZQ_WINDOW_SKIPPED TRUE)
  else()
    file(REMOVE_RECURSE ${DATA})
    file(MAKE_DIRECTORY ${DATA}/store)
  endif()
endmacro()

# Stack frames appear only in sanitizer reports: one in our own sources is a leak of ours. The
# system's GL driver and message bus keep a few bytes of their own, which are not counted.
function(zq_window_expect_no_leak_of_ours err)
  string(REGEX MATCH "#[0-9]+ 0x[0-9a-f]+ in [^\n]*${SRC}/(app|engine|game|platform|shell)/" ours "${err}")
  if(ours)
    message(FATAL_ERROR "the leak check found memory of ours left at exit:\n${err}")
  endif()
endfunction()
