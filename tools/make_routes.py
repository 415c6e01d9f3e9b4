#!/usr/bin/env python3
"""Writes the replay-rule routes of a level from a short plan, runs the autopilot on them and checks each
replay reaches what it expects.

A plan (tools/routes/plans.json) per level:
  "win":         the presses of a run from the start, each by the avatar's x ({"x": 32, "click": "Jump Button"})
  "checkpoints": the x of each checkpoint, in order
  "cp_after":    {"N": [...]} the presses after a Retry at checkpoint N, when they differ from the win's
                 (a restart at a checkpoint starts from rest, slower than a run that reaches it rolling)
  "lose":        {"steps": [...], "about": "...", "reason": "Spikes!"} a run that ends lost, and why
  "frames":      frames of the win run (a checkpoint run gets 600 more)

For each level it writes tools/routes/NAME-win.json, NAME-checkpointN.json and NAME-lose.json, the
replays under tests/replays/, and prints OK or what a replay missed.

  python3 tools/make_routes.py Level1 Level2      (build the game first: it uses build/release)
"""
import json
import os
import subprocess
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
BUILD = os.path.join(ROOT, "build", "release")
WIN = {"labelsStartWith": {"Canvas/Game Over Text": "You win!\nTotal time:", "Canvas/Progress Text": "\u2605"},
       "timeScale": 0.0}


def route(level, steps, frames, about, expect):
    return {"scene": level, "frames": frames, "steps": steps, "about": about, "expect": dict(expect, scene=level)}


def routes(level, plan):
    win = [dict(s) for s in plan["win"]]
    frames = plan.get("frames", 3000)
    out = {f"{level}-win": route(level, win, frames, f"Wins {level} from its start.", WIN)}
    for i, cx in enumerate(plan["checkpoints"]):
        after = [dict(s) for s in plan.get("cp_after", {}).get(str(i + 1), [s for s in win if s["x"] >= cx])]
        steps = [dict(s) for s in win if s["x"] < cx]
        steps += [{"x": cx + 1.5, "after": 1, "click": "Pause Button"}, {"after": 3, "click": "Retry"}]
        if after:
            after[0]["after"] = 5
        out[f"{level}-checkpoint{i + 1}"] = route(
            level, steps + after, frames + 600,
            f"Passes checkpoint {i + 1} of {level}, pauses, presses Retry, comes back at that checkpoint and wins "
            f"from there.", dict(WIN, logContains=["3D Is Working"]))
    lose = plan["lose"]
    out[f"{level}-lose"] = route(level, lose["steps"], lose.get("frames", 1500), lose["about"],
                                 {"labels": {"Canvas/Death Reason Text": lose["reason"]}, "timeScale": 0.0})
    return out


def verify(replay_path):
    """What the replay test will check, from a headless run's state dump: [] when all is met."""
    r = json.load(open(replay_path))
    dump, prefs = "/tmp/make_routes-dump.json", "/tmp/make_routes-prefs.sqlite"
    if os.path.exists(prefs):
        os.remove(prefs)
    subprocess.run([os.path.join(BUILD, "game"), "--headless", "--replay", replay_path, "--dump", dump, "--prefs", prefs]
                   + (["--ads", r["ads"]] if "ads" in r else []), capture_output=True)
    d = json.load(open(dump))
    labels = {entry["path"]: entry for entry in d["labels"]}
    e, missed = r["expect"], []
    for key in ("scene", "timeScale"):
        if key in e and d[key] != e[key]:
            missed.append(f"{key} {d[key]}")
    for path, text in e.get("labels", {}).items():
        lab = labels.get(path)
        if not lab or not lab["visible"] or lab["text"] != text:
            missed.append(f"{path} = {lab and lab['text']!r}")
    for path, text in e.get("labelsStartWith", {}).items():
        lab = labels.get(path)
        if not lab or not lab["visible"] or not lab["text"].startswith(text):
            missed.append(f"{path} = {lab and lab['text']!r}")
    missed += [f"log {line}" for line in e.get("logContains", []) if line not in d["log"]]
    return missed


def main(levels):
    plans = json.load(open(os.path.join(ROOT, "tools", "routes", "plans.json")))
    bad = 0
    for level in levels:
        for name, r in routes(level, plans[level]).items():
            src = os.path.join(ROOT, "tools", "routes", f"{name}.json")
            dst = os.path.join(ROOT, "tests", "replays", f"{name}.json")
            with open(src, "w") as f:
                json.dump(r, f, indent=1, ensure_ascii=False)
            subprocess.run([os.path.join(BUILD, "autopilot"), src, dst], capture_output=True)
            missed = verify(dst)
            bad += bool(missed)
            print(name, "OK" if not missed else "MISSED " + "; ".join(missed))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
