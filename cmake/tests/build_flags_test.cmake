# The shipped build's flags: a packager's from the environment, each unset one the default hardening,
# and the format checks always. Run with cmake -P.
include(${CMAKE_CURRENT_LIST_DIR}/../build_flags.cmake)

function(expect what actual expected)
  if(NOT "${actual}" STREQUAL "${expected}")
    message(SEND_ERROR "${what}: got [${actual}], expected [${expected}]")
  endif()
endfunction()

foreach(var CPPFLAGS CFLAGS CXXFLAGS LDFLAGS)
  unset(ENV{${var}})
endforeach()
ninefold_build_flags(c cxx link)
expect("defaults, C" "${c}" "-D_FORTIFY_SOURCE=2;-g;-fstack-protector-strong;-Wformat;-Werror=format-security")
expect("defaults, C++" "${cxx}" "-D_FORTIFY_SOURCE=2;-g;-fstack-protector-strong;-Wformat;-Werror=format-security")
expect("defaults, link" "${link}" "-Wl,-z,relro;-Wl,-z,now")

# What dpkg-buildflags exports: every variable is taken as it stands, in place of the default.
set(ENV{CPPFLAGS} "-Wdate-time -D_FORTIFY_SOURCE=2")
set(ENV{CFLAGS} "-g -O2 -fstack-protector-strong")
set(ENV{CXXFLAGS} "-g -O2 -ffile-prefix-map=/build/ninefold=. -fstack-protector-strong")
set(ENV{LDFLAGS} "-Wl,-z,relro")
ninefold_build_flags(c cxx link)
expect("packager, C" "${c}" "-Wdate-time;-D_FORTIFY_SOURCE=2;-g;-O2;-fstack-protector-strong;-Wformat;-Werror=format-security")
expect("packager, C++" "${cxx}"
       "-Wdate-time;-D_FORTIFY_SOURCE=2;-g;-O2;-ffile-prefix-map=/build/ninefold=.;-fstack-protector-strong;-Wformat;-Werror=format-security")
expect("packager, link" "${link}" "-Wl,-z,relro")

# Only some set, one of them empty: the others and the empty one keep their defaults.
unset(ENV{CPPFLAGS})
unset(ENV{CFLAGS})
set(ENV{CXXFLAGS} "-O2 -fstack-clash-protection")
set(ENV{LDFLAGS} "")
ninefold_build_flags(c cxx link)
expect("partly set, C" "${c}" "-D_FORTIFY_SOURCE=2;-g;-fstack-protector-strong;-Wformat;-Werror=format-security")
expect("partly set, C++" "${cxx}" "-D_FORTIFY_SOURCE=2;-O2;-fstack-clash-protection;-Wformat;-Werror=format-security")
expect("partly set, link" "${link}" "-Wl,-z,relro;-Wl,-z,now")

# A quoted argument stays one flag.
set(ENV{CXXFLAGS} "-O2 \"-DNAME=two words\"")
ninefold_build_flags(c cxx link)
expect("quoted, C++" "${cxx}" "-D_FORTIFY_SOURCE=2;-O2;-DNAME=two words;-Wformat;-Werror=format-security")
