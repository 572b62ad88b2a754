# Installs the build into a temporary prefix, moves the prefix elsewhere and runs the tool
# from there: the program must find its templates from its own path.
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
file(REMOVE_RECURSE "${root}")
