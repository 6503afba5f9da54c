# Sourced by ./test and ./play: installs the Debian packages the build, the tests and the
# asset generator need, when they are missing.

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

# The cmake arguments that compile through ccache, when it is installed (nothing otherwise).
qd_compiler_launcher() {
  if command -v ccache >/dev/null; then
    echo -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
  fi
}

# Configures the folder $1 with clang (through ccache when it is installed); further cmake
# arguments follow it. Warnings are errors as qd_werror_choice says (default off).
qd_configure_clang() {
  local dir="$1"
  shift
  cmake -S . -B "$dir" -G Ninja $(qd_compiler_launcher) -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DQD_WERROR="$(qd_werror_choice OFF)" "$@"
}

qd_build() {
  local dir="$1"
  local werror
  werror=$(qd_werror_choice)
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja $(qd_compiler_launcher) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      ${werror:+"-DQD_WERROR=$werror"} ||
      return 1
  elif [ -n "$werror" ] && ! grep -qx "QD_WERROR:BOOL=$werror" "$dir/CMakeCache.txt"; then
    # An existing folder is configured again only when the choice is asked for and differs.
    cmake -S . -B "$dir" "-DQD_WERROR=$werror" || return 1
  fi
  cmake --build "$dir" -j "$(nproc)"
}

# The CPU time (user and system, whole seconds) of the finished processes that the shell with
# the process id $1 started, their own children included.
qd_children_cpu() {
  awk -v hz="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); printf "%.0f\n", ($14 + $15) / hz }' \
    "/proc/$1/stat"
}
