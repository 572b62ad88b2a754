# The Windows resources of a program: icon, version information and application manifest,
# made from packaging/windows/program.{rc,manifest}.in with the project version.
#   kelvo_windows_resources(<target> <file description>)
include_guard(GLOBAL)

function(kelvo_windows_resources target description)
  set(KELVO_RC_NAME ${target})
  set(KELVO_RC_DESCRIPTION "${description}")
  # The name users see (window title, Start menu) and the maker of the navigation panel.
  set(KELVO_RC_PRODUCT "로아빈")
  set(KELVO_RC_COMPANY "하람온")
  string(REPLACE "." "," KELVO_RC_VERSION_COMMAS "${PROJECT_VERSION}")
  set(KELVO_RC_ICON "${PROJECT_SOURCE_DIR}/assets/app-icon.ico")
  set(dir "${PROJECT_BINARY_DIR}/generated/resources")
  set(KELVO_RC_MANIFEST "${dir}/${target}.manifest")
  configure_file("${PROJECT_SOURCE_DIR}/packaging/windows/program.manifest.in" "${KELVO_RC_MANIFEST}" @ONLY)
  configure_file("${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in" "${dir}/${target}.rc" @ONLY)
  target_sources(${target} PRIVATE "${dir}/${target}.rc")
  # windres does not report what a script reads: rebuild when the icon or the manifest changes.
  set_source_files_properties("${dir}/${target}.rc" PROPERTIES OBJECT_DEPENDS "${KELVO_RC_ICON};${KELVO_RC_MANIFEST}")
endfunction()
