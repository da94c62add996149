# Shared part of the mingw-w64 toolchain files; the caller sets VORNEX_MINGW_TRIPLE first.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${VORNEX_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VORNEX_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VORNEX_MINGW_TRIPLE}-windres)
set(CMAKE_CROSSCOMPILING_EMULATOR wine)

# Libraries built for this target by tools/build-windows.sh, one prefix each; nothing of the
# Linux system may leak in.
set(VORNEX_DEPS_PREFIXES "" CACHE STRING "Prefixes of the libraries built for this target")
set(CMAKE_FIND_ROOT_PATH /usr/${VORNEX_MINGW_TRIPLE} ${VORNEX_DEPS_PREFIXES})
set(CMAKE_PREFIX_PATH ${VORNEX_DEPS_PREFIXES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(OPENSSL_USE_STATIC_LIBS TRUE)
set(ENV{PKG_CONFIG_LIBDIR} "")
foreach(prefix ${VORNEX_DEPS_PREFIXES})
  set(ENV{PKG_CONFIG_LIBDIR} "$ENV{PKG_CONFIG_LIBDIR}:${prefix}/lib/pkgconfig")
endforeach()
