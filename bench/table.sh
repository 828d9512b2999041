#!/usr/bin/env bash
# Runs every benchmark program of a release build, then a headless frame benchmark of the
# voltway binary on each highway map, and prints all their figures in one table at the end.
set -uo pipefail
build=${1:-build/release}
out=$build/bench-results
mkdir -p "$out"
rm -f "$out"/*.json
status=0
for b in "$build"/bench/bench_*; do
    [ -x "$b" ] || continue
    echo "== $b"
    "$b" --benchmark_out="$out/${b##*/}.json" --benchmark_out_format=json || status=1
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
python3 - "$out" <<'PY' || status=1
import json, pathlib, sys
rows = []
for f in sorted(pathlib.Path(sys.argv[1]).glob("*.json")):
    try:
        d = json.loads(f.read_text() or "null")
    except json.JSONDecodeError:
        rows.append((f.stem, "(no result)", "", "", ""))
        continue
    if d is None:
        rows.append((f.stem, "(no result)", "", "", ""))
    elif "window" in d:
        w = d["window"]
        extra = "".join(f", {k}={w[k]:.3g}" if isinstance(w[k], float) else f", {k}={w[k]}"
                        for k in ("menu_interactive_s", "runs", "scene") if k in w)
        rows.append((f.stem, f"{w['measured_s']:.0f} s measured at 50 fps, offscreen GL",
                     f"{w['cores']:.3f} cores", f"{w['worst_second_cores']:.3f} worst 1 s",
                     f"wall={w['wall_s']:.1f} s, peak_rss_mb={w['peak_rss_mb']:.1f}, "
                     f"exit={w['status']}{extra}"))
    elif "benchmarks" in d:
        skip = {"name", "run_name", "run_type", "family_index", "per_family_instance_index",
                "repetitions", "repetition_index", "threads", "iterations", "real_time",
                "cpu_time", "time_unit", "aggregate_name", "aggregate_unit", "label"}
        for b in d["benchmarks"]:
            extra = ", ".join(f"{k}={v:.4g}" for k, v in b.items()
                              if k not in skip and isinstance(v, (int, float)))
            rows.append((f.stem, b["name"], f"{b['real_time']:.4g} {b['time_unit']}",
                         f"{b['cpu_time']:.4g} {b['time_unit']}", extra))
    else:
        fu = d.get("frame_us", {})
        rows.append((f.stem, "frame (120 s, autopilot)", f"{fu.get('median', 0):.4g} us median",
                     f"{fu.get('p99', 0):.4g} us p99",
                     f"max={fu.get('max', 0):.4g} us, peak_rss_mb={d.get('peak_rss_mb', 0)}, "
                     f"physics_share={d.get('physics_share', 0)}"))
w = [max(len(r[i]) for r in rows + [("program", "benchmark", "time", "cpu", "")]) for i in range(4)]
print()
print(f"{'program':<{w[0]}}  {'benchmark':<{w[1]}}  {'time':>{w[2]}}  {'cpu':>{w[3]}}  figures")
for r in rows:
    print(f"{r[0]:<{w[0]}}  {r[1]:<{w[1]}}  {r[2]:>{w[2]}}  {r[3]:>{w[3]}}  {r[4]}")
PY
exit $status
