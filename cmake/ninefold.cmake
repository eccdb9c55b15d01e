# One helper per target kind, so each folder's build file stays short.
include(GNUInstallDirs)
install(PROGRAMS ${CMAKE_CURRENT_LIST_DIR}/../dist/ninefold-launch DESTINATION ${CMAKE_INSTALL_BINDIR})

set(NINEFOLD_WARNINGS -Wall -Wextra)

# ninefold_library(<name> SOURCES ... [DEPS ...])
function(ninefold_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
  target_compile_options(${name} PRIVATE ${NINEFOLD_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# ninefold_program(<name> SOURCES ... [DEPS ...])
# The program's folder holds main.cpp, the windows and a <name>_core library made by the caller.
function(ninefold_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${NINEFOLD_WARNINGS})
  # Only the shared libraries the program calls are loaded at its start (no chart library in a
  # program without a chart): each one costs start-up time.
  target_link_options(${name} PRIVATE -Wl,--as-needed)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  if(EXISTS ${PROJECT_SOURCE_DIR}/dist/${name})
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/dist/${name}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/ninefold/${name}
            PATTERN "*.desktop" EXCLUDE)
    if(EXISTS ${PROJECT_SOURCE_DIR}/dist/${name}/${name}.desktop)
      install(FILES ${PROJECT_SOURCE_DIR}/dist/${name}/${name}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    endif()
  endif()
endfunction()

# ninefold_test(<name> SOURCES ... [DEPS ...] [GUI])
# GUI tests run under Qt's offscreen platform, so no display is needed.
function(ninefold_test name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${NINEFOLD_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE forms_testmain)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  include(GoogleTest)
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}."
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8" TIMEOUT 120
    DISCOVERY_TIMEOUT 60
    DISCOVERY_MODE PRE_TEST)
endfunction()

# ninefold_bench(<name> SOURCES ... [DEPS ...])
function(ninefold_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# ninefold_fuzz(<name> SOURCES ... [DEPS ...]): a libFuzzer target, built with clang only.
function(ninefold_fuzz name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()
