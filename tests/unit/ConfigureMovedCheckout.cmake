cmake_minimum_required(VERSION 3.16)
# scripts/configure on a build folder whose cache was made for another checkout (moved or copied
# after a build) starts it afresh instead of failing; a folder made for this checkout is kept.
# -DSRC=source folder -DDATA=scratch folder
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA}/build)
file(WRITE ${DATA}/build/CMakeCache.txt
  "CMAKE_HOME_DIRECTORY:INTERNAL=${DATA}/old-place\nCMAKE_CACHEFILE_DIR:INTERNAL=${DATA}/old-place/build\n")
file(WRITE ${DATA}/build/left-by-the-old-build "")

foreach(round moved again)
  execute_process(
    COMMAND ${SRC}/scripts/configure ${DATA}/build -DZQ_TESTS=OFF -DZQ_BENCHMARKS=OFF
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("${round}: ${out}${err}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${round}: scripts/configure failed with status ${status}")
  endif()
  file(STRINGS ${DATA}/build/CMakeCache.txt home REGEX "^CMAKE_HOME_DIRECTORY:INTERNAL=")
  get_filename_component(src_real ${SRC} REALPATH)
  if(NOT home STREQUAL "CMAKE_HOME_DIRECTORY:INTERNAL=${src_real}")
    message(FATAL_ERROR "${round}: the cache names ${home}, not ${src_real}")
  endif()
  if(round STREQUAL "moved")
    if(EXISTS ${DATA}/build/left-by-the-old-build)
      message(FATAL_ERROR "the folder of the old place was not started afresh")
    endif()
    file(WRITE ${DATA}/build/left-by-this-build "")
  elseif(NOT EXISTS ${DATA}/build/left-by-this-build)
    message(FATAL_ERROR "a folder configured for this checkout was started afresh")
  endif()
endforeach()
