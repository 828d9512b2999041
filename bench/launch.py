#!/usr/bin/env python3
"""Launch to an interactive main menu, as a player starts the game: the time from starting the
program to its log's "main menu interactive" line, in a window (offscreen GL where there is no
display), over several launches with a fresh profile each; one launch alone says little on a
machine where anything else runs. Prints one JSON object with the median and every launch.

  launch.py VOLTWAY OUT_DIR [LAUNCHES]   (LAUNCHES default 7)
"""
import json, os, statistics, subprocess, sys, time

exe, out = sys.argv[1:3]
launches = int(sys.argv[3]) if len(sys.argv) > 3 else 7
TIMEOUT_S = 30


def remove_profile(profile):
    for f in os.listdir(out):
        if f.startswith(os.path.basename(profile)):
            os.remove(os.path.join(out, f))


def launch(profile):
    """Seconds until the menu answered, or None if it never did."""
    remove_profile(profile)
    t0 = time.monotonic()
    p = subprocess.Popen([exe, "--profile", profile, "--seconds", str(TIMEOUT_S)],
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    seen = None
    for line in p.stderr:
        if "main menu interactive" in line:
            seen = time.monotonic() - t0
            break
    p.terminate()
    p.communicate()
    remove_profile(profile)
    return seen


times = [launch(f"{out}/launch.db") for _ in range(launches)]
answered = sorted(t for t in times if t is not None)
result = {"launches": launches, "answered": len(answered), "runs_s": times}
if answered:
    result["menu_interactive_s"] = statistics.median(answered)
    result["fastest_s"], result["slowest_s"] = answered[0], answered[-1]
print(json.dumps({"launch": result}))
