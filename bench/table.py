#!/usr/bin/env python3
"""One table of every figure `make bench` wrote (the JSON files of OUT_DIR), each budget beside
the figure it limits with "ok" or "OVER", and a count of the budgets met at the end.

  table.py OUT_DIR DATA_DIR

The budgets are the game's speed and memory targets on a machine drawing with software GL
(llvmpipe): frames of the rendered highway maps, resident memory, the start-up, the idle
main menu and highway runs in a window, the data folder and allocations in steady frames.
With BENCH_STRICT=1 a budget not met fails the run (exit status 1); otherwise only a figure
that could not be had does, since a loaded machine misses time budgets by itself.
"""
import json, os, pathlib, sys

out, data = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])

LEVELS = {"low": 0, "medium": 1, "high": 2}
DAY_MAPS = ("Town_Highway", "Village_Highway", "Desert_Highway")
PEAK_MB = 150


def budgets(stem, name, figures):
    """(figure, limit) pairs, each an upper limit, that hold for this row."""
    b = []
    if "peak_rss_mb" in figures:
        b.append(("peak_rss_mb", PEAK_MB))
    if stem.startswith("bench_render"):
        level = figures.get("_label", "").rsplit(" ", 1)[-1]
        if level == "medium":
            b += [("median_ms", 12), ("max_after_1s_ms", 50)]
        elif level == "high":
            b += [("median_ms", 16), ("max_after_1s_ms", 50)]
    elif stem == "bench_frame" and "allocations_per_1000_frames" in figures:
        b.append(("allocations_per_1000_frames", 0))
    elif stem.startswith("window-"):
        row = stem[len("window-"):]
        if row in DAY_MAPS:
            b.append(("cores", 0.5))
        elif row == "Jungle_Highway":
            b.append(("cores", 0.8))
        elif row.startswith("MainMenu"):
            b.append(("worst_second_cores", 0.02))
    elif stem == "launch":
        b.append(("menu_interactive_s", 0.3))
    elif stem == "data":
        b.append(("size_mb", 40))
    return b


def rows_of(f):
    """(program, benchmark, time, cpu, figures dict) of one result file."""
    try:
        d = json.loads(f.read_text() or "null")
    except json.JSONDecodeError:
        d = None
    if d is None:
        return [(f.stem, "(no result)", "", "", None)]
    if "window" in d:
        w = dict(d["window"])
        return [(f.stem, f"{w['measured_s']:.0f} s measured at 50 fps, offscreen GL",
                 f"{w['cores']:.3f} cores", f"{w['worst_second_cores']:.3f} worst 1 s", w)]
    if "launch" in d:
        l = d["launch"]
        figs = {k: v for k, v in l.items() if isinstance(v, (int, float))}
        median = f"{l['menu_interactive_s']:.3f} s median" if "menu_interactive_s" in l else ""
        return [("launch", f"{l['launches']} launches to an interactive main menu", median,
                 "", figs)]
    if "data" in d:
        return [("data", "the data folder", f"{d['data']['size_mb']:.1f} MB", "", d["data"])]
    if "benchmarks" in d:
        skip = {"name", "run_name", "run_type", "family_index", "per_family_instance_index",
                "repetitions", "repetition_index", "threads", "iterations", "real_time",
                "cpu_time", "time_unit", "aggregate_name", "aggregate_unit", "label"}
        rows = []
        for b in d["benchmarks"]:
            figs = {k: v for k, v in b.items() if k not in skip and isinstance(v, (int, float))}
            figs["_label"] = b.get("label", "")
            if "error_message" in b:
                figs["_error"] = b["error_message"]
            rows.append((f.stem, b["name"], f"{b['real_time']:.4g} {b['time_unit']}",
                         f"{b['cpu_time']:.4g} {b['time_unit']}", figs))
        return rows
    fu = d.get("frame_us", {})
    figs = {"max_us": fu.get("max", 0), "peak_rss_mb": d.get("peak_rss_mb", 0),
            "physics_share": d.get("physics_share", 0)}
    return [(f.stem, "frame (120 s, autopilot)", f"{fu.get('median', 0):.4g} us median",
             f"{fu.get('p99', 0):.4g} us p99", figs)]


def show(v):
    return f"{v:.4g}" if isinstance(v, float) else str(v)


# The data folder is measured here: it needs no program.
size = sum(p.stat().st_size for p in data.rglob("*") if p.is_file())
(out / "data.json").write_text(json.dumps({"data": {"size_mb": size / 1048576}}))

rows, met, missed, missing = [], 0, [], 0
for f in sorted(out.glob("*.json")):
    for program, name, time, cpu, figs in rows_of(f):
        if figs is None:
            missing += 1
            rows.append((program, name, time, cpu, "", ""))
            continue
        verdicts = []
        for key, limit in budgets(program, name, figs):
            if key not in figs:
                verdicts.append(f"{key} missing (<= {limit})")
                missing += 1
                continue
            ok = figs[key] <= limit
            met += ok
            if not ok:
                missed.append(f"{program} {name}: {key} {show(figs[key])} > {limit}")
            verdicts.append(f"{key} {show(figs[key])} <= {limit} {'ok' if ok else 'OVER'}")
        extra = ", ".join(f"{k}={show(v)}" for k, v in figs.items() if not k.startswith("_"))
        if figs.get("_label"):
            extra = f"{figs['_label']}: {extra}"
        if figs.get("_error"):
            extra += f" ({figs['_error']})"
        rows.append((program, name, time, cpu, "; ".join(verdicts), extra))

head = ("program", "benchmark", "time", "cpu", "budget", "figures")
w = [max(len(r[i]) for r in rows + [head]) for i in range(5)]
load = os.getloadavg()
print()
pinned = os.environ.get("BENCH_PINNED")
print(f"load average {load[0]:.1f} {load[1]:.1f} {load[2]:.1f} on {os.cpu_count()} cores; "
      + (f"every row pinned to cores {pinned}; " if pinned else "rows not pinned; ")
      + f"LP_NUM_THREADS={os.environ.get('LP_NUM_THREADS', 'the game sets 2')}")
print(f"{head[0]:<{w[0]}}  {head[1]:<{w[1]}}  {head[2]:>{w[2]}}  {head[3]:>{w[3]}}  "
      f"{head[4]:<{w[4]}}  {head[5]}")
for r in rows:
    print(f"{r[0]:<{w[0]}}  {r[1]:<{w[1]}}  {r[2]:>{w[2]}}  {r[3]:>{w[3]}}  {r[4]:<{w[4]}}  {r[5]}")
print()
print(f"budgets: {met} of {met + len(missed)} met" + (f", {missing} figures missing" if missing else ""))
for m in missed:
    print(f"  over: {m}")
strict = os.environ.get("BENCH_STRICT") == "1"
sys.exit(1 if missing or (strict and missed) else 0)
