#!/usr/bin/env bash
# The soak: headless with the autopilot taking turns with random driving (--wander),
# SOAK_SECONDS of game time (default an hour) on each scene of tools/soak_scenes.txt, a
# loop of runs, restarts and returns to the main menu through the in-game menu, and the full
# monkey. SOAK_JOBS runs at once. Prints one table and fails on memory growth over 5 % after
# warm-up, any error logged, any rigid body whose values stopped being numbers, or the
# player's vehicle falling out of the world. The monkey's memory is shown but not judged: it
# goes through each scene once, and a first load is not a leak (the menu loop judges repeated
# loads).
#   tools/soak.sh BUILD/src/voltway           SOAK_SECONDS=10 for a smoke version
# SOAK_MONKEY_BIN runs the monkey a second time with another build: `make soak` gives it the
# sanitizer build, so that assertions and memory errors count too (the sanitizer also keeps
# freed blocks in quarantine on purpose).
set -uo pipefail
bin=${1:?usage: tools/soak.sh path/to/voltway}
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${SOAK_SECONDS:-3600}
jobs=${SOAK_JOBS:-$(nproc)}
monkey_actions=${SOAK_MONKEY_ACTIONS:-10000}
data=${SOAK_DATA:-$root/data}
out=${SOAK_OUT:-$root/build/soak}
rm -rf "$out"
mkdir -p "$out"

