#!/usr/bin/env bash
# Cross-builds vornex.dll, vornex-host.exe and the tests for Windows with mingw-w64.
#
#   tools/build-windows.sh [--package] [i686|x86_64 ...]     (default: both)
#
# Debian ships no mingw builds of libcrypto, PCRE2, GoogleTest or ERFA, so they are built from the
# same upstream versions as the Linux packages into $VORNEX_DEPS_CACHE (default
# ~/.cache/vornex-deps/ARCH-NAME-VERSION), once, and reused by later runs. The builds go to
# build-windows-ARCH/; --package also packs build-windows-ARCH/vornex-windows-ARCH.zip.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
repo=$(pwd)
cache=${VORNEX_DEPS_CACHE:-$HOME/.cache/vornex-deps}
jobs=$(nproc)

package=0
arches=()
for arg in "$@"; do
  case $arg in
    --package) package=1 ;;
    i686|x86_64) arches+=("$arg") ;;
    *) echo "usage: $0 [--package] [i686|x86_64 ...]" >&2; exit 2 ;;
  esac
done
[ ${#arches[@]} -eq 0 ] && arches=(i686 x86_64)

# The upstream version of a Debian source package, taken from the installed Linux package, and the
# full Debian version that `apt-get source` asks for.
debian_version() { dpkg-query -W -f='${source:Version}' "$1"; }
upstream_version() { local v; v=$(debian_version "$1"); v=${v#*:}; echo "${v%-*}"; }

# Downloads the upstream tarball of a Debian source package through a private APT source list, so
# it needs neither deb-src lines on the machine nor the dpkg lock.
fetch_orig() {  # fetch_orig SOURCE-PACKAGE DEBIAN-VERSION -> prints the tarball path
  local name=$1 version=$2 apt_dir=$cache/apt
  local upstream=${version#*:}
  upstream=${upstream%-*}
  local tarball
  tarball=$(ls "$apt_dir/src/${name}_${upstream}.orig.tar."* 2>/dev/null | grep -v '\.asc$' | head -1 || true)
  if [ -z "$tarball" ]; then
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts" "$apt_dir/src"
    local keyring=/usr/share/keyrings/debian-archive-keyring.gpg
    cat > "$apt_dir/sources.list" <<EOF
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm main
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security bookworm-security main
EOF
    local apt_options=(-qq -o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts="$apt_dir/parts"
                       -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache"
                       -o APT::Sandbox::User="$(id -un)")
    if [ ! -f "$apt_dir/lists/updated" ]; then
      apt-get "${apt_options[@]}" update >&2
      touch "$apt_dir/lists/updated"
    fi
    # Only the upstream tarball is used; a missing Debian part on the mirror does not matter.
    (cd "$apt_dir/src" && apt-get "${apt_options[@]}" source --download-only "$name=$version" >/dev/null 2>&1) || true
    tarball=$(ls "$apt_dir/src/${name}_${upstream}.orig.tar."* 2>/dev/null | grep -v '\.asc$' | head -1 || true)
    [ -n "$tarball" ] || { echo "could not fetch the sources of $name $version" >&2; exit 1; }
  fi
  echo "$tarball"
}

unpack() {  # unpack TARBALL DIR
  rm -rf "$2"
  mkdir -p "$2"
  tar -xf "$1" -C "$2" --strip-components=1
}

build_openssl() {  # only libcrypto: the plug-in needs RIPEMD-160, which Windows does not offer
  local prefix=$1 work=$2 triple=$3 target=$4
  unpack "$(fetch_orig openssl "$(debian_version libssl-dev)")" "$work"
  (cd "$work" &&
   ./Configure "$target" no-shared no-tests no-module --cross-compile-prefix="$triple-" \
     --prefix="$prefix" --libdir=lib >/dev/null &&
   make -s -j"$jobs" build_generated >/dev/null && make -s -j"$jobs" libcrypto.a >/dev/null)
  mkdir -p "$prefix/lib" "$prefix/include"
  cp "$work/libcrypto.a" "$prefix/lib/"
  cp -r "$work/include/openssl" "$prefix/include/"
}

build_pcre2() {  # 16-bit code units only: the host's strings are UTF-16
  local prefix=$1 work=$2 triple=$3
  unpack "$(fetch_orig pcre2 "$(debian_version libpcre2-dev)")" "$work"
  cmake -S "$work" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_SYSTEM_NAME=Windows \
    -DCMAKE_C_COMPILER="$triple-gcc-posix" -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DPCRE2_BUILD_PCRE2_8=OFF -DPCRE2_BUILD_PCRE2_16=ON -DPCRE2_BUILD_PCRE2GREP=OFF -DPCRE2_BUILD_TESTS=OFF \
    -DPCRE2_SUPPORT_JIT=OFF >/dev/null
  ninja -C "$work/build" install >/dev/null
}

build_googletest() {
  local prefix=$1 work=$2 triple=$3
  cmake -S /usr/src/googletest -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_SYSTEM_NAME=Windows \
    -DCMAKE_C_COMPILER="$triple-gcc-posix" -DCMAKE_CXX_COMPILER="$triple-g++-posix" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -Dgtest_disable_pthreads=OFF >/dev/null
  ninja -C "$work" install >/dev/null
}

build_erfa() {  # a handful of C files; compiled directly, their configure script costs more
  local prefix=$1 work=$2 triple=$3 version
  version=$(upstream_version liberfa-dev)
  unpack "$(fetch_orig erfa "$(debian_version liberfa-dev)")" "$work"
  mkdir -p "$prefix/lib" "$prefix/include" "$work/obj"
  # What configure would write into config.h, for eraVersion and friends.
  local sofa
  sofa=$(sed -n 's/^AC_DEFINE(\[SOFA_VERSION\], \["\([0-9]*\)"\].*/\1/p' "$work/configure.ac")
  local IFS=.
  read -r major minor micro <<< "$version"
  unset IFS
  local defines="-DPACKAGE_VERSION=\"$version\" -DPACKAGE_VERSION_MAJOR=$major -DPACKAGE_VERSION_MINOR=$minor"
  defines+=" -DPACKAGE_VERSION_MICRO=$micro -DSOFA_VERSION=\"$sofa\""
  local src
  for src in "$work"/src/*.c; do
    case $(basename "$src") in t_erfa_c*.c) continue ;; esac
    echo "$src"
  done | xargs -P "$jobs" -I{} sh -c '"$0" -O2 $3 -c "$1" -o "$2/obj/$(basename "$1" .c).o"' \
             "$triple-gcc-posix" {} "$work" "$defines"
  "$triple-ar" rcs "$prefix/lib/liberfa.a" "$work"/obj/*.o
  cp "$work/src/erfa.h" "$work/src/erfam.h" "$prefix/include/"
}

# Builds one dependency into the cache unless it is there; prints its prefix.
dependency() {  # dependency ARCH NAME VERSION BUILDER [ARGS...]
  local arch=$1 name=$2 version=$3 builder=$4
  shift 4
  local prefix=$cache/$arch-$name-$version
  if [ ! -f "$prefix/.complete" ]; then
    echo "building $name $version for $arch" >&2
    local started=$SECONDS
    rm -rf "$prefix"
    local work
    work=$(mktemp -d "$cache/work.XXXXXX")
    "$builder" "$prefix" "$work" "$@"
    rm -rf "$work"
    touch "$prefix/.complete"
    echo "built $name $version for $arch in $((SECONDS - started)) s" >&2
  fi
  echo "$prefix"
}

mkdir -p "$cache"
for arch in "${arches[@]}"; do
  triple=$arch-w64-mingw32
  openssl_target=mingw
  [ "$arch" = x86_64 ] && openssl_target=mingw64
  prefixes=(
    "$(dependency "$arch" openssl "$(upstream_version libssl-dev)" build_openssl "$triple" "$openssl_target")"
    "$(dependency "$arch" pcre2 "$(upstream_version libpcre2-dev)" build_pcre2 "$triple")"
    "$(dependency "$arch" googletest "$(upstream_version googletest)" build_googletest "$triple")"
    "$(dependency "$arch" erfa "$(upstream_version liberfa-dev)" build_erfa "$triple")"
  )
  build=build-windows-$arch
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNEX_BENCH=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-$arch.cmake" \
    -DVORNEX_DEPS_PREFIXES="$(IFS=';'; echo "${prefixes[*]}")" >/dev/null
  ninja -C "$build" -j"$jobs"
  if [ "$package" = 1 ]; then
    ninja -C "$build" package_zip
  fi
done
