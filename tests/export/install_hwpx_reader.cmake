# Installs the independent HWPX reader used by the export tests into PREFIX with NPM.
# A failure (no registry, say) only warns: the tests then skip the cross-check.
execute_process(
  COMMAND "${NPM}" install --prefix "${PREFIX}" --no-audit --no-fund --no-save --loglevel=error kordoc@4.14.1
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(WARNING "The HWPX test reader (kordoc) could not be installed; its cross-check will be skipped.")
endif()
