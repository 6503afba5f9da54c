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

# The answers of the configure checks (the HAVE_* results of check_include_file,
# check_symbol_exists, check_c_source_compiles and the like) for a cross build, kept in the
# repository as a CMake initial cache, one file per system and package: every check is a compile
# and link with the cross compiler, and a fresh machine would otherwise run them all one after
# the other. A file is used only when its first line's key matches the build at hand. The
# caller names the system (QD_CHECKS_SYSTEM, as in the files' names), its C compiler
# (QD_CHECKS_COMPILER) and the Debian packages that hold that compiler and its sysroot
# (QD_CHECKS_PACKAGES, space-separated); with no system named, every configure runs in full.
QD_CHECKS_DIR="${QD_CHECKS_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/sdl-checks}"

# The package $1's build key from its version $2, the toolchain file $3 and the configure
# arguments that follow; the packages built before it in the same prefix (QD_SOURCE_CHAIN)
# are part of it.
qd_source_key() {
  local pkg=$1 version=$2 toolchain=$3
  shift 3
  echo "$pkg $version $(sha256sum <"$toolchain" | cut -c1-16) $* | ${QD_SOURCE_CHAIN:-}"
}

# What the configure checks of the build with the key $1 (from qd_source_key) into the prefix
# $2 depend on, one item a line: the key with the prefix's path left out (the install place
# changes no check), CMake's version, the compiler's --version and the Debian versions of the
# packages that hold the compiler and its sysroot.
qd_checks_identity() {
  local key=$1 prefix=$2 pkg
  echo "build: ${key//"$prefix"/<prefix>}"
  echo "cmake: $(cmake --version | head -n 1)"
  "$QD_CHECKS_COMPILER" --version 2>&1 | sed '/^$/d; s/^/compiler: /'
  for pkg in $QD_CHECKS_PACKAGES; do
    echo "package: $pkg $(dpkg-query -W -f='${Version}' "$pkg" 2>/dev/null || echo none)"
  done
}

# The first line of an answers file for the identity on standard input.
qd_checks_key_line() {
  echo "# key $(sha256sum | cut -c1-64)"
}

# Writes the check results that the configured build folder $1 recorded in its CMakeCache.txt
# as an initial cache for `cmake -C` into the file $2, under the key line $3 and the identity
# $4 (as comments, so that a stale file's diff shows what changed). Only the results of checks
# are taken: CMake's own entries (paths, the compiler's identity), pkg-config's findings and
# the find_package bookkeeping are machine-specific and are found again by every configure.
qd_checks_write() {
  local build=$1 file=$2 key_line=$3 identity=$4
  mkdir -p "$(dirname "$file")"
  {
    echo "$key_line"
    echo "# Answers of the configure checks, for cmake -C; written from a full configure by"
    echo "# tools/scripts/source_build.sh, used only while the key above matches:"
    sed 's/^/#   /' <<<"$identity"
    qd_checks_results "$build/CMakeCache.txt" |
      sed 's/\\/\\\\/g; s/"/\\"/g; s/\$/\\$/g' |
      awk -F'\t' '{ printf "set(%s \"%s\" CACHE INTERNAL \"\")\n", $1, $2 }'
  } >"$file.tmp" && mv "$file.tmp" "$file"
}

# The check results in the CMakeCache.txt $1, as name<TAB>value lines sorted by name.
qd_checks_results() {
  awk '/^[A-Za-z_][A-Za-z0-9_]*:INTERNAL=/ {
      i = index($0, ":INTERNAL="); name = substr($0, 1, i - 1); value = substr($0, i + 10)
      if (name ~ /^(CMAKE_|_|FIND_PACKAGE_MESSAGE_DETAILS_|PC_|pkgcfg_lib_)/ &&
          name !~ /^CMAKE_HAVE_/) next
      if (name ~ /_(SOURCE|BINARY)_DIR$|_IS_TOP_LEVEL$|_(FOUND|PREFIX|INCLUDEDIR|LIBDIR|VERSION|MODULE_NAME|CFLAGS|CFLAGS_I|CFLAGS_OTHER|LDFLAGS|LDFLAGS_OTHER|LIBRARIES|LIBRARY_DIRS|LIBS|LIBS_L|LIBS_OTHER|LIBS_PATHS|INCLUDE_DIRS|STATIC_[A-Z_]*)$/) next
      print name "\t" value
    }' "$1" | LC_ALL=C sort
}

