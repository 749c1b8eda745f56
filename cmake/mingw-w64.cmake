# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64).
# The posix thread model: the win32 one of GCC 12 has no std::thread.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# TARVELON_MINGW_PREFIX holds the third-party libraries built for Windows
# (scripts/mingw-libraries.sh); only it and MinGW's own root are searched.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${TARVELON_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
if(TARVELON_MINGW_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} "${TARVELON_MINGW_PREFIX}/lib/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
  # <lzo/lzo1x.h> and <nlohmann/json.hpp> as on Linux, where they lie in /usr/include.
  set(CMAKE_C_STANDARD_INCLUDE_DIRECTORIES "${TARVELON_MINGW_PREFIX}/include")
  set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES "${TARVELON_MINGW_PREFIX}/include")
endif()

# The programs carry the C and C++ runtimes and the thread library, so the program
# folder needs no MinGW DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
