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
file(READ "${NINEFOLD_ENTRY_SOURCE}" entry)
string(REGEX REPLACE "(^|\n)Exec=ninefold-launch " "\\1Exec=${full_BINDIR}/ninefold-launch " entry "${entry}")
file(WRITE "${NINEFOLD_ENTRY_STAGED}" "${entry}")
file(INSTALL DESTINATION "${full_DESTINATION}" TYPE FILE PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
     FILES "${NINEFOLD_ENTRY_STAGED}")