# Prints the answers file to use for the package $1 whose checks have the identity $2 (nothing
# when there is none or its key differs).
qd_checks_file() {
  local pkg=$1 identity=$2 file
  [ -n "${QD_CHECKS_SYSTEM:-}" ] || return 0
  file="$QD_CHECKS_DIR/$QD_CHECKS_SYSTEM-$pkg.cmake"
  if [ -f "$file" ] && [ "$(head -n 1 "$file")" = "$(echo "$identity" | qd_checks_key_line)" ]; then
    echo "$file"
  fi
}

# Builds the Debian source package $1 with the CMake toolchain file $2 and installs it into
# the prefix $3; further arguments go to cmake's configure step. Builds again only when the
# package's version, the toolchain file, the arguments, its answers file or a package built
# before it in the same prefix changed (QD_SOURCE_CHAIN carries the earlier packages' keys).
# Another toolchain (for example Emscripten's) passes its own toolchain file and prefix.
qd_source_build() {
  local pkg=$1 toolchain=$2 prefix=$3
  shift 3
  local version key stamp tree build identity answers=() file
  version=$(qd_source_version "$pkg")
  [ -n "$version" ] || { echo "no source package $pkg" >&2; return 1; }
  key=$(qd_source_key "$pkg" "$version" "$toolchain" "$@")
  QD_SOURCE_CHAIN="$key"
  if [ -n "${QD_CHECKS_SYSTEM:-}" ]; then
    identity=$(qd_checks_identity "$key" "$prefix")
    file=$(qd_checks_file "$pkg" "$identity")
    [ -z "$file" ] || answers=(-C "$file")
    key="$key | answers $(cat ${file:+"$file"} </dev/null | sha256sum | cut -c1-16)"
  fi
  stamp="$prefix/.built/$pkg"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$key" ]; then
    echo "$pkg $version: cached in $prefix"
    return 0
  fi
  echo "$pkg $version: building into $prefix${file:+, with the check answers in $file}"
  local start=$SECONDS me=$BASHPID cpu
  tree=$(qd_source_tree "$pkg" "$version") || return 1
  build="$prefix/.build/$pkg"
  rm -rf "$build" "$stamp"
  mkdir -p "$build"
  cpu=$(qd_children_cpu "$me")
  qd_source_configure "$tree" "$build" "$toolchain" "$prefix" "${answers[@]}" "$@" \
    >"$build.log" 2>&1 &&
    echo "$pkg $version: configured in $(($(qd_children_cpu "$me") - cpu)) s of CPU" &&
    cmake --build "$build" -j "${QD_JOBS:-2}" >>"$build.log" 2>&1 &&
    cmake --install "$build" >>"$build.log" 2>&1 || {
    echo "$pkg: build failed, see $build.log" >&2
    tail -n 30 "$build.log" >&2
    return 1
  }
  if [ -n "${QD_CHECKS_SYSTEM:-}" ] && [ -z "$file" ]; then
    qd_checks_fresh "$pkg" "$build" "$identity"
  fi
  rm -rf "$build"
  mkdir -p "$prefix/.built"
  echo "$key" >"$stamp"
  echo "$pkg $version: built in $((SECONDS - start)) s, $(($(qd_children_cpu "$me") - cpu)) s of CPU"
}

# Configures the source tree $1 into the build folder $2 with the toolchain file $3 for the
# prefix $4; further arguments go to cmake.
qd_source_configure() {
  local tree=$1 build=$2 toolchain=$3 prefix=$4
  shift 4
  cmake "$@" -S "$tree" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    $(qd_compiler_launcher)
}

