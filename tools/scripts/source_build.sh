# Sourced by the cross-build scripts: fetches a Debian source package and builds it with CMake
# into a cache folder outside the work tree, keyed on the package's version and the build's
# settings, so a warm cache costs nothing and a new source version or toolchain rebuilds.

# Not the game's own ~/.cache/quillamar-dervosk: the game keeps its instance lock there, in a
# folder for the player alone, and a build cache of that name would take its place.
QD_CACHE_DIR="${QD_CACHE_DIR:-$HOME/.cache/quillamar-dervosk-build}"

# Runs its arguments holding the cache's lock, so that two builds started at the same time
# (the Windows and the browser SDL, say) never fetch or unpack the same source at once.
qd_cache_locked() {
  mkdir -p "$QD_CACHE_DIR"
  (
    flock 9
    "$@"
  ) 9>"$QD_CACHE_DIR/.lock"
}

# Adds a deb-src entry for the system's own Debian suites when apt has none, and refreshes
# the package lists once so that apt-get source can find the packages.
qd_ensure_deb_src() {
  qd_cache_locked qd_add_deb_src
}

qd_add_deb_src() {
  if apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package:'; then
    return 0
  fi
  local list=/etc/apt/sources.list.d/quillamar-dervosk-src.sources
  if ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    if [ "$(id -u)" -ne 0 ]; then
      echo "apt has no deb-src entry; add one (as root) to $list" >&2
      return 1
    fi
    local codename
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    cat >"$list" <<SRC
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename $codename-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  fi
  apt-get -o DPkg::Lock::Timeout=600 update -qq
}

# The version apt would fetch of the source package $1.
qd_source_version() {
  apt-cache showsrc "$1" | awk '/^Version:/ { print $2 }' | sort -V | tail -n 1
}

# Unpacks the source package $1 at version $2 (fetched once into $QD_CACHE_DIR/src) and prints
# the folder that holds it, with Debian's patches applied.
qd_source_tree() {
  qd_cache_locked qd_unpack_source "$@"
}

qd_unpack_source() {
  local pkg=$1 version=$2
  local dir="$QD_CACHE_DIR/src/${pkg}_$version"
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir"
    mkdir -p "$dir/download"
    # _apt cannot write into a folder under root's home; the download then runs as root, which
    # apt reports with a warning that says nothing about the result.
    (cd "$dir/download" && apt-get source --download-only -qq "$pkg=$version" 2>&1 |
      grep -v 'unsandboxed as root' >&2 || true)
    ls "$dir"/download/*.dsc >/dev/null || return 1
    dpkg-source --no-check -x "$dir"/download/*.dsc "$dir/tree" >/dev/null || return 1
    touch "$dir/.unpacked"
  fi
  echo "$dir/tree"
}

# Builds the Debian source package $1 with the CMake toolchain file $2 and installs it into
# the prefix $3; further arguments go to cmake's configure step. Builds again only when the
# package's version, the toolchain file, the arguments or a package built before it in the same
# prefix changed (QD_SOURCE_CHAIN carries the earlier packages' keys). Another toolchain (for
# example Emscripten's) passes its own toolchain file and prefix.
qd_source_build() {
  local pkg=$1 toolchain=$2 prefix=$3
  shift 3
  local version key stamp tree build
  version=$(qd_source_version "$pkg")
  [ -n "$version" ] || { echo "no source package $pkg" >&2; return 1; }
  key="$pkg $version $(sha256sum <"$toolchain" | cut -c1-16) $* | ${QD_SOURCE_CHAIN:-}"
  QD_SOURCE_CHAIN="$key"
  stamp="$prefix/.built/$pkg"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$key" ]; then
    echo "$pkg $version: cached in $prefix"
    return 0
  fi
  echo "$pkg $version: building into $prefix"
  local start=$SECONDS me=$BASHPID cpu
  tree=$(qd_source_tree "$pkg" "$version") || return 1
  build="$prefix/.build/$pkg"
  rm -rf "$build" "$stamp"
  mkdir -p "$build"
  cpu=$(qd_children_cpu "$me")
  cmake -S "$tree" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    $(qd_compiler_launcher) "$@" >"$build.log" 2>&1 &&
    cmake --build "$build" -j "${QD_JOBS:-2}" >>"$build.log" 2>&1 &&
    cmake --install "$build" >>"$build.log" 2>&1 || {
    echo "$pkg: build failed, see $build.log" >&2
    tail -n 30 "$build.log" >&2
    return 1
  }
  rm -rf "$build"
  mkdir -p "$prefix/.built"
  echo "$key" >"$stamp"
  echo "$pkg $version: built in $((SECONDS - start)) s, $(($(qd_children_cpu "$me") - cpu)) s of CPU"
}

# Static builds of SDL2_mixer and SDL2_image install no pkg-config file; the game's build finds
# all three through pkg-config, so the missing ones are written into the prefix $1, for the
# system named $2.
qd_write_helper_pc_files() {
  local prefix=$1 system=$2
  local pc="$prefix/lib/pkgconfig" name lib part version
  mkdir -p "$pc"
  for name in SDL2_mixer SDL2_image; do
    lib=$(basename "$(ls "$prefix/lib/lib$name"*.a | head -n 1)" .a)
    part=$(echo "${name#SDL2_}" | tr a-z A-Z)
    version=$(awk -v p="SDL_${part}_" '$1 == "#define" && index($2, p) == 1 {
        if ($2 ~ /MAJOR_VERSION$/) a = $3; if ($2 ~ /MINOR_VERSION$/) b = $3
        if ($2 ~ /PATCHLEVEL$/) c = $3 } END { print a "." b "." c }' \
      "$prefix/include/SDL2/${name/SDL2_/SDL_}.h")
    cat >"$pc/$name.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $name
Description: $name, built static for $system
Version: $version
Requires: sdl2
Libs: -L\${libdir} -l${lib#lib}
Cflags: -I\${includedir}/SDL2
PC
  done
}
