#!/usr/bin/env bash
# Runs every benchmark program of a release build, then a headless frame benchmark of the
# voltway binary on each highway map and the game in a window, and prints all their figures
# in one table at the end, each budget beside its figure (bench/table.py).
#
# The budgets are for a machine with two cores. On one with more, every row runs pinned to two
# of them (taskset), so that the game, the software rasteriser's threads and whatever else
# they wake share two cores as they would there: BENCH_CORES names them (a taskset list, such
# as "6,7"; by default the first two this shell may use; "all" for no pinning). Where there
# are only two there is nothing to pin. BENCH_LAUNCHES launches give the launch time's median.
set -uo pipefail
build=${1:-build/release}
out=$build/bench-results
mkdir -p "$out"
rm -f "$out"/*.json
status=0
usable=$(python3 -c 'import os; print(",".join(map(str, sorted(os.sched_getaffinity(0)))))')
cores=${BENCH_CORES:-$(echo "$usable" | cut -d, -f1-2)}
pin=()
if [ "$cores" != all ] && [ "$(echo "$usable" | tr , '\n' | wc -l)" -gt 2 ]; then
    if ! taskset -c "$cores" true 2>/dev/null; then
        echo "bench: BENCH_CORES=$cores is not a list of cores this machine has ($usable)" >&2
        exit 2
    fi
    pin=(taskset -c "$cores")
    echo "== every row pinned to cores $cores (of $usable)"
fi
export BENCH_PINNED=${pin[*]:+$cores}
for b in "$build"/bench/bench_*; do
    [ -x "$b" ] || continue
    [ "${b##*/}" = bench_render ] && continue
    echo "== $b"
    "${pin[@]}" "$b" --benchmark_out="$out/${b##*/}.json" --benchmark_out_format=json || status=1
done
# The rendered maps one process each (map, then quality level 0 low, 1 medium, 2 high), so
# that each one's resident peak is its own.
for map in 0 1 2 3; do
    for level in 0 1 2; do
        echo "== $build/bench/bench_render $map/$level"
        "${pin[@]}" "$build/bench/bench_render" --benchmark_filter="BM_RenderedHighway/$map/$level/" \
            --benchmark_out="$out/bench_render-$map-$level.json" --benchmark_out_format=json ||
            status=1
    done
done
for scene in Town_Highway Village_Highway Desert_Highway Jungle_Highway; do
    echo "== voltway --bench $scene"
    "${pin[@]}" "$build/src/voltway" --headless --autopilot --scene "$scene" --seconds 120 --bench \
        --profile "$out/profile-$scene.db" 2>"$out/voltway-$scene.log" | tail -1 \
        >"$out/voltway-$scene.json" || status=1
    rm -f "$out/profile-$scene.db"*
done
# In a window (offscreen GL, as on a machine without a display) the game paces itself at 50
# frames a second: what counts there is the share of a core it uses (on average and in its
# worst second) and its resident peak. "MainMenu" is the game as a player starts it, sitting
# idle on the main menu; "MainMenu-after-runs" the same menu after three runs and back.
for row in Town_Highway Village_Highway Desert_Highway Jungle_Highway MainMenu \
    MainMenu-after-runs; do
    echo "== voltway in a window, $row"
    SDL_VIDEODRIVER=offscreen "${pin[@]}" python3 "$(dirname "$0")/window_cpu.py" "$build/src/voltway" "$out" "$row" \
        >"$out/window-$row.json" || status=1
done
echo "== voltway launched ${BENCH_LAUNCHES:-7} times to its main menu"
SDL_VIDEODRIVER=offscreen "${pin[@]}" python3 "$(dirname "$0")/launch.py" "$build/src/voltway" "$out" \
    "${BENCH_LAUNCHES:-7}" >"$out/launch.json" || status=1
python3 "$(dirname "$0")/table.py" "$out" data || status=1
exit $status
