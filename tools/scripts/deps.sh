# Sourced by ./test, ./play, the scripts beside it and .ci/run: installs the Debian packages
# the build, the tests and the asset generator need, when they are missing (a script names its
# own in QD_PACKAGES), and holds what they share.

QD_PACKAGES=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libgif-dev libsdl2-ttf-dev fonts-dejavu-core fonts-ipafont-gothic
  clang libclang-rt-14-dev
  xvfb xauth xdotool imagemagick python3
  desktop-file-utils appstream lintian man-db dpkg-dev file openbox icewm ccache clang-format
)

qd_install_missing() {
  local missing=()
  local pkg
  for pkg in "${QD_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    return 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  # Waits for another apt-get or dpkg that holds the lock instead of failing at once.
  apt-get -o DPkg::Lock::Timeout=600 update -qq &&
    apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Whether warnings are errors: QD_WERROR=ON/OFF when given, ON under CI (CI set and not
# "false"), else the argument (the caller's default, possibly empty).
qd_werror_choice() {
  if [ -n "${QD_WERROR:-}" ]; then
    echo "$QD_WERROR"
  elif [ -n "${CI:-}" ] && [ "$CI" != false ] && [ "$CI" != 0 ]; then
    echo ON
  else
    echo "${1:-}"
  fi
}

# ccache finds what another clone of the project compiled: paths under the clone are hashed
# relative to it, and the folder a compile runs in is left out of the hash. A fresh clone in a
# new folder (as CI makes for every run) then compiles only what changed.
if [ -z "${CCACHE_BASEDIR:-}" ]; then
  CCACHE_BASEDIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd -P)
  export CCACHE_BASEDIR
  export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
fi

# Builds (or finds in the cache) the SDL libraries of the cross build $1 (windows or web), or
# runs another step of cmake/sdl.cmake ($2: deb-src, checks).
qd_sdl() {
  cmake -DQD_SYSTEM="$1" -DQD_STEP="${2:-build}" -P cmake/sdl.cmake
}

# The start of a script that builds a Linux preset and then runs what it built: installs what
# is missing and takes a leading --build-only off the arguments (build_only=1, the rest in args).
qd_build_only_args() {
  qd_install_missing
  build_only=0
  args=("$@")
  if [[ ${1:-} == --build-only ]]; then build_only=1; args=("${@:2}"); fi
}

# The stages of a cross build's script (windows or web, $1): installs what is missing, then
# runs the stage $2 (default all): deps, sdl and sdl-checks prepare SDL (the deb-src entry; the
# libraries; their answers renewed and proved), any other stage runs the commands the caller's
# associative array QD_STAGES gives it.
qd_stages() {
  local system=$1 stage=${2:-all}
  qd_install_missing
  case $stage in
    deps) qd_sdl "$system" deb-src ;;
    sdl) qd_sdl "$system" ;;
    sdl-checks) qd_sdl "$system" checks ;;
    *)
      [ -n "${QD_STAGES[$stage]:-}" ] || { echo "unknown stage $stage" >&2; return 2; }
      eval "${QD_STAGES[$stage]}"
      ;;
  esac
}

# Configures the build folder $2 from the CMake preset $1 (CMakePresets.json) when it has none
# yet or the presets changed since, or again when the warnings choice (qd_werror_choice, whose
# default is $3) is given and differs from the folder's.
qd_configure() {
  local preset=$1 dir=$2 werror
  werror=$(qd_werror_choice "${3:-}")
  if [ ! -f "$dir/build.ninja" ] || [ CMakePresets.json -nt "$dir/CMakeCache.txt" ]; then
    cmake --preset "$preset" -B "$dir" --fresh ${werror:+"-DQD_WERROR=$werror"}
  elif [ -n "$werror" ] && ! grep -qx "QD_WERROR:BOOL=$werror" "$dir/CMakeCache.txt"; then
    cmake -S . -B "$dir" "-DQD_WERROR=$werror"
  fi
}

# The Linux build of ./play and ./test: the preset dev in build/.
qd_build() {
  qd_configure dev build && cmake --build build -j "$(nproc)"
}
