# The program folder layout: the build root and an installation prefix both hold
#   temp/con files/   the three AI templates
#   Network/          working folder of the network merge
#   bf1942/levels/    where maps are unpacked and addons are generated
# plus the programs themselves side by side.
set(TARVELON_LAYOUT_DIRS "temp" "temp/con files" "Network" "bf1942" "bf1942/levels")

function(tarvelon_make_layout root)
  foreach(dir IN LISTS TARVELON_LAYOUT_DIRS)
    file(MAKE_DIRECTORY "${root}/${dir}")
  endforeach()
endfunction()

tarvelon_make_layout(${PROJECT_BINARY_DIR})
foreach(dir IN LISTS TARVELON_LAYOUT_DIRS)
  install(DIRECTORY DESTINATION "${dir}")
endforeach()
