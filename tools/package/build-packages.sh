#!/bin/sh
# make package: the two Debian packages, project-krv and project-krv-data,
# from a build of their own in Debian's games layout with Debian's build
# flags, then their checks (tools/package/check-packages.sh).
#
#   tools/package/build-packages.sh BUILD_DIR [JOBS]
#
# The build is configured as Debian's cmake helper would configure it: build
# type None, so that the flags are dpkg-buildflags' alone, with every
# hardening feature (fortified calls, stack protector, relro and BIND_NOW,
# PIE), the C preprocessor's flags added to the compilers' as CMake reads no
# CPPFLAGS. Only the targets the packages ship are built (krv_shipped: the
# game, data.prs and what makes it, the icons, the documents); no test, fuzz
# target or benchmark. The ordinary build (make run, make test) keeps its own
# flags and layout. The packages go to BUILD_DIR/package/.
set -eu

build=${1:?usage: build-packages.sh BUILD_DIR [JOBS]}
jobs=${2:-2}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
cflags="$(dpkg-buildflags --get CFLAGS) $cppflags"
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $cppflags"
ldflags=$(dpkg-buildflags --get LDFLAGS)
launcher=""
command -v ccache > /dev/null 2>&1 &&
  launcher="-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"

mkdir -p "$build"
# shellcheck disable=SC2086 # the launcher options are meant to split
cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=None -DKRV_INSTALL_LAYOUT=games -DKRV_BUILD_BENCH=OFF \
  -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cxxflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" $launcher > "$build/configure.log" 2>&1 ||
  { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j"$jobs" --target krv_shipped
rm -f "$build"/package/*.deb
(cd "$build" && cpack -G DEB)
"$source_dir/tools/package/check-packages.sh" "$build"
