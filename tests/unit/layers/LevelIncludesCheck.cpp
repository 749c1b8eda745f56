// Compiled only by the layer tests of the build (CMakeLists.txt): for a target that links
// level/ alone it must fail, since level/ never sees the check's headers.
#include "check/CheckLevel.h"
