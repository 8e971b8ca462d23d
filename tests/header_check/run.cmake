# Configures and builds the header check in parallel (ctest --build-and-test
# builds one file at a time): cmake -DSOURCE=... -DBINARY=... -DOPTIONS=... -P run.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} ${OPTIONS} RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "the header check did not configure")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} --clean-first --parallel 4 RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "an installed header does not compile on its own")
endif()
