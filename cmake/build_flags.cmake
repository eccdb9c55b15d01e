# The compiler and linker flags of a build that is shipped (the app preset). A packager's own flags,
# such as those `dpkg-buildflags` exports, are taken from CFLAGS, CXXFLAGS, CPPFLAGS and LDFLAGS where
# the environment sets them (not empty); each one that is not set keeps Debian's usual hardening below.
# The defaults build with debug information (-g), which the package splits off into its debug-symbols
# package. The format checks are always added. The flags come after the build type's own (-O3
# -DNDEBUG), so a packager's -O2 wins.
set(NINEFOLD_DEFAULT_CPPFLAGS "-D_FORTIFY_SOURCE=2")
set(NINEFOLD_DEFAULT_CFLAGS "-g -fstack-protector-strong")
set(NINEFOLD_DEFAULT_CXXFLAGS "-g -fstack-protector-strong")
set(NINEFOLD_DEFAULT_LDFLAGS "-Wl,-z,relro -Wl,-z,now")
set(NINEFOLD_FORMAT_CHECKS -Wformat -Werror=format-security)

# ninefold_build_flags(<c> <cxx> <link>): sets the three lists of flags in the caller.
function(ninefold_build_flags c_out cxx_out link_out)
  foreach(var CPPFLAGS CFLAGS CXXFLAGS LDFLAGS)
    if(NOT "$ENV{${var}}" STREQUAL "")
      set(flags "$ENV{${var}}")
    else()
      set(flags "${NINEFOLD_DEFAULT_${var}}")
    endif()
    separate_arguments(${var} UNIX_COMMAND "${flags}")
  endforeach()
  set(${c_out} ${CPPFLAGS} ${CFLAGS} ${NINEFOLD_FORMAT_CHECKS} PARENT_SCOPE)
  set(${cxx_out} ${CPPFLAGS} ${CXXFLAGS} ${NINEFOLD_FORMAT_CHECKS} PARENT_SCOPE)
  set(${link_out} ${LDFLAGS} PARENT_SCOPE)
endfunction()

# Applies them to every target defined after this, in this folder and below. The source tree's path
# is written as "." in the debug information and the file names the code holds, so the programs' bytes
# (their build IDs too) do not depend on where the tree was built.
function(ninefold_apply_build_flags)
  ninefold_build_flags(c cxx link)
  list(APPEND c -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.)
  list(APPEND cxx -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.)
  list(TRANSFORM c REPLACE "(.+)" "$<$<COMPILE_LANGUAGE:C>:\\1>")
  list(TRANSFORM cxx REPLACE "(.+)" "$<$<COMPILE_LANGUAGE:CXX>:\\1>")
  add_compile_options(${c} ${cxx})
  add_link_options(${link})
endfunction()
