# One helper per target kind, so each folder's build file stays short.
include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The nine programs, in the suite's order: dist/programs, one a line, which `ninefold` and the
# launcher read too (the installed launcher has the list written in at install time).
set(NINEFOLD_PROGRAMS_FILE ${CMAKE_CURRENT_LIST_DIR}/../dist/programs)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${NINEFOLD_PROGRAMS_FILE})
file(STRINGS ${NINEFOLD_PROGRAMS_FILE} NINEFOLD_PROGRAMS)
install(CODE "set(NINEFOLD_LAUNCHER_SOURCE [[${CMAKE_CURRENT_LIST_DIR}/../dist/ninefold-launch]])
  set(NINEFOLD_LAUNCHER_STAGED [[${CMAKE_BINARY_DIR}/launcher/ninefold-launch]])
  set(NINEFOLD_LAUNCHER_PROGRAMS [[${NINEFOLD_PROGRAMS}]])
  set(NINEFOLD_LAUNCHER_BINDIR [[${CMAKE_INSTALL_BINDIR}]])")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/install_launcher.cmake)

set(NINEFOLD_WARNINGS -Wall -Wextra)
if(NINEFOLD_SHIPPED_FLAGS)
  include(${CMAKE_CURRENT_LIST_DIR}/build_flags.cmake)
  ninefold_apply_build_flags()
endif()

# The icons' PNG sizes, rendered from the SVGs at build time: menus of several desktops look for PNGs,
# and the icon theme wants at least 48 x 48.
set(NINEFOLD_ICON_SIZES 16 22 24 32 48 64 128 256)
find_program(NINEFOLD_RSVG_CONVERT rsvg-convert)
if(NOT NINEFOLD_RSVG_CONVERT)
  message(STATUS "rsvg-convert not found (package librsvg2-bin): the icons are installed as SVGs only")
endif()
if(NINEFOLD_WERROR)
  list(APPEND NINEFOLD_WARNINGS -Werror)
endif()

# ninefold_library(<name> [MOC] SOURCES ... [DEPS ...])
# MOC: the library has classes with Q_OBJECT, so Qt's moc runs over it; the cores are plain C++ and
# never need it.
function(ninefold_library name)
  cmake_parse_arguments(ARG "MOC" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  if(ARG_MOC)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
  target_compile_options(${name} PRIVATE ${NINEFOLD_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# ninefold_window(<name> [MOC] SOURCES ... [DEPS ...]): a library of windows (Qt), as ninefold_library;
# without NINEFOLD_GUI it is not made, nor is anything made by ninefold_program or a GUI test.
function(ninefold_window name)
  if(NINEFOLD_GUI)
    ninefold_library(${name} ${ARGN})
  endif()
endfunction()

# ninefold_program(<name> SOURCES ... [DEPS ...])
# The program's folder holds main.cpp, the windows (<name>_window) and a <name>_core library made by
# the caller. Without NINEFOLD_GUI there is no program, only its core and the core's tests.
function(ninefold_program name)
  if(NOT NINEFOLD_GUI)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${NINEFOLD_WARNINGS})
  # Only the shared libraries the program calls are loaded at its start (no chart library in a
  # program without a chart): each one costs start-up time.
  target_link_options(${name} PRIVATE -Wl,--as-needed)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  ninefold_install_program(${name})
endfunction()

# The program, its shipped defaults, its desktop entry and its icon. The entry's Exec names the
# launcher by its installed path (fixed at install time, so a staged or relocated install is right),
# so the menu starts the program even when the launcher's folder is not on PATH.
function(ninefold_install_program name)
  set(dist ${PROJECT_SOURCE_DIR}/dist/${name})
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The installed program drops the compiler's notes, as Debian's packages do; its debug information
  # stays for the package's split into the stripped program and the debug-symbols package.
  if(CMAKE_OBJCOPY)
    set(installed "\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${name}")
    if(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}")
      set(installed "${CMAKE_INSTALL_BINDIR}/${name}")
    endif()
    install(CODE "execute_process(COMMAND [[${CMAKE_OBJCOPY}]] --remove-section=.comment --remove-section=.note
                      \"\$ENV{DESTDIR}${installed}\" COMMAND_ERROR_IS_FATAL ANY)")
  endif()
  # The defaults folder is made only when there are defaults (an empty one would be left to package).
  file(GLOB_RECURSE defaults CONFIGURE_DEPENDS LIST_DIRECTORIES false ${dist}/*)
  list(FILTER defaults EXCLUDE REGEX "\\.desktop$")
  if(defaults)
    install(DIRECTORY ${dist}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/ninefold/${name}
            PATTERN "*.desktop" EXCLUDE)
  endif()
  # The folders that start empty (dist/package/folders), which git does not keep.
  set(folders_list ${PROJECT_SOURCE_DIR}/dist/package/folders)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${folders_list})
  file(STRINGS ${folders_list} folders REGEX "^${name}/")
  foreach(folder IN LISTS folders)
    install(DIRECTORY DESTINATION ${CMAKE_INSTALL_DATADIR}/ninefold/${folder})
  endforeach()
  set(svg ${PROJECT_SOURCE_DIR}/dist/icons/${name}.svg)
  if(NOT EXISTS ${dist}/${name}.desktop OR NOT EXISTS ${svg})
    message(FATAL_ERROR "${name} lacks its desktop entry (dist/${name}/${name}.desktop) or its icon (dist/icons/${name}.svg)")
  endif()
  install(CODE "set(NINEFOLD_ENTRY_SOURCE [[${dist}/${name}.desktop]])
    set(NINEFOLD_ENTRY_STAGED [[${CMAKE_CURRENT_BINARY_DIR}/entry/${name}.desktop]])
    set(NINEFOLD_ENTRY_BINDIR [[${CMAKE_INSTALL_BINDIR}]])
    set(NINEFOLD_ENTRY_DESTINATION [[${CMAKE_INSTALL_DATADIR}/applications]])")
  install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/install_entry.cmake)
  install(FILES ${svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  if(NINEFOLD_RSVG_CONVERT)
    set(pngs "")
    foreach(size IN LISTS NINEFOLD_ICON_SIZES)
      set(png ${PROJECT_BINARY_DIR}/icons/${size}x${size}/${name}.png)
      add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/${size}x${size}
        COMMAND ${NINEFOLD_RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${svg}
        DEPENDS ${svg} VERBATIM)
      list(APPEND pngs ${png})
      install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    add_custom_target(${name}_icons ALL DEPENDS ${pngs})
  endif()
  set_property(GLOBAL APPEND PROPERTY NINEFOLD_INSTALLED_PROGRAMS ${name})
endfunction()

# A German locale (decimal comma) compiled into the build folder, since a machine may have only C:
# the tests load it through LOCPATH, and the window tests run once more under it.
set(NINEFOLD_LOCALE_DIR ${CMAKE_BINARY_DIR}/locale)
find_program(NINEFOLD_LOCALEDEF localedef)
if(BUILD_TESTING AND NINEFOLD_LOCALEDEF)
  add_custom_command(
    OUTPUT ${NINEFOLD_LOCALE_DIR}/de_DE.UTF-8/LC_NUMERIC
    COMMAND ${CMAKE_COMMAND} -DLOCALEDEF=${NINEFOLD_LOCALEDEF} -DOUT=${NINEFOLD_LOCALE_DIR}
            -P ${CMAKE_CURRENT_LIST_DIR}/make_locale.cmake
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make_locale.cmake
    COMMENT "Compiling the de_DE.UTF-8 locale for the tests")
  add_custom_target(ninefold_locale ALL DEPENDS ${NINEFOLD_LOCALE_DIR}/de_DE.UTF-8/LC_NUMERIC)
elseif(BUILD_TESTING AND NOT NINEFOLD_LOCALEDEF)
  message(WARNING "localedef not found (package libc-bin, locale sources in package locales): "
                  "the tests under a German locale are left out")
endif()

# The tests' runtime folder: Qt wants XDG_RUNTIME_DIR, owned by the user and closed to others, and warns
# in every test's log without it.
set(NINEFOLD_RUNTIME_DIR ${CMAKE_BINARY_DIR}/runtime)
if(BUILD_TESTING)
  file(MAKE_DIRECTORY ${NINEFOLD_RUNTIME_DIR})
  file(CHMOD ${NINEFOLD_RUNTIME_DIR} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endif()

# ninefold_test(<name> SOURCES ... [DEPS ...] [DEFINITIONS ...] [OPTIONS ...] [GUI])
# GUI tests run under Qt's offscreen platform, so no display is needed. Every test runs under the
# C.UTF-8 locale; GUI tests run a second time (prefix <name>.de_DE.) under de_DE.UTF-8, as the
# users' desktops have it, so that no number depends on the C library's locale. Every test links the
# shared file helpers (ninefold_test_files: "testing/files.h"). DEFINITIONS and OPTIONS are the
# test's own compile definitions and options, so a folder needs no settings of its own for it.
# Nothing is made without BUILD_TESTING, nor a GUI test without NINEFOLD_GUI.
function(ninefold_test name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;DEPS;DEFINITIONS;OPTIONS" ${ARGN})
  if(NOT BUILD_TESTING OR (ARG_GUI AND NOT NINEFOLD_GUI))
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${NINEFOLD_WARNINGS} ${ARG_OPTIONS})
  target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} ninefold_test_files GTest::gtest GTest::gmock)
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE forms_testmain)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  if(TARGET ninefold_locale)
    add_dependencies(${name} ninefold_locale)
  endif()
  include(GoogleTest)
  set(common_env "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${NINEFOLD_RUNTIME_DIR};LOCPATH=${NINEFOLD_LOCALE_DIR}")
  set(c_env "${common_env};LC_ALL=C.UTF-8")
  set(de_env "${common_env};LANG=de_DE.UTF-8;LC_ALL=de_DE.UTF-8")
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}."
    TEST_LIST ${name}_c_tests
    PROPERTIES TIMEOUT 120
    DISCOVERY_TIMEOUT 60
    DISCOVERY_MODE PRE_TEST)
  set(runs "c")
  if(ARG_GUI AND TARGET ninefold_locale)
    gtest_discover_tests(${name}
      TEST_PREFIX "${name}.de_DE."
      TEST_LIST ${name}_de_tests
      PROPERTIES TIMEOUT 120
      DISCOVERY_TIMEOUT 60
      DISCOVERY_MODE PRE_TEST)
    list(APPEND runs "de")
  endif()
  # The environment is set once the tests are discovered: CMake 3.25's gtest_discover_tests writes a
  # list given in PROPERTIES as separate arguments, so only the first variable would be set.
  set(env_script "")
  foreach(run IN LISTS runs)
    string(APPEND env_script "foreach(t IN LISTS ${name}_${run}_tests)\n"
                             "  set_tests_properties(\"\${t}\" PROPERTIES ENVIRONMENT \"${${run}_env}\")\n"
                             "endforeach()\n")
  endforeach()
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake "${env_script}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
endfunction()

# ninefold_bench(<name> SOURCES ... [DEPS ...])
function(ninefold_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${NINEFOLD_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} ninefold_test_files benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# ninefold_fuzz(<name> SOURCES ... [DEPS ...]): a libFuzzer target, built with clang only.
function(ninefold_fuzz name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  # Undefined behaviour ends the run like a crash, so the smoke cannot pass over a report.
  target_compile_options(${name} PRIVATE ${NINEFOLD_WARNINGS} -fsanitize=fuzzer,address,undefined
                         -fno-sanitize-recover=undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()
