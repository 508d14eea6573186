# What the tests of the game in a real window (under xvfb-run) share; included by Window*.cmake.

# Skips the test (the caller returns) when a program it needs is missing; empties the scratch
# folder and makes the store folder in it. Sets ZQ_WINDOW_SKIPPED.
macro(zq_window_prepare)
  set(ZQ_WINDOW_SKIPPED FALSE)
  find_program(XVFB_RUN xvfb-run)
  find_program(TIMEOUT timeout)
  if(NOT XVFB_RUN OR NOT TIMEOUT)
    message("skipped: xvfb-run or timeout is missing")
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
