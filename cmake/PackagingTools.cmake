# Read by cpack before it packages. The DEB generator needs `file` to find the binaries and
# dpkg-shlibdeps to compute the libraries they depend on; without dpkg-shlibdeps it would still
# make a package, one that names none of them, so cpack stops here instead.
if(CPACK_GENERATOR STREQUAL "DEB")
    # A tool counts only where it can be run.
    cmake_policy(SET CMP0109 NEW)
    find_program(PELMAR_FILE_PROGRAM file)
    find_program(PELMAR_SHLIBDEPS_PROGRAM dpkg-shlibdeps)
    set(missing "")
    if(NOT PELMAR_FILE_PROGRAM)
        list(APPEND missing "file (package file)")
    endif()
    if(NOT PELMAR_SHLIBDEPS_PROGRAM)
        list(APPEND missing "dpkg-shlibdeps (package dpkg-dev)")
    endif()
    if(missing)
        list(JOIN missing ", " missing)
        message(FATAL_ERROR "The Debian package needs ${missing}: `./dev package` installs what it needs")
    endif()
endif()
