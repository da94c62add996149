# Windows x86_64 (SEH exceptions): everything of the GCC runtime is linked statically.
set(VORNEX_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
