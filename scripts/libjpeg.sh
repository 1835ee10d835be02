#!/bin/bash
# Builds libjpeg (libjpeg-turbo) for the Windows target as a static library, from Debian's source
# package, into $BUILD_DIR/libjpeg (include/ and lib/libjpeg.a). The copier decodes its About
# picture with it. Does nothing when the library is there already.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
PREFIX="$BUILD_DIR/libjpeg"
WORK="$BUILD_DIR/libjpeg-work"

if [ -f "$PREFIX/lib/libjpeg.a" ] && [ -f "$PREFIX/include/jpeglib.h" ]; then
  exit 0
fi

SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
APT_WAIT=(-o DPkg::Lock::Timeout=600)
SRC_LIST_DIR=/etc/apt/sources.list.d

# apt-get source needs deb-src entries: the same archives as the binary ones.
add_deb_src() {
  if [ -f "$SRC_LIST_DIR/debian.sources" ]; then
    [ -f "$SRC_LIST_DIR/debian-src.sources" ] ||
      sed 's/^Types:.*/Types: deb-src/' "$SRC_LIST_DIR/debian.sources" | $SUDO tee "$SRC_LIST_DIR/debian-src.sources" >/dev/null
  elif [ -f /etc/apt/sources.list ]; then
    [ -f "$SRC_LIST_DIR/debian-src.list" ] ||
      sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | $SUDO tee "$SRC_LIST_DIR/debian-src.list" >/dev/null
  fi
}

tarball() { ls "$WORK"/libjpeg-turbo_*.orig.tar.* 2>/dev/null | head -n 1; }

mkdir -p "$WORK"
if [ -z "$(tarball)" ]; then
  # apt checks what it downloads against the archive's signed index.
  if ! (cd "$WORK" && apt-get source --download-only libjpeg-turbo) >/dev/null 2>&1; then
    add_deb_src
    $SUDO apt-get "${APT_WAIT[@]}" update -q >/dev/null
    (cd "$WORK" && apt-get source --download-only libjpeg-turbo)
  fi
fi
TARBALL="$(tarball)"
[ -n "$TARBALL" ] || { echo "libjpeg-turbo's source package was not downloaded" >&2; exit 1; }

SRC="$WORK/src"
rm -rf "$SRC" "$WORK/build"
mkdir -p "$SRC"
tar -xf "$TARBALL" -C "$SRC" --strip-components=1

# No SIMD (it needs nasm, and one picture does not need the speed), no DLL, no TurboJPEG API.
# The explicit prefix: libjpeg-turbo's default one for Windows is a c:/ path.
cmake -S "$SRC" -B "$WORK/build" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DWITH_SIMD=0 -DENABLE_SHARED=0 -DWITH_TURBOJPEG=0 \
      -DCMAKE_INSTALL_PREFIX="$PREFIX" >/dev/null
cmake --build "$WORK/build" --target jpeg-static -j"$(nproc)" >/dev/null

# Only the library is built, so install its files by hand; the library last, as the mark of done.
mkdir -p "$PREFIX/include" "$PREFIX/lib"
cp "$SRC/jpeglib.h" "$SRC/jmorecfg.h" "$SRC/jerror.h" "$WORK/build/jconfig.h" "$PREFIX/include/"
cp "$WORK/build/libjpeg.a" "$PREFIX/lib/libjpeg.a.part"
mv "$PREFIX/lib/libjpeg.a.part" "$PREFIX/lib/libjpeg.a"
echo "libjpeg built into $PREFIX"
