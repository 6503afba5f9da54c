#!/usr/bin/env bash
# The browser build: installs Debian's emscripten, builds SDL2, SDL2_mixer and SDL2_image from
# Debian's source packages into a cache with emscripten (cmake/sdl.cmake), builds the game as
# a static page (a folder any static web host serves), runs the game-logic tests under node and the page's
# end-to-end tests in Debian's Chromium, then a smoke set of them in Firefox ESR and WebKit.
# Usage: tools/scripts/web.sh [deps|sdl|sdl-checks|build|test|e2e|smoke|all] (default all);
# deps installs the packages and the deb-src entry and stops; sdl-checks renews the SDL builds'
# stale configure-check answers and proves that each answers file changes no configure result;
# smoke runs only the other engines' smoke sets.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/scripts/deps.sh

# chromium, firefox-esr and webkit2gtk-driver (WebKitWebDriver, with MiniBrowser in the
# libwebkit2gtk-4.1-0 it depends on, shown on Xvfb) are for the browser tests; the nodejs
# package brings npm where it comes from NodeSource, so npm is asked for only when it is missing.
QD_PACKAGES=(cmake ninja-build pkg-config dpkg-dev ccache emscripten nodejs chromium googletest
  gzip firefox-esr webkit2gtk-driver xvfb xauth)
command -v npm >/dev/null || QD_PACKAGES+=(npm)
QD_WEB_BUILD="${QD_WEB_BUILD:-build-web}"
# The build runs emscripten's tools with the system's node modules and Python, as the CMake
# preset web says for its configure.
export NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3

# Builds the page (into $QD_WEB_BUILD/page) and the test programs (the CMake preset web, whose
# toolchain file finds SDL in the cache); ctest runs the tests with node.
web_build() {
  qd_sdl web || return 1
  local werror
  werror=$(qd_werror_choice)
  qd_configure web "$QD_WEB_BUILD" || return 1
  # The linker's tools print their warnings past the compiler's -Werror (binaryen's, of an
  # ASYNCIFY list that matches nothing, say): where warnings are errors, they fail the build.
  local log="$QD_WEB_BUILD/build.log"
  cmake --build "$QD_WEB_BUILD" -j "${QD_JOBS:-2}" 2>&1 | tee "$log"
  [ "${PIPESTATUS[0]}" -eq 0 ] || return 1
  if [ "$werror" = ON ] && grep -i 'warning' "$log" | grep -v '^\[[0-9]*/[0-9]*\] '; then
    echo "the browser build printed warnings (above)" >&2
    return 1
  fi
  web_sizes
}

# The page's files and what they weigh gzipped, which is what a host sends.
web_sizes() {
  local f total=0 size
  for f in "$QD_WEB_BUILD"/page/*; do
    size=$(gzip -9 -c "$f" | wc -c)
    total=$((total + size))
    echo "$(basename "$f"): $(stat -c %s "$f") bytes, $size gzipped"
  done
  echo "page: $total bytes gzipped"
  ((total < 2 * 1024 * 1024)) || { echo "the page is 2 MB or more gzipped" >&2; return 1; }
}

web_test() {
  ctest --test-dir "$QD_WEB_BUILD" --output-on-failure -j "${QD_JOBS:-2}"
}

# The node modules of the browser tests, from the committed lock file, in the build folder:
# npm's puppeteer-core (never puppeteer, which downloads a browser of its own) and
# selenium-webdriver.
web_modules() {
  local modules="$QD_WEB_BUILD/e2e"
  local source=tests/e2e/web
  mkdir -p "$modules"
  if ! cmp -s "$source/package-lock.json" "$modules/package-lock.json" ||
    [ ! -d "$modules/node_modules" ]; then
    cp "$source/package.json" "$source/package-lock.json" "$modules/"
    (cd "$modules" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund) || return 1
  fi
}

# The node modules' folder, whether the build folder's name is relative or absolute.
web_node_path() {
  echo "$(cd "$QD_WEB_BUILD/e2e" && pwd)/node_modules"
}

# The page in real browsers: every check in Debian's Chromium, then the smoke set in the other
# engines; each engine's checks run even when another's failed.
web_e2e() {
  web_modules || return 1
  local rc=0
  NODE_PATH="$(web_node_path)" node tests/e2e/web/run.js "$QD_WEB_BUILD/page" \
    tests/golden/title.bmp "$QD_WEB_BUILD/e2e/screenshots" || rc=1
  web_smoke || rc=1
  return $rc
}

# The smoke set in Firefox ESR (headless, through puppeteer-core over WebDriver BiDi) and in
# WebKit (MiniBrowser on Xvfb, through WebKitWebDriver and selenium-webdriver); prints each
# engine's time.
web_smoke() {
  web_modules || return 1
  local engine start rc=0 display=()
  for engine in firefox webkit; do
    start=$SECONDS
    if [ $engine = webkit ]; then display=(xvfb-run -a -s "-screen 0 1280x1024x24"); fi
    if NODE_PATH="$(web_node_path)" "${display[@]}" node tests/e2e/web/smoke.js \
      $engine "$QD_WEB_BUILD/page" tests/golden/title.bmp "$QD_WEB_BUILD/e2e/screenshots/$engine"
    then
      echo "$engine smoke passed in $((SECONDS - start)) s"
    else
      echo "$engine smoke FAILED after $((SECONDS - start)) s"
      rc=1
    fi
  done
  return $rc
}

declare -A QD_STAGES=([build]=web_build [test]="web_build && web_test"
  [e2e]="web_build && web_e2e" [smoke]="web_build && web_smoke"
  [all]="web_build && web_test && web_e2e")

qd_stages web "$@"; exit $?  # one line: an edit of this file while it runs never runs a changed tail
