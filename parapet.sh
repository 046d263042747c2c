#!/usr/bin/env bash
# One entry point for setting up, building, playing and testing Parapet.
#   ./parapet.sh play [game options]   install what is missing, build (release), start the game
#   ./parapet.sh test                  install what is missing, build and run every test
#                                      (release, then AddressSanitizer + UBSan)
#   ./parapet.sh build [preset]        build only (release by default)
#   ./parapet.sh bench                 build and run the benchmarks
#   ./parapet.sh fuzz [seconds]        build the libFuzzer targets (clang) and run each for
#                                      that long (60 s by default) from seeds out of content/
#   ./parapet.sh stress                the stress battles: time, allocations and the bare
#                                      queries, then instructions per frame under callgrind
#   ./parapet.sh trials [N]            N kill trials on a save (1000 by default)
#   ./parapet.sh soak [minutes]        battles back to back for that long (60 by default),
#                                      memory and object counts once a minute
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(cmake ninja-build g++ pkg-config clang-format
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libvorbis-dev libbox2d-dev
  nlohmann-json3-dev libsqlite3-dev libimgui-dev libutf8proc-dev libgtest-dev libgmock-dev
  libbenchmark-dev default-jdk-headless
  fonts-dejavu-core fonts-wqy-microhei fonts-league-spartan xvfb xauth)

# Only the fuzz entry needs these.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)

JOBS="${PARAPET_JOBS:-2}"

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}" "$@"; do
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

# Seeds of each target, from content/ (WAV and text seeds are small files in tests/fuzz/seeds/).
fuzz_seeds() {
  case "$1" in
    scene) find content/scenes -name '*.json' ;;
    prefab) find content/prefabs content/Resources -name '*.json' -not -path '*Localization*' ;;
    level) find content/levels -name '*.json' ;;
    localization) find content/Resources/Localization -name '*.json' ;;
    text) find tests/fuzz/seeds/text -type f ;;
    recipe) find content/audio -name '*.json' ;;
    wav) find tests/fuzz/seeds/wav content/audio -name '*.wav' ;;
    ogg) find tests/engine/audio/fixtures content/audio -name '*.ogg' ;;
    input) find content/scripts -name '*.json' ;;
    clip) find content/anim -name '*.clip.json' ;;
    controller) find content/anim -name '*.controller.json' ;;
    adconfig) find tests/fuzz/seeds/adconfig -type f ;;
    replay) find tests/fuzz/seeds/replay -type f ;;
  esac
}

# Runs every target for $1 seconds. The corpus grows in build/fuzz/corpus/<target>; a crash,
# hang or sanitizer report leaves its input in build/fuzz/crashes/<target>/ (once fixed, keep it
# in tests/fuzz/regressions/<target>/, which the test command replays).
run_fuzz() {
  local seconds="$1" failed=() dir="${PARAPET_FUZZ_DIR:-build/fuzz}"
  export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
  for target in scene prefab level localization text recipe wav ogg input clip controller \
      adconfig replay; do
    local corpus="$dir/corpus/$target" crashes="$dir/crashes/$target"
    mkdir -p "$corpus" "$crashes"
    fuzz_seeds "$target" | while read -r seed; do cp "$seed" "$corpus/"; done
    cp tests/fuzz/regressions/"$target"/* "$corpus/" 2>/dev/null || true
    echo "== fuzz_$target for ${seconds} s"
    if ! "$dir/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
        -print_final_stats=1 -artifact_prefix="$crashes/" "$corpus" 2>"$dir/$target.log"; then
      failed+=("$target")
      grep -E "ERROR|runtime error|Test unit written" "$dir/$target.log" | head -5 || true
    fi
  done
  if [ ${#failed[@]} -ne 0 ]; then
    echo "Fuzzing found problems in: ${failed[*]} (inputs in $dir/crashes/, logs in $dir/)" >&2
    exit 1
  fi
  echo "Fuzzing found nothing in any target."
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
  stress)
    install_missing valgrind
    build release
    tools/stress_times.sh build/release/parapet_bench
    tools/stress_callgrind.sh build/release/parapet_bench
    ;;
  trials)
    install_missing
    build release
    ./build/release/parapet_drill trials "${1:-1000}"
    ;;
  soak)
    install_missing
    build release
    ./build/release/parapet_drill soak "${1:-60}" --check
    ;;
  fuzz)
    install_missing "${FUZZ_PACKAGES[@]}"
    build fuzz
    run_fuzz "${1:-60}"
    ;;
  *)
    echo "usage: $0 play|test|build [preset]|bench|fuzz [seconds]|stress|trials [N]|soak [minutes]" >&2
    exit 2
    ;;
esac
