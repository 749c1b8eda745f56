# The fuzz build (-DTARVELON_FUZZ=ON): clang's libFuzzer with the address and
# undefined-behaviour sanitizers. Every library is instrumented for coverage; only the
# fuzz targets link libFuzzer's main.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "TARVELON_FUZZ needs clang: configure a fresh build folder with "
                      "-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ (scripts/fuzz.sh does).")
endif()
if(TARVELON_SANITIZE)
  message(FATAL_ERROR "TARVELON_FUZZ brings its own sanitizers; leave TARVELON_SANITIZE off.")
endif()

add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                    -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)
