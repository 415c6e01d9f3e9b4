#!/usr/bin/env python3
"""Random replays: plays every shipped level with random input and reports the runs that fail.

For each level it writes N replays of random clicks on the on-screen controls named in the level's
scene file (and, less often, those of the other shipped scenes, which a click may have led to),
presses and releases of held controls, and random keys, with events on the very first frames
too. Each replay runs with the game binary headless (`--headless --replay F`, plus `--strict`
when the binary offers it) on a profile file of its own. A run fails when the game exits with any
status but 0 (2 bad data, 3 an error thrown in a component with --strict, a sanitizer report,
a crash) or outlives its time limit; a run whose only complaint is that some of its clicks found no
such control on screen at that moment (status 2) is clean, and those clicks are counted as
"missed". Seeds are fixed, so a failing replay can be run again as it
is; failing replays are kept in the output folder.

    tools/random_replays.py --game build/release/game                   # 10 per level, 300 frames
    tools/random_replays.py --game build/sanitize/game --count 200 --frames 1200 --jobs 8
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent

# Keys the game answers (jump, jetpack, gravity, pause, restart, play, fullscreen) and a few it does not.
GAME_KEYS = ["space", "w", "g", "escape", "r", "enter", "f11"]
OTHER_KEYS = ["a", "s", "d", "q", "e", "1", "2", "left", "right", "up", "down", "tab", "shift"]


def strip_comments(text):
    """Scene files allow // and /* */ comments outside strings."""
    out, i, n, in_str = [], 0, len(text), False
    while i < n:
        c = text[i]
        if in_str:
            out.append(c)
            if c == "\\" and i + 1 < n:
                out.append(text[i + 1])
                i += 1
            elif c == '"':
                in_str = False
        elif c == '"':
            in_str = True
            out.append(c)
        elif text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
            continue
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            i = n if end < 0 else end + 2
            continue
        else:
            out.append(c)
        i += 1
    return "".join(out)


def scene_controls(path):
    """Names of the objects that carry a Button, in file order."""
    data = json.loads(strip_comments(path.read_text()))
    names = []

    def walk(obj):
        if any(c.get("type") == "Button" for c in obj.get("components", [])):
            names.append(obj["name"])
        for child in obj.get("children", []):
            walk(child)

    for obj in data.get("objects", []):
        walk(obj)
    return names


def shipped_scenes(assets):
    return json.loads(strip_comments((assets / "build.json").read_text()))["scenes"]


def run_seed(base, level, index):
    digest = hashlib.sha256(f"{base}:{level}:{index}".encode()).digest()
    return int.from_bytes(digest[:8], "little")