scenes=()
skipped=()
while read -r line; do
    line=${line%%#*}
    line=$(echo "$line" | tr -d '[:space:]')
    [ -z "$line" ] && continue
    if [ -f "$data/scenes/$line.json" ]; then scenes+=("$line"); else skipped+=("$line"); fi
done <"${SOAK_SCENES:-$root/tools/soak_scenes.txt}"

# The menu loop: every 40 s tap through the main menu to the next scene (play, its mode, its
# map, start), restart it once from the pause panel, then go back to the main menu from there.
# A run may have ended by the time a tap comes, so the run's own buttons are optional;
# scene_changes in the report shows the loop really went round. The loop's profile owns the
# arena and helicopter modes (OwnedModeIndex2 and 3) and a helicopter to fly there
# (OwnedCarIndex14), as a player who bought them; START in the garage starts the vehicle on
# show. Full-screen ads and the start-up promotion hold game time until closed, so the loop
# closes each as a player would, once it can have come up.
python3 - "$seconds" "$out/menu_loop.json" "${scenes[@]}" <<'PY'
import json, sys
seconds, path, scenes = float(sys.argv[1]), sys.argv[2], sys.argv[3:]
def taps(scene):
    if scene.endswith("_Highway"): return ["GameModesPanel/Mode0", "HighwayStagesPanel/" + scene]
    if scene.endswith("_FreeRide"): return ["GameModesPanel/Mode1", "FreeRideStagesPanel/" + scene]
    return ["GameModesPanel/Mode2" if scene == "Arena" else "GameModesPanel/Mode3"]
ev, t, i = [], 1.0, 0
opt = lambda e: dict(e, optional=True)
close_ad = lambda at: opt({"t": at, "click": "AdScreen/Canvas/Close"})
ev.append(opt({"t": 4.2, "click": "FullSizePromo/FullScreenCarousel/CloseBtn"}))
while t < seconds and scenes:
    s = scenes[i % len(scenes)]
    menu = ["PlayBtn"] + taps(s) + ["VehicleMenu/selectButton"]
    ev += [{"t": t + 0.4 * k, "click": "Menu/" + m} for k, m in enumerate(menu)]
    ev += [close_ad(t + 4.4), close_ad(t + 5.6),
           {"t": t + 6, "autopilot": True},
           opt({"t": t + 14, "click": "InGameUI/Canvas/Gameplay/Pause"}),
           opt({"t": t + 15, "click": "InGameUI/Canvas/OptionsMenu/Restart"}),
           close_ad(t + 16.4),
           {"t": t + 19, "autopilot": True},
           opt({"t": t + 30, "click": "InGameUI/Canvas/Gameplay/Pause"}),
           opt({"t": t + 31, "click": {"calls": "MenuHandlerGameplay.MainMenu"}}),
           close_ad(t + 32.4)]
    t, i = t + 40, i + 1
ev.sort(key=lambda e: e["t"])
json.dump(ev, open(path, "w"), indent=0)
PY

monkey_bin=${SOAK_MONKEY_BIN:-}

run() {  # name, the binary, then the voltway arguments
    local name=$1 exe=$2
    shift 2
    "$exe" --headless --soak --profile "$out/$name.db" "$@" >"$out/$name.out" 2>"$out/$name.err"
    echo $? >"$out/$name.status"
}

names=()
start() {
    names+=("$1")
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
    run "$@" &
}
for s in "${scenes[@]}"; do
    start "$s" "$bin" --scene "$s" --autopilot --wander 1 --seconds "$seconds"
done
start menu_loop "$bin" --input "$out/menu_loop.json" --seconds "$seconds" \
    --pref OwnedModeIndex2=1 --pref OwnedModeIndex3=1 --pref OwnedCarIndex14=1
# As after a first run: "Continue" on a first launch has no scene to load (and says so).
start monkey "$bin" --monkey 1 --monkey-actions "$monkey_actions" --pref-str SceneIndex=Town_Highway
if [ -n "$monkey_bin" ]; then
    start monkey_sanitized "$monkey_bin" --monkey 1 --monkey-actions "$monkey_actions" \
        --pref-str SceneIndex=Town_Highway
fi
wait

python3 - "$out" "$seconds" "${names[@]}" -- "${skipped[@]}" <<'PY'
import json, pathlib, sys
out, seconds = pathlib.Path(sys.argv[1]), float(sys.argv[2])
rest = sys.argv[3:]
cut = rest.index("--")
names, skipped = rest[:cut], rest[cut + 1:]
cols = ["run", "game s", "frames", "warm MB", "peak MB", "final MB", "growth %", "errors",
        "NaN bodies", "falls", "scene loads", "result"]
rows, failed = [], False
for n in names:
    status = int((out / f"{n}.status").read_text().strip() or 1)
    lines = [l for l in (out / f"{n}.out").read_text().splitlines() if l.startswith("{")]
    soak = next((json.loads(l)["soak"] for l in reversed(lines) if '"soak"' in l), None)
    if soak is None:
        rows.append([n] + [""] * 10 + [f"FAILED: no report (exit {status})"])
        failed = True
        continue
    why = []
    if status != 0: why.append(f"exit {status}")
    # The monkey goes through each scene once, so its memory steps up with every first
    # load; repeated loads are the menu loop's to judge.
    if soak["growth_pct"] > 5 and not n.startswith("monkey"): why.append("memory grew")
    if soak["errors"] > 0: why.append("errors")
    if soak["nonfinite_bodies"] > 0: why.append("NaN: " + soak["first_nonfinite"])
    if soak.get("falls", 0) > 0: why.append("fell out of the world: " + soak["first_fall"])
    if n == "menu_loop" and seconds >= 60 and soak["scene_changes"] == 0:
        why.append("the loop changed no scene")
    failed = failed or bool(why)
    rows.append([n, f"{soak['frames'] / 50:.0f}", soak["frames"], f"{soak['warm_rss_mb']:.1f}",
                 f"{soak['peak_rss_mb']:.1f}", f"{soak['final_rss_mb']:.1f}",
                 f"{soak['growth_pct']:.2f}", soak["errors"], soak["nonfinite_bodies"],
                 soak.get("falls", 0), soak["scene_changes"], "FAILED: " + ", ".join(why) if why else "ok"])
for n in skipped:
    rows.append([n] + [""] * 10 + ["skipped: not in data/scenes yet"])
w = [max(len(str(r[i])) for r in rows + [cols]) for i in range(len(cols))]
print()
print("  ".join(str(c).ljust(w[i]) for i, c in enumerate(cols)))
for r in rows:
    print("  ".join(str(c).ljust(w[i]) for i, c in enumerate(r)))
print(f"\nlogs: {out}/<run>.err")
sys.exit(1 if failed else 0)
PY
