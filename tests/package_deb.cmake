# Builds the Debian package, checks its declared dependencies, unpacks it into a folder
# with a Korean name and runs what it holds from there: the tool exports the HR pack and
# the window starts (offscreen) and keeps running.
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -P package_deb.cmake
find_program(DPKG_DEB dpkg-deb)
if(NOT DPKG_DEB)
  message("dpkg-deb not installed")
  return()
endif()
set(root "${BUILD_DIR}/package-test")
file(REMOVE_RECURSE "${root}")
file(MAKE_DIRECTORY "${root}")
execute_process(COMMAND cpack -G DEB -B "${root}/out" WORKING_DIRECTORY "${BUILD_DIR}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
file(GLOB debs "${root}/out/kelvo_*_amd64.deb")
if(NOT rc EQUAL 0 OR NOT debs)
  message(FATAL_ERROR "cpack failed (${rc}): ${log}")
endif()
list(GET debs 0 deb)

execute_process(COMMAND "${DPKG_DEB}" -f "${deb}" Depends OUTPUT_VARIABLE depends)
foreach(needed qt6-qpa-plugins libqt6widgets6 libgmp10 libicu72 libxml2 libzip4 zlib1g)
  if(NOT depends MATCHES "${needed}")
    message(FATAL_ERROR "the package does not declare ${needed}: ${depends}")
  endif()
endforeach()

set(tree "${root}/설치 폴더")
execute_process(COMMAND "${DPKG_DEB}" -x "${deb}" "${tree}" RESULT_VARIABLE rc)
foreach(f usr/bin/kelvo usr/bin/local_app usr/share/applications/kelvo.desktop
          "usr/share/kelvo/templates/04-01-06 근로계약서 및 서약서(취업규칙).hwpx"
          usr/share/kelvo/templates/근무상황부.xlsx usr/share/kelvo/assets/app-icon.ico)
  if(NOT EXISTS "${tree}/${f}")
    message(FATAL_ERROR "the package lacks ${f}")
  endif()
endforeach()

execute_process(COMMAND "${tree}/usr/bin/kelvo" export-hr
                        "${SOURCE_DIR}/examples/daily-substitute-3weeks.json" "${root}/인사서류"
                RESULT_VARIABLE rc OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
string(REGEX MATCHALL "\n" lines "${stdout}")
list(LENGTH lines count)
if(NOT rc EQUAL 0 OR NOT count EQUAL 6)
  message(FATAL_ERROR "export-hr from the package failed (${rc}): ${stdout}${stderr}")
endif()

# The window has no way to quit by itself: alive after three seconds counts as started.
execute_process(COMMAND "${CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=offscreen "${tree}/usr/bin/local_app"
                TIMEOUT 3 RESULT_VARIABLE rc OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
if(NOT rc MATCHES "timeout")
  message(FATAL_ERROR "the window from the package ended early (${rc}): ${stdout}${stderr}")
endif()
file(REMOVE_RECURSE "${root}")
