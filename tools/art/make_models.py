"""Runs the Blender generators for every model of the game (plain python3, Blender on PATH):

    python3 tools/art/make_models.py OUT_DIR [--jobs N] [--only SUBSTRING]

writes OUT_DIR/<group>/<name>.glb for every entry of MODELS. `make art` points it at a
scratch folder, compares the result with data/models (tools/art/check_models.py) and then
copies it over data/models.
"""
import argparse
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from vehicle_looks import GROUPS  # noqa: E402
import prop_looks  # noqa: E402


def models():
    """(relative output path, script, script arguments) of every model."""
    out = []
    for group, (folder, names) in GROUPS.items():
        for name in names:
            out.append((f"{group}/{name}.glb", "vehicle.py", [f"{folder}/{name}"]))
    for group, name in prop_looks.all_models():
        out.append((f"{group}/{name}.glb", "props.py", [name]))
    return out


def blender_env():
    # Blender takes its Python home from the first python3 on PATH: keep the system's ahead of
    # any version manager's, whose site has no numpy for the glTF exporter.
    env = dict(os.environ)
    env["PATH"] = "/usr/bin:/bin:" + env.get("PATH", "")
    for key in ("PYTHONHOME", "PYTHONPATH"):
        env.pop(key, None)
    return env


def run(out_dir, entry):
    rel, script, extra = entry
    path = os.path.join(out_dir, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    cmd = ["blender", "-b", "--factory-startup", "--python-exit-code", "1",
           "--python", os.path.join(HERE, script), "--", path] + extra
    p = subprocess.run(cmd, capture_output=True, text=True, env=blender_env())
    ok = p.returncode == 0 and os.path.exists(path)
    tail = [line for line in p.stdout.splitlines() if "triangles" in line]
    return rel, ok, (tail[-1] if tail else p.stdout[-2000:] + p.stderr[-2000:])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out_dir")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--only", default="")
    a = ap.parse_args()
    todo = [m for m in models() if a.only in m[0]]
    failed = 0
    with ThreadPoolExecutor(a.jobs) as pool:
        for rel, ok, msg in pool.map(lambda e: run(a.out_dir, e), todo):
            print(("ok   " if ok else "FAIL ") + rel + ("" if ok else "\n" + msg), flush=True)
            failed += not ok
    print(f"{len(todo) - failed} models written, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
