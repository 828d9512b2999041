#!/usr/bin/env bash
# Runs every benchmark program of a release build, then a headless frame benchmark of the
# voltway binary on each highway map and the game in a window, and prints all their figures
# in one table at the end, each budget beside its figure (bench/table.py).
set -uo pipefail
build=${1:-build/release}
out=$build/bench-results
mkdir -p "$out"
rm -f "$out"/*.json
status=0
for b in "$build"/bench/bench_*; do
    [ -x "$b" ] || continue
    [ "${b##*/}" = bench_render ] && continue
    echo "== $b"
    "$b" --benchmark_out="$out/${b##*/}.json" --benchmark_out_format=json || status=1
done
# The rendered maps one process each (map, then quality level 0 low, 1 medium, 2 high), so
# that each one's resident peak is its own.
for map in 0 1 2 3; do
    for level in 0 1 2; do
        echo "== $build/bench/bench_render $map/$level"
        "$build/bench/bench_render" --benchmark_filter="BM_RenderedHighway/$map/$level/" \
            --benchmark_out="$out/bench_render-$map-$level.json" --benchmark_out_format=json ||
            status=1
    done
done
for scene in Town_Highway Village_Highway Desert_Highway Jungle_Highway; do
    echo "== voltway --bench $scene"
    "$build/src/voltway" --headless --autopilot --scene "$scene" --seconds 120 --bench \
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
    SDL_VIDEODRIVER=offscreen python3 "$(dirname "$0")/window_cpu.py" "$build/src/voltway" "$out" "$row" \
        >"$out/window-$row.json" || status=1
done
python3 "$(dirname "$0")/table.py" "$out" data || status=1
exit $status
