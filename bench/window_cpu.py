#!/usr/bin/env python3
"""The game in a window, paced at 50 fps: the share of a core it uses, sampled from the
kernel's run time of each of its threads (nanoseconds, not wall time: it holds while other
programs load the machine), over the whole measured stretch and over its worst second.

  window_cpu.py VOLTWAY OUT_DIR ROW

ROW is a highway map (an autopilot run of 20 s at the medium quality level, the world at the
window's full size, measured from its fifth second), "MainMenu"
(the game as a player starts it, left idle: measured from its fifth second, once the
promotion has opened) or "MainMenu-after-runs" (three highway runs through the menus and
back, then the main menu left idle for 20 s, measured from 3 s after the return). Prints one
JSON object.
"""
import json, os, resource, subprocess, sys, threading, time

exe, out, row = sys.argv[1:4]
MAPS = ["Town_Highway", "Village_Highway", "Desert_Highway"]


def run_time_ns(pid):
    """Each thread's run time so far, by thread id."""
    times = {}
    for t in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{t}/schedstat") as f:
                times[t] = int(f.read().split()[0])
        except OSError:
            pass  # a thread that has just ended
    return times


def used_s(a, b):
    """Run time between two samples of the threads alive at the second (a thread that ended
    in between is not counted: the game's threads last as long as it)."""
    return sum(ns - a.get(t, 0) for t, ns in b.items()) / 1e9


def flow(runs):
    """Clicks through the menus into a run and back, `runs` times; every click may miss (a
    loaded machine is slow to load a scene), the dump tells how many runs were played."""
    events, t = [], 1.0

    def click(at, path):
        events.append({"t": round(at, 2), "click": path, "optional": True})

    for i in range(runs):
        click(t, "Menu/PlayBtn")
        click(t + 0.4, "Menu/GameModesPanel/Mode0")
        click(t + 0.8, f"Menu/HighwayStagesPanel/{MAPS[i % len(MAPS)]}")
        click(t + 2.0, "Menu/VehicleMenu/selectButton")
        for dt in (4.5, 6.0, 7.5):
            click(t + dt, "FullSizePromo/FullScreenCarousel/CloseBtn")
            click(t + dt + 0.2, "AdScreen/Canvas/Close")
        events.append({"t": round(t + 5.0, 2), "autopilot": True})
        click(t + 15, "InGameUI/Canvas/Gameplay/Pause")
        events.append({"t": round(t + 16, 2), "optional": True,
                       "click": {"calls": "MenuHandlerGameplay.MainMenu"}})
        for dt in (17.5, 19.0):
            click(t + dt, "AdScreen/Canvas/Close")
        t += 21
    return events, t


profile = f"{out}/window-{row}.db"
args = ["--profile", profile]
measure_from, seconds = 5.0, 20.0
if row == "MainMenu-after-runs":
    events, back = flow(3)
    with open(f"{out}/window-{row}-input.json", "w") as f:
        json.dump(events, f)
    measure_from, seconds = back + 3, back + 20
    args += ["--input", f"{out}/window-{row}-input.json", "--dump", f"{out}/window-{row}-dump.json"]
elif row != "MainMenu":
    args += ["--scene", row, "--autopilot", "--pref", "GraphicsQuality=1"]
args += ["--seconds", str(seconds)]

t0 = time.monotonic()
p = subprocess.Popen([exe, *args], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
interactive = []


def read_log():
    for line in p.stderr:
        if "main menu interactive" in line and not interactive:
            interactive.append(time.monotonic() - t0)


reader = threading.Thread(target=read_log)
reader.start()
samples = []  # (seconds since launch, run time of each thread)
while p.poll() is None:
    try:
        samples.append((time.monotonic() - t0, run_time_ns(p.pid)))
    except OSError:
        break
    time.sleep(0.25)
p.wait()
reader.join()
wall = time.monotonic() - t0
u = resource.getrusage(resource.RUSAGE_CHILDREN)

# Up to half a second before the end: the game is closing down after that.
inside = [s for s in samples if measure_from <= s[0] <= samples[-1][0] - 0.5] if samples else []
cores = worst = 0.0
if len(inside) >= 2:
    cores = used_s(inside[0][1], inside[-1][1]) / (inside[-1][0] - inside[0][0])
    for i, (ta, ca) in enumerate(inside):
        later = [s for s in inside[i:] if s[0] - ta >= 1.0]
        if later:
            tb, cb = later[0]
            worst = max(worst, used_s(ca, cb) / (tb - ta))
result = {"cores": cores, "worst_second_cores": worst, "measured_s": inside[-1][0] - inside[0][0]
          if len(inside) >= 2 else 0, "wall_s": wall, "peak_rss_mb": u.ru_maxrss / 1024,
          "status": p.returncode}
if interactive:
    result["menu_interactive_s"] = interactive[0]
if row == "MainMenu-after-runs":
    try:
        with open(f"{out}/window-{row}-dump.json") as f:
            d = json.load(f)
        result["runs"] = d["profile"].get("TotalHighwayPlays", 0)
        result["scene"] = d["scene"]
    except (OSError, ValueError, KeyError):
        result["runs"] = 0
for f in os.listdir(out):
    if f.startswith(f"window-{row}.db") or f in (f"window-{row}-input.json",
                                                 f"window-{row}-dump.json"):
        os.remove(os.path.join(out, f))
print(json.dumps({"window": result}))
