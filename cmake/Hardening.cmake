# Debian's hardening flags (dpkg-buildflags with hardening=+all): fortified
# libc calls, the strong stack protector, format-string errors, and a
# read-only relocation table bound at start-up. The package is built from the
# same tree as the tests, so what the tests run is what the package ships.
# Only the hardening flags are taken: the optimisation and debug flags stay the
# build type's, and the file-prefix map (which names the folder dpkg-buildflags
# ran in) is left out. The sanitizer build goes without (AddressSanitizer
# replaces the fortified calls' checks with its own), and so does a Debug
# build (_FORTIFY_SOURCE needs the optimiser).
option(MF_HARDENING "Build with Debian's hardening flags (dpkg-buildflags)" ON)
find_program(MF_DPKG_BUILDFLAGS dpkg-buildflags)
# Whether this build has them (the package test checks the program for them).
set(MF_HARDENED OFF)
if(MF_HARDENING AND NOT MF_SANITIZE AND MF_DPKG_BUILDFLAGS AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(MF_HARDENED ON)
  set(mf_hardening_compile)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${MF_DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(g|O.*|f(file|debug|macro)-prefix-map=.*)$")
    if(kind STREQUAL LDFLAGS)
      set(mf_hardening_link ${flags})
    else()
      list(APPEND mf_hardening_compile ${flags})
    endif()
  endforeach()
  add_compile_options(${mf_hardening_compile})
  add_link_options(${mf_hardening_link})
  message(STATUS "Hardening flags: ${mf_hardening_compile} ${mf_hardening_link}")
endif()
