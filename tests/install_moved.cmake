# Installs the build into a temporary prefix, moves the prefix elsewhere and runs the tool
# and the window from there: the program must find its templates and assets from its own
# path.
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -P install_moved.cmake
set(root "${BUILD_DIR}/install-moved-test")
file(REMOVE_RECURSE "${root}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${root}/first"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed: ${rc}")
endif()
file(RENAME "${root}/first" "${root}/moved 이동")
set(out "${root}/계약서.hwpx")
execute_process(COMMAND "${root}/moved 이동/bin/kelvo" export-contract
                        "${SOURCE_DIR}/examples/daily-substitute-3weeks.json" "${out}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
if(NOT rc EQUAL 0 OR NOT EXISTS "${out}")
  message(FATAL_ERROR "export from the moved tree failed (${rc}): ${stdout}${stderr}")
endif()
execute_process(COMMAND "${root}/moved 이동/bin/kelvo" export-hr
                        "${SOURCE_DIR}/examples/daily-substitute-3weeks.json" "${root}/인사서류"
                RESULT_VARIABLE rc OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
file(GLOB pack "${root}/인사서류/*")
list(LENGTH pack count)
if(NOT rc EQUAL 0 OR NOT count EQUAL 6)
  message(FATAL_ERROR "export-hr from the moved tree failed (${rc}, ${count} files): ${stdout}${stderr}")
endif()
# The window cannot quit by itself: still running after three seconds counts as started.
execute_process(COMMAND "${CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=offscreen "${root}/moved 이동/bin/local_app"
                TIMEOUT 3 RESULT_VARIABLE rc OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
if(NOT rc MATCHES "timeout")
  message(FATAL_ERROR "the window from the moved tree ended early (${rc}): ${stdout}${stderr}")
endif()
file(REMOVE_RECURSE "${root}")
