cmake_minimum_required(VERSION 3.16)
# Runs one driver scenario in a fresh data folder and checks its exit status.
# -DEXE=program -DSCRIPT=file -DSRC=source folder -DDATA=data folder
# A header line "# restart: FILE" (relative to the scenario's folder) then
# starts the game again on the data folder as the scenario left it, with FILE
# as the script (its own header lines apply).
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})

set(script ${SCRIPT})
while(script)
  set(extra_args)
  set(expected_exit 0)
  set(expected_stderr "")
  set(restart "")
  file(STRINGS ${script} lines)
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[ \t]*#")
      break()
    endif()
    if(line MATCHES "^[ \t]*#[ \t]*args:[ \t]*(.*)$")
      string(REPLACE "@SRC@" "${SRC}" expanded "${CMAKE_MATCH_1}")
      separate_arguments(more UNIX_COMMAND "${expanded}")
      list(APPEND extra_args ${more})
    elseif(line MATCHES "^[ \t]*#[ \t]*exit:[ \t]*([0-9]+)")
      set(expected_exit ${CMAKE_MATCH_1})
    elseif(line MATCHES "^[ \t]*#[ \t]*stderr:[ \t]*(.*)$")
      set(expected_stderr "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^[ \t]*#[ \t]*restart:[ \t]*(.*[^ \t])[ \t]*$")
      get_filename_component(folder ${script} DIRECTORY)
      set(restart "${folder}/${CMAKE_MATCH_1}")
    endif()
  endforeach()

  execute_process(
    COMMAND ${EXE} --headless --data-dir ${DATA} --script ${script} ${extra_args}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
  message("${err}")
  if(NOT "${status}" STREQUAL "${expected_exit}")
    message(FATAL_ERROR "${script}: exit status ${status}, expected ${expected_exit}")
  endif()
  if(NOT expected_stderr STREQUAL "" AND NOT err MATCHES "${expected_stderr}")
    message(FATAL_ERROR "${script}: the errors do not match \"${expected_stderr}\"")
  endif()
  set(script ${restart})
endwhile()
