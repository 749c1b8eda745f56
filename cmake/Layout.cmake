# Where an installation puts things (TARVELON_INSTALL_LAYOUT):
#   portable  one program folder, the build tree's own layout: the programs and the
#             archive tools side by side, and
#               temp/con files/   the three AI templates
#               Network/          working folder of the network merge
#               bf1942/levels/    where maps are unpacked and addons are generated
#             A run works in it where the user owns it and may write it, else in the
#             user's data folder.
#   system    for a prefix such as /usr: the programs in bin/, the archive tools and the
#             batch runner in libexec/tarvelon/, the templates in share/tarvelon/templates/,
#             a desktop entry, icons, AppStream metainfo, man pages and the examples.
#             Every run works in the user's data folder.
set(TARVELON_INSTALL_LAYOUT portable CACHE STRING
    "Install layout: portable (one program folder) or system (bin/, libexec/tarvelon/, share/)")
set_property(CACHE TARVELON_INSTALL_LAYOUT PROPERTY STRINGS portable system)

set(TARVELON_LAYOUT_DIRS "temp" "temp/con files" "Network" "bf1942" "bf1942/levels")

function(tarvelon_make_layout root)
  foreach(dir IN LISTS TARVELON_LAYOUT_DIRS)
    file(MAKE_DIRECTORY "${root}/${dir}")
  endforeach()
endfunction()

tarvelon_make_layout(${PROJECT_BINARY_DIR})

include(GNUInstallDirs)
# Debian names the documentation folder after the package, not the project.
set(TARVELON_DOC_DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/tarvelon")

if(TARVELON_INSTALL_LAYOUT STREQUAL "portable")
  set(TARVELON_SYSTEM_LAYOUT 0)
  set(TARVELON_PROGRAM_DESTINATION .)
  set(TARVELON_TOOL_DESTINATION .)
  set(TARVELON_TEMPLATE_DESTINATION "temp/con files")
  # Relative to the programs' folder, as they look for them.
  set(TARVELON_TOOLS_FROM_PROGRAM "")
  set(TARVELON_TEMPLATES_FROM_PROGRAM "temp/con files/")
  foreach(dir IN LISTS TARVELON_LAYOUT_DIRS)
    install(DIRECTORY DESTINATION "${dir}")
  endforeach()
elseif(TARVELON_INSTALL_LAYOUT STREQUAL "system")
  if(WIN32)
    message(FATAL_ERROR "TARVELON_INSTALL_LAYOUT=system is for Linux; Windows installs a portable folder")
  endif()
  set(TARVELON_SYSTEM_LAYOUT 1)
  set(TARVELON_PROGRAM_DESTINATION "${CMAKE_INSTALL_BINDIR}")
  set(TARVELON_TOOL_DESTINATION "${CMAKE_INSTALL_LIBEXECDIR}/tarvelon")
  set(TARVELON_TEMPLATE_DESTINATION "${CMAKE_INSTALL_DATADIR}/tarvelon/templates")
  # The programs find the tools and the templates from their own folder, so that the
  # prefix may change at install time (cmake --install --prefix /usr/local).
  foreach(dir IN ITEMS CMAKE_INSTALL_BINDIR CMAKE_INSTALL_LIBEXECDIR CMAKE_INSTALL_DATADIR)
    if(IS_ABSOLUTE "${${dir}}")
      message(FATAL_ERROR "${dir} must be relative to the prefix for the system layout: ${${dir}}")
    endif()
  endforeach()
  file(RELATIVE_PATH TARVELON_TOOLS_FROM_PROGRAM "/prefix/${TARVELON_PROGRAM_DESTINATION}"
       "/prefix/${TARVELON_TOOL_DESTINATION}")
  file(RELATIVE_PATH TARVELON_TEMPLATES_FROM_PROGRAM "/prefix/${TARVELON_PROGRAM_DESTINATION}"
       "/prefix/${TARVELON_TEMPLATE_DESTINATION}")
  string(APPEND TARVELON_TOOLS_FROM_PROGRAM "/")
  string(APPEND TARVELON_TEMPLATES_FROM_PROGRAM "/")
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION "${TARVELON_DOC_DESTINATION}")
else()
  message(FATAL_ERROR "TARVELON_INSTALL_LAYOUT is portable or system, not ${TARVELON_INSTALL_LAYOUT}")
endif()

# Where the system layout's manual pages say things lie.
set(TARVELON_TOOLS_SHOWN "${CMAKE_INSTALL_FULL_LIBEXECDIR}/tarvelon/")
set(TARVELON_TEMPLATES_SHOWN "${CMAKE_INSTALL_FULL_DATADIR}/tarvelon/templates/")
set(TARVELON_EXAMPLES_SHOWN "${CMAKE_INSTALL_FULL_DATADIR}/doc/tarvelon/examples")
