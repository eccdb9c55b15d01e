# Installs one desktop entry with its Exec pointing at the installed launcher.
# Set by the caller: NINEFOLD_ENTRY_SOURCE, NINEFOLD_ENTRY_STAGED, NINEFOLD_ENTRY_BINDIR,
# NINEFOLD_ENTRY_DESTINATION (the last two relative to the prefix, or absolute).
foreach(dir BINDIR DESTINATION)
  if(IS_ABSOLUTE "${NINEFOLD_ENTRY_${dir}}")
    set(full_${dir} "${NINEFOLD_ENTRY_${dir}}")
  else()
    set(full_${dir} "${CMAKE_INSTALL_PREFIX}/${NINEFOLD_ENTRY_${dir}}")
  endif()
endforeach()
# A path with spaces or other reserved characters is quoted as desktop entries want: inside double
# quotes " ` $ \ take a backslash, the file's own escaping doubles every backslash, % becomes %%.
set(launcher "${full_BINDIR}/ninefold-launch")
if(NOT launcher MATCHES "^[A-Za-z0-9_./+-]+$")
  string(REGEX REPLACE "([\"`$\\])" "\\\\\\1" launcher "${launcher}")
  string(REPLACE "\\" "\\\\" launcher "${launcher}")
  string(REPLACE "%" "%%" launcher "${launcher}")
  set(launcher "\"${launcher}\"")
endif()
file(READ "${NINEFOLD_ENTRY_SOURCE}" entry)
string(REPLACE "\nExec=ninefold-launch " "\nExec=${launcher} " entry "${entry}")
file(WRITE "${NINEFOLD_ENTRY_STAGED}" "${entry}")
file(INSTALL DESTINATION "${full_DESTINATION}" TYPE FILE PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
     FILES "${NINEFOLD_ENTRY_STAGED}")
