# SPDX-License-Identifier: GPL-3.0-or-later
# Debian's build flags (dpkg-buildflags, every hardening feature on): the
# fortified libc calls, the stack protector and a read-only GOT bound at
# load time (relro, now), as Debian builds its own packages (PIE is the
# compiler's default there). On in the default preset, which the package is
# built from; off in the asan preset, since _FORTIFY_SOURCE needs an
# optimised build.
option(TIDEMARK_DEBIAN_BUILDFLAGS "Compile and link with dpkg-buildflags' flags, all hardening on" OFF)
if(NOT TIDEMARK_DEBIAN_BUILDFLAGS)
  return()
endif()

find_program(TIDEMARK_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
function(tidemark_buildflags name out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${TIDEMARK_DPKG_BUILDFLAGS} --get ${name}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(${out} "${flags}" PARENT_SCOPE)
endfunction()

tidemark_buildflags(CPPFLAGS cppflags)
tidemark_buildflags(CXXFLAGS cxxflags)
tidemark_buildflags(LDFLAGS ldflags)
# Before the build type's own flags, so a Release build's -O3 still wins
# over Debian's -O2.
string(PREPEND CMAKE_CXX_FLAGS "${cppflags} ${cxxflags} ")
foreach(kind EXE SHARED MODULE)
  string(PREPEND CMAKE_${kind}_LINKER_FLAGS "${ldflags} ")
endforeach()
