# Installs ninefold-launch with the program list written in, since no dist/programs lies beside the
# installed copy. Set by the caller: NINEFOLD_LAUNCHER_SOURCE, NINEFOLD_LAUNCHER_STAGED,
# NINEFOLD_LAUNCHER_PROGRAMS (a list), NINEFOLD_LAUNCHER_BINDIR (relative to the prefix, or absolute).
if(IS_ABSOLUTE "${NINEFOLD_LAUNCHER_BINDIR}")
  set(bindir "${NINEFOLD_LAUNCHER_BINDIR}")
else()
  set(bindir "${CMAKE_INSTALL_PREFIX}/${NINEFOLD_LAUNCHER_BINDIR}")
endif()
file(READ "${NINEFOLD_LAUNCHER_SOURCE}" launcher)
set(reading "\nprograms=$(paste -sd ' ' \"$here/programs\")\n")
string(FIND "${launcher}" "${reading}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${NINEFOLD_LAUNCHER_SOURCE} does not read its program list as this script expects")
endif()
list(JOIN NINEFOLD_LAUNCHER_PROGRAMS " " programs)
string(REPLACE "${reading}" "\nprograms=\"${programs}\"\n" launcher "${launcher}")
file(WRITE "${NINEFOLD_LAUNCHER_STAGED}" "${launcher}")
file(INSTALL DESTINATION "${bindir}" TYPE PROGRAM
     PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE
     FILES "${NINEFOLD_LAUNCHER_STAGED}")
