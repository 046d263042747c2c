#!/usr/bin/env bash
# Time per frame of the stress battles (bench/StressBattleBench.cpp), run in rounds on one core so
# a shared machine's load shows as spread instead of as one lucky or unlucky figure. Each round
# runs every battle once with every binary given, in turns; the lines give the fastest and the
# median round of each, with the frame's time over the bare queries' time in the same run.
#   tools/stress_times.sh [bench binary ...]
# Binaries default to build/release/parapet_bench. PARAPET_STRESS_ROUNDS (default 5) rounds,
# PARAPET_STRESS_FRAMES (default 600) frames a run, PARAPET_STRESS_CPU (default 0) the core.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -gt 0 ] || set -- build/release/parapet_bench
for bench in "$@"; do
    [ -x "$bench" ] || { echo "no benchmark binary at $bench (./parapet.sh build)" >&2; exit 1; }
done
rounds="${PARAPET_STRESS_ROUNDS:-5}"
cpu="${PARAPET_STRESS_CPU:-0}"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy PARAPET_STRESS_FRAMES="${PARAPET_STRESS_FRAMES:-600}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
cases=(50/ 300/ 2000/)
for ((r = 0; r < rounds; ++r)); do
    for c in "${cases[@]}"; do
        n=0
        for bench in "$@"; do
            # One line per run: frame microseconds, bare microseconds, allocations per frame.
            taskset -c "$cpu" "$bench" --benchmark_filter="BM_StressBattle/enemies:$c" 2>/dev/null |
                grep '^BM_StressBattle' | tr ' ' '\n' |
                awk -F= 'function us(v) { return v ~ /k$/ ? v * 1000 : v + 0 }
                    $1 == "frame_us" { f = us($2) } $1 == "bare_us" { b = us($2) }
                    $1 == "allocs/frame" { a = $2 + 0 } END { print f, b, a }' \
                    >>"$out/${c%/}.$n"
            n=$((n + 1))
        done
    done
done
printf '%-8s %-36s %22s %22s %10s\n' enemies binary 'fastest frame (ratio)' 'median frame (ratio)' allocs
for c in "${cases[@]}"; do
    n=0
    for bench in "$@"; do
        sort -n "$out/${c%/}.$n" | awk -v c="${c%/}" -v b="$bench" '
            { f[NR] = $1; q[NR] = $1 / $2; a = (a > $3 ? a : $3) }
            END {
                m = int((NR + 1) / 2)
                printf "%-8s %-36s %12.0f us (%.2fx) %12.0f us (%.2fx) %10g\n", c, b, f[1], q[1], f[m], q[m], a
            }'
        n=$((n + 1))
    done
done
