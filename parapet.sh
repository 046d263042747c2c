#!/usr/bin/env bash
# One entry point for setting up, building, playing and testing Parapet.
#   ./parapet.sh play [game options]   install what is missing, build (release), start the game
#   ./parapet.sh test                  install what is missing, build and run every test
#                                      (release, then AddressSanitizer + UBSan)
#   ./parapet.sh build [preset]        build only (release by default)
#   ./parapet.sh bench                 build and run the benchmarks
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(cmake ninja-build g++ pkg-config clang-format
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libvorbis-dev libbox2d-dev
  nlohmann-json3-dev libsqlite3-dev libimgui-dev libutf8proc-dev libgtest-dev libgmock-dev
  libbenchmark-dev
  fonts-dejavu-core fonts-wqy-microhei fonts-league-spartan xvfb xauth)

JOBS="${PARAPET_JOBS:-2}"

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local line="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "These Debian packages are missing. Run as root:" >&2
    echo "  $line" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
}

build() {
  local preset="$1"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$JOBS"
}

cmd="${1:-play}"
shift || true
case "$cmd" in
  play)
    install_missing
    build release
    exec ./build/release/parapet "$@"
    ;;
  test)
    install_missing
    build release
    ctest --preset release -j "$JOBS"
    build asan
    ctest --preset asan -j "$JOBS"
    ;;
  build)
    install_missing
    build "${1:-release}"
    ;;
  bench)
    install_missing
    build release
    ./build/release/parapet_bench "$@"
    ;;
  *)
    echo "usage: $0 play|test|build [preset]|bench" >&2
    exit 2
    ;;
esac
