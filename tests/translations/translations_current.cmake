# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DSETTINGS=<lupdate_check.cmake> -DWORK=<folder> -P translations_current.cmake
include(${SETTINGS})
set(copy ${WORK}/tidemark_en.ts)
file(COPY_FILE ${ts_file} ${copy})
execute_process(COMMAND ${lupdate} @${sources} ${options} -ts ${copy}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lupdate failed (${status}):\n${output}")
endif()
file(READ ${ts_file} committed)
file(READ ${copy} extracted)
if(NOT committed STREQUAL extracted)
  execute_process(COMMAND diff -u ${ts_file} ${copy})
  message(FATAL_ERROR "${ts_file} is not what lupdate makes of the sources (above: + is missing, - no longer "
                      "in the sources). Update it with\n"
                      "  cmake --build --preset default --target update_translations\n"
                      "and give new keys their English text.")
endif()
