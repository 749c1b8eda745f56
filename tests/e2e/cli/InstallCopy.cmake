# Installs a build into PREFIX as "cmake --install BUILD --prefix PREFIX" does, but keeps
# the list of installed files in SCRATCH: the build's own install_manifest.txt belongs to
# whoever installs that build, and tests running side by side would share it.
#   cmake -DBUILD=dir -DPREFIX=dir -DSCRATCH=dir -P InstallCopy.cmake
file(READ "${BUILD}/cmake_install.cmake" script)
set(manifest "\"${BUILD}/\${CMAKE_INSTALL_MANIFEST}\"")
string(FIND "${script}" "${manifest}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${BUILD}/cmake_install.cmake does not write its manifest as expected")
endif()
string(REPLACE "${manifest}" "\"${SCRATCH}/\${CMAKE_INSTALL_MANIFEST}\"" script "${script}")
file(WRITE "${SCRATCH}/cmake_install.cmake" "${script}")
set(CMAKE_INSTALL_PREFIX "${PREFIX}")
include("${SCRATCH}/cmake_install.cmake")
