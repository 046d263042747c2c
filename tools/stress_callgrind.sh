#!/usr/bin/env bash
# Instructions per frame of the stress battles (bench/StressBattleBench.cpp) under callgrind:
# the whole frame (StressFrame) beside the same frame's bare queries into raw Box2D trees
# (BareFrame::Run), each counted inclusively and divided by the frames measured.
#   tools/stress_callgrind.sh [bench binary] [frames]
# The binary defaults to build/release/parapet_bench; 60 frames of each battle by default.
# PARAPET_STRESS_CASES picks the battles (a benchmark filter on the counts, default all three).
set -euo pipefail
cd "$(dirname "$0")/.."
bench="${1:-build/release/parapet_bench}"
frames="${2:-60}"
cases="${PARAPET_STRESS_CASES:-enemies:50/|enemies:300/|enemies:2000/}"
command -v valgrind >/dev/null || { echo "valgrind is missing (apt-get install valgrind)" >&2; exit 1; }
[ -x "$bench" ] || { echo "no benchmark binary at $bench (./parapet.sh build)" >&2; exit 1; }
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy PARAPET_STRESS_FRAMES="$frames"
printf '%-34s %16s %16s %8s\n' battle frame_instr bare_instr ratio
IFS='|' read -ra picks <<<"$cases"
for pick in "${picks[@]}"; do
  valgrind --tool=callgrind --callgrind-out-file="$out/cg.out" --collect-atstart=no \
    --toggle-collect='*StressFrame*' --toggle-collect='*BareFrame::Run*' \
    "$bench" --benchmark_filter="BM_StressBattle/${pick}" >"$out/run.log" 2>&1
  # Inclusive instructions of each function, from the annotated profile.
  callgrind_annotate --inclusive=yes --threshold=100 "$out/cg.out" >"$out/annotated.txt" 2>/dev/null
  frame=$(grep -m1 'StressFrame' "$out/annotated.txt" | awk '{gsub(",","",$1); print $1}')
  bare=$(grep -m1 'BareFrame::Run' "$out/annotated.txt" | awk '{gsub(",","",$1); print $1}')
  name=$(grep -o '^BM_StressBattle/[^ ]*' "$out/run.log" | head -1 | sed 's|BM_StressBattle/||; s|/iterations.*||')
  awk -v n="$name" -v f="${frame:-0}" -v b="${bare:-0}" -v k="$frames" 'BEGIN {
    printf "%-34s %16.0f %16.0f %8.2f\n", n, f / k, b / k, (b > 0 ? f / b : 0) }'
  if [ -n "${PARAPET_STRESS_KEEP:-}" ]; then cp "$out/cg.out" "$PARAPET_STRESS_KEEP.${pick//[:\/]/_}"; fi
done
