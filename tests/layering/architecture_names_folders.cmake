# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when docs/ARCHITECTURE.md does not name a folder of src/ (as
# "platform/fs", "src/clean", "ui/screens/home"), so a new folder is described
# where the next engineer looks first.
file(READ "${SOURCE_DIR}/docs/ARCHITECTURE.md" text)
file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${SOURCE_DIR}/src" "${SOURCE_DIR}/src/*")
set(missing "")
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY "${SOURCE_DIR}/src/${entry}")
    # A top folder by its full name; a deeper one as the comments name it.
    set(name "${entry}")
    if(NOT entry MATCHES "/")
      set(name "src/${entry}")
    endif()
    string(FIND "${text}" "${name}" at)
    if(at EQUAL -1)
      list(APPEND missing "${entry}")
    endif()
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "docs/ARCHITECTURE.md does not name: ${missing}")
endif()