# After a full configure of the package $1 in the build folder $2, writes its answers with the
# identity $3 into the cache folder and says where.
qd_checks_fresh() {
  local pkg=$1 build=$2 identity=$3
  local fresh="$QD_CACHE_DIR/sdl-checks/$QD_CHECKS_SYSTEM-$pkg.cmake"
  qd_checks_write "$build" "$fresh" "$(echo "$identity" | qd_checks_key_line)" "$identity"
  echo "$pkg: ran every configure check; their answers are in $fresh: copied into" \
    "${QD_CHECKS_DIR#"$PWD/"}/, they let the next fresh machine skip the checks"
}

# Renews and proves the answers file of the package $1 (arguments as for qd_source_build, whose
# build of the earlier packages in the prefix it needs): configures with every check run, writes
# the answers into the repository's file when its key is stale, configures again in the same
# folder with the answers, and fails unless both give the same generated files (headers,
# pkg-config and CMake package files, build rules) and the same check results.
qd_checks_verify() {
  local pkg=$1 toolchain=$2 prefix=$3
  shift 3
  local version key identity tree build file me=$BASHPID cpu full with
  version=$(qd_source_version "$pkg")
  key=$(qd_source_key "$pkg" "$version" "$toolchain" "$@")
  QD_SOURCE_CHAIN="$key"
  identity=$(qd_checks_identity "$key" "$prefix")
  tree=$(qd_source_tree "$pkg" "$version") || return 1
  build="$QD_CACHE_DIR/sdl-checks/verify/$QD_CHECKS_SYSTEM-$pkg"
  file="$QD_CHECKS_DIR/$QD_CHECKS_SYSTEM-$pkg.cmake"
  rm -rf "$build" "$build.full" "$build.answers"
  mkdir -p "$(dirname "$build")"
  cpu=$(qd_children_cpu "$me")
  qd_source_configure "$tree" "$build" "$toolchain" "$prefix" "$@" >"$build.log" 2>&1 || {
    echo "$pkg: configure failed, see $build.log" >&2
    return 1
  }
  full=$(($(qd_children_cpu "$me") - cpu))
  if [ -z "$(qd_checks_file "$pkg" "$identity")" ]; then
    qd_checks_write "$build" "$file" "$(echo "$identity" | qd_checks_key_line)" "$identity"
    echo "$pkg: wrote ${file#"$PWD/"}"
  fi
  qd_checks_snapshot "$build" "$build.full"
  rm -rf "$build"
  cpu=$(qd_children_cpu "$me")
  qd_source_configure "$tree" "$build" "$toolchain" "$prefix" -C "$file" "$@" \
    >>"$build.log" 2>&1 || {
    echo "$pkg: configure with the answers failed, see $build.log" >&2
    return 1
  }
  with=$(($(qd_children_cpu "$me") - cpu))
  qd_checks_snapshot "$build" "$build.answers"
  if ! diff -r "$build.full" "$build.answers" >"$build.diff"; then
    echo "$pkg ($QD_CHECKS_SYSTEM): the answers change the configure, see $build.diff" >&2
    return 1
  fi
  echo "$pkg ($QD_CHECKS_SYSTEM): $(wc -l <"$build.full/check-results") check results and" \
    "$(find "$build.full" -type f | wc -l) generated files identical; configure $full s of CPU" \
    "in full, $with s with the answers"
  rm -rf "$build" "$build.full" "$build.answers" "$build.diff"
}

# Copies what the configure in the build folder $1 generated into the folder $2, for comparing:
# every file but CMake's logs, its scratch folders and the cache itself, whose check results are
# listed apart (the other entries' help texts differ when the answers set them).
qd_checks_snapshot() {
  local build=$1 out
  out=$(mkdir -p "$2" && cd "$2" && pwd)
  (cd "$build" && find . -type f ! -name CMakeCache.txt ! -name 'CMake*.log' \
    ! -path './CMakeFiles/CMakeTmp/*' ! -path './CMakeFiles/CMakeScratch/*' \
    ! -path './CMakeFiles/[0-9]*/*' ! -name '*.ninja_log' -print0 |
    xargs -0 cp --parents -t "$out")
  qd_checks_results "$build/CMakeCache.txt" >"$out/check-results"
  awk '/^HAVE_[A-Za-z0-9_]*:INTERNAL=/' "$build/CMakeCache.txt" | LC_ALL=C sort \
    >"$out/have-entries"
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