def make_replay(level, own, others, frames, seed):
    rng = random.Random(seed)
    events = []

    def control():
        pool = others if others and rng.random() < 0.15 else own
        return rng.choice(pool)

    def add(frame):
        r = rng.random()
        if r < 0.55:
            events.append({"frame": frame, "click": control()})
        elif r < 0.70:
            name = control()
            events.append({"frame": frame, "press": name})
            events.append({"frame": min(frames - 1, frame + rng.randint(1, 90)), "release": name})
        elif r < 0.92:
            events.append({"frame": frame, "key": rng.choice(GAME_KEYS)})
        else:
            events.append({"frame": frame, "key": rng.choice(OTHER_KEYS)})

    # The first frames, where input can reach components before they have started.
    for frame in range(1, 4):
        if rng.random() < 0.6:
            add(frame)
    for _ in range(rng.randint(frames // 60, frames // 8 + 1)):
        add(rng.randint(1, frames - 1))
    events.sort(key=lambda e: e["frame"])
    return {
        "about": f"Random input on {level} (seed {seed}), made by tools/random_replays.py.",
        "scene": level,
        "frames": frames,
        "events": events,
    }


def offers_strict(game):
    try:
        text = subprocess.run([game, "--help"], capture_output=True, text=True, timeout=30).stdout
    except (OSError, subprocess.TimeoutExpired):
        return False
    return "--strict" in text


# A click on a control that is not on screen at that moment (a hidden panel's button, a button of
# another scene) is the random replay's own doing: the game says so and ends with status 2, and a
# run that has nothing else to say is a clean one.
MISSED_CONTROL = re.compile(r'^(error: )?replay frame \d+: no on-screen control named ".*"$')


def judge(status, err):
    """(failed, clicks that found no control) for one run."""
    lines = [l for l in err.splitlines() if l.strip()]
    missed = sum(1 for l in lines if MISSED_CONTROL.match(l) and l.startswith("error: "))
    if status == 2 and lines and all(MISSED_CONTROL.match(l) for l in lines):
        return False, missed
    return status != 0, missed


def run_one(game, replay_path, prefs_path, seed, frames, strict, timeout):
    cmd = [game, "--headless", "--replay", str(replay_path), "--frames", str(frames), "--prefs", str(prefs_path),
           "--seed", str(seed)]
    if strict:
        cmd.append("--strict")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    start = time.monotonic()
    try:
        p = subprocess.run(cmd, capture_output=True, text=True, timeout=timeout, env=env)
        status, err = p.returncode, p.stderr
    except subprocess.TimeoutExpired as e:
        status = "timeout"
        err = (e.stderr.decode(errors="replace") if isinstance(e.stderr, bytes) else e.stderr) or ""
    return status, err, time.monotonic() - start


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--game", required=True, help="the game binary")
    ap.add_argument("--assets", default=str(ROOT / "assets"), help="the assets folder (scenes, build.json)")
    ap.add_argument("--levels", help="comma-separated scene names (default: every level in build.json)")
    ap.add_argument("--count", type=int, default=10, help="replays per level")
    ap.add_argument("--frames", type=int, default=300, help="frames per replay")
    ap.add_argument("--seed", type=int, default=1, help="base seed; each replay's seed follows from it")
    ap.add_argument("--jobs", type=int, default=4, help="runs at once")
    ap.add_argument("--timeout", type=float, default=300.0, help="seconds one run may take")
    ap.add_argument("--strict", choices=["auto", "on", "off"], default="auto",
                    help="pass --strict (auto: when the binary offers it)")
    ap.add_argument("--out", help="folder for failing replays and their messages (default: a temporary one)")
    ap.add_argument("--known", action="append", default=[], metavar="TEXT",
                    help="a failure whose messages contain TEXT is a known fault: listed and counted apart, "
                         "and it does not fail the run (may be given more than once)")
    args = ap.parse_args()

    if args.count < 1 or args.frames < 10 or args.jobs < 1:
        ap.error("--count and --jobs must be at least 1 and --frames at least 10")
    game = str(Path(args.game).resolve())
    assets = Path(args.assets)
    scenes = shipped_scenes(assets)
    levels = args.levels.split(",") if args.levels else scenes[2:]
    controls = {s: scene_controls(assets / "scenes" / f"{s}.json") for s in scenes}
    for level in levels:
        if level not in controls:
            ap.error(f"{level}: not a shipped scene ({', '.join(scenes)})")
    strict = args.strict == "on" or (args.strict == "auto" and offers_strict(game))

    work = Path(tempfile.mkdtemp(prefix="random-replays-"))
    out = Path(args.out) if args.out else work / "failed"
    jobs = []
    for level in levels:
        others = sorted({c for s, names in controls.items() if s != level for c in names} - set(controls[level]))
        for i in range(args.count):
            seed = run_seed(args.seed, level, i)
            replay = make_replay(level, controls[level], others, args.frames, seed)
            path = work / f"{level}-{i:04d}.json"
            path.write_text(json.dumps(replay, indent=1))
            jobs.append((level, i, seed, path))

    print(f"{len(jobs)} random replays ({args.count} per level, {args.frames} frames each) of {', '.join(levels)}"
          f" with {game}{' --strict' if strict else ' (no --strict in this build)'}", flush=True)
    results = {level: {"runs": 0, "failed": 0, "known": 0, "seconds": 0.0, "events": 0, "missed": 0} for level in levels}
    failures = []
    start = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = {
            pool.submit(run_one, game, path, work / f"{path.stem}.sqlite", seed, args.frames, strict, args.timeout):
                (level, i, seed, path)
            for level, i, seed, path in jobs
        }
        for f in concurrent.futures.as_completed(futures):
            level, i, seed, path = futures[f]
            status, err, seconds = f.result()
            r = results[level]
            r["runs"] += 1
            r["seconds"] += seconds
            r["events"] += len(json.loads(path.read_text())["events"])
            failed, missed = judge(status, err)
            r["missed"] += missed
            if failed:
                r["failed"] += 1
                out.mkdir(parents=True, exist_ok=True)
                kept = out / path.name
                shutil.copy(path, kept)
                (out / f"{path.stem}.stderr.txt").write_text(err)
                lines = [l for l in err.splitlines() if l.strip()]
                known = next((k for k in args.known if k in err), None)
                if known:
                    r["known"] += 1
                failures.append((level, i, status, kept, lines[-1] if lines else "", known))
    wall = time.monotonic() - start

    print(f"{'level':<12} {'runs':>5} {'failed':>6} {'known':>6} {'events':>7} {'missed':>7} {'s/run':>7}")
    for level in levels:
        r = results[level]
        print(f"{level:<12} {r['runs']:>5} {r['failed']:>6} {r['known']:>6} {r['events']:>7} {r['missed']:>7}"
              f" {r['seconds'] / max(r['runs'], 1):>7.2f}")
    print("(missed: clicks on controls that were not on screen at that moment)")
    total_failed = sum(r["failed"] for r in results.values())
    total_known = sum(r["known"] for r in results.values())
    print(f"total: {len(jobs)} runs, {total_failed} failed ({total_known} of them known faults),"
          f" {len(jobs) * args.frames} frames, {wall:.1f} s wall on {args.jobs} jobs")
    keep = args.out or total_failed > total_known  # the failing replays are kept inside the work folder
    for level, i, status, kept, last, known in sorted(failures, key=lambda x: (x[0], x[1])):
        print(f"{'KNOWN' if known else 'FAILED'} {level} #{i}: exit {status}: {last}")
        if keep:
            print(f"  replay: {kept}")
    if not keep or args.out:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if total_failed > total_known else 0


if __name__ == "__main__":
    sys.exit(main())
