#!/usr/bin/env python3
"""Runs every generator of tools/gen, each into a fresh folder, and compares what it writes
with the committed data/: the generators are the source of every scene, template, setting and
drawn picture, so a file that differs, or that no generator writes, fails the check.

    python3 tools/gen/check_generated.py            # check (ctest runs this)
    python3 tools/gen/check_generated.py --update   # run every generator into data/

Files compare byte for byte: the generators write through one writer (common.write), so the
text of a file, not only its values, is theirs. Made elsewhere, and checked there:
"""
import concurrent.futures
import fnmatch
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.normpath(os.path.join(HERE, "..", "..", "data"))

# Files of data/ that no generator here writes, and why.
MADE_ELSEWHERE = {
    "models/*.glb": "Blender's models (make art; tools/art/check_models.py checks them, and "
                    "Blender's output differs a little from run to run)",
    "navmesh/*.navmesh": "navigation meshes baked by build/release/tools/bake_nav from the scenes "
                         "(the arena's test fails on a stale bake)",
    "audio/*.wav": "sounds synthesised by tools/make_sounds (its test compares the committed clips)",
    "fonts/*": "the font and its licence, as their authors ship them",
    "install/voltway.desktop": "the desktop entry, written by hand",
}
__doc__ += "".join(f"    {k}: {v}\n" for k, v in MADE_ELSEWHERE.items())

# Modules the generators import; run on their own they write nothing.
LIBRARIES = {"common.py", "ui_parts.py", "dressing.py", "heli_templates.py", "check_generated.py"}


def generators():
    return sorted(f for f in os.listdir(HERE) if f.endswith(".py") and f not in LIBRARIES)


def run(script, out_dir):
    env = {k: v for k, v in os.environ.items() if k != "VOLTWAY_DRESSING"}
    env["PYTHONDONTWRITEBYTECODE"] = "1"  # a check leaves the source tree as it found it
    p = subprocess.run([sys.executable, os.path.join(HERE, script), out_dir], env=env,
                       capture_output=True, text=True, timeout=600)
    return p.returncode, p.stderr


def files_under(root):
    out = {}
    for d, _, names in os.walk(root):
        for n in names:
            path = os.path.join(d, n)
            out[os.path.relpath(path, root).replace(os.sep, "/")] = path
    return out


def made_elsewhere(rel):
    return any(fnmatch.fnmatch(rel, pattern) for pattern in MADE_ELSEWHERE)


def first_difference(a, b):
    """Where two texts part, as 'line N: committed ... / generated ...'."""
    la, lb = a.decode(errors="replace").splitlines(), b.decode(errors="replace").splitlines()
    for i, (x, y) in enumerate(zip(la, lb)):
        if x != y:
            return f"line {i + 1}: committed {x.strip()[:80]!r}, generated {y.strip()[:80]!r}"
    return f"committed {len(la)} lines, generated {len(lb)}"


def canonical(text):
    return json.dumps(json.loads(text), sort_keys=True)


def describe(rel, committed, generated):
    if rel.endswith(".json"):
        try:
            # Types count: 1 and 1.0 or 1 and true are not the same value to the loader.
            same = canonical(committed) == canonical(generated)
        except ValueError as e:
            return f"not JSON ({e})"
        if same:
            return "same values, other layout (edited by hand?); " + first_difference(committed, generated)
        return "other values; " + first_difference(committed, generated)
    return f"other bytes ({len(committed)} committed, {len(generated)} generated)"


def check(outputs):
    """outputs: script -> its folder. Returns the list of problems."""
    problems, owner = [], {}
    for script, root in outputs.items():
        for rel, path in sorted(files_under(root).items()):
            with open(path, "rb") as f:
                generated = f.read()
            if rel in owner and owner[rel][1] != generated:
                problems.append(f"data/{rel}: {owner[rel][0]} and {script} write it differently")
                continue
            owner.setdefault(rel, (script, generated))
            committed_path = os.path.join(DATA, rel)
            if made_elsewhere(rel):
                problems.append(f"data/{rel}: written by {script} but listed as made elsewhere")
            elif not os.path.exists(committed_path):
                problems.append(f"data/{rel}: written by {script} but not committed")
            else:
                with open(committed_path, "rb") as f:
                    committed = f.read()
                if committed != generated:
                    problems.append(f"data/{rel}: differs from what {script} writes: "
                                    + describe(rel, committed, generated))
    for rel in sorted(files_under(DATA)):
        if rel not in owner and not made_elsewhere(rel):
            problems.append(f"data/{rel}: no generator in tools/gen writes it")
    return problems


def main(argv):
    scripts = generators()
    if argv[1:] == ["--update"]:
        for s in scripts:
            code, err = run(s, DATA)
            if code:
                sys.exit(f"tools/gen/{s} failed:\n{err}")
        return 0
    jobs = min(4, os.cpu_count() or 1)
    with tempfile.TemporaryDirectory(prefix="vw_gen_") as tmp:
        outputs = {s: os.path.join(tmp, s[:-3]) for s in scripts}
        with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
            results = dict(zip(scripts, pool.map(lambda s: run(s, outputs[s]), scripts)))
        failed = [f"tools/gen/{s} failed (exit {code}):\n{err}" for s, (code, err) in results.items() if code]
        problems = failed or check(outputs)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} problems; after changing a generator run it again "
              "(python3 tools/gen/check_generated.py --update runs them all) and commit data/")
        return 1
    print(f"{len(scripts)} generators reproduce data/")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
