# Warnings live in one INTERFACE target that every module links privately.
add_library(tarvelon_warnings INTERFACE)
if(MSVC)
  target_compile_options(tarvelon_warnings INTERFACE /W4 $<$<BOOL:${TARVELON_WERROR}>:/WX>)
else()
  target_compile_options(tarvelon_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Wunused -Woverloaded-virtual
    -Wconversion -Wsign-conversion -Wmissing-declarations
    $<$<BOOL:${TARVELON_WERROR}>:-Werror>)
endif()

if(TARVELON_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
