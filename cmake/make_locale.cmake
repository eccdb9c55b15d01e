# cmake -DLOCALEDEF=<localedef> -DOUT=<folder> -P make_locale.cmake
# Compiles de_DE.UTF-8 into <folder>. localedef exits with 1 when it only warned; the locale is
# then written all the same (--force), so only a missing result is a failure.
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${LOCALEDEF} --force -i de_DE -f UTF-8 ${OUT}/de_DE.UTF-8
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT EXISTS ${OUT}/de_DE.UTF-8/LC_NUMERIC)
  message(FATAL_ERROR "localedef could not compile de_DE.UTF-8 (${result}): ${err}\n"
                      "Install the package 'locales', which holds the locale sources.")
endif()
