#!/usr/bin/env python3
"""Soak runs: every shipped level played for a long stretch of game time with random input.

For each level one headless game process plays a replay of random clicks on the level's own
on-screen controls (those that would leave the level are left out, so the whole run stays in it),
held controls and random keys, made by tools/random_replays.py's generator, for --minutes of game
time at 60 frames a second. A run passes when the game ends with status 0 (or 2 with nothing to say
but clicks that found no control on screen at that moment), no game code threw (the run is not
--strict, so it plays its whole stretch, and each error is logged once), its state dump holds no NaN or
infinity (the dump writes those as null numbers, and no finite number is ever null there), and its
resident memory is flat: the mean of the last quarter of the samples taken after the warm-up (the
first third of the run) is within --tolerance of the mean of the first quarter of them. Memory is not
judged for a sanitizer build (its allocator holds freed memory back on purpose).

    tools/soak.py --game build/release/game --minutes 30 --jobs 2          # the long form
    tools/soak.py --game build/sanitize/game --minutes 3 --jobs 2          # the sanitizer's
    tools/soak.py --game build/release/game --minutes 1 --levels Level1     # one level, quickly
"""

import argparse
import concurrent.futures
import json
import math
import os
import re
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import random_replays  # noqa: E402  (the input generator and the judge of a run's messages)

FPS = 60
SAMPLE_SECONDS = 0.05
# Controls that take the player out of the level (to a menu, the level selection, another level),
# and those that stop it for good stretches (pause, settings): random_replays.py covers those; a
# soak wants the level played.
LEAVING = ("menu", "next", "quit", "store", "select", "pause", "settings")
STOPPING_KEYS = ("escape",)
THROWN = re.compile(r"^error: .* threw: ")


def stays_in_level(name):
    lower = name.lower()
    return not any(word in lower for word in LEAVING) and not re.match(r"level \d", lower)


def soak_replay(level, controls, frames, seed):
    replay = random_replays.make_replay(level, controls, [], frames, seed)
    replay["events"] = [e for e in replay["events"] if e.get("key") not in STOPPING_KEYS]
    replay["about"] = f"Soak of {level} (seed {seed}), made by tools/soak.py."
    return replay


def rss_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def is_sanitizer_build(game):
    with open(game, "rb") as f:
        data = f.read()
    return any(mark in data for mark in (b"__asan_init", b"libasan", b"AddressSanitizer"))


def bad_numbers(dump):
    """Where the dump holds null numbers (NaN or infinity written by the game) or non-finite ones."""
    found = []

    def walk(value, path, numeric_context):
        if isinstance(value, dict):
            for k, v in value.items():
                walk(v, f"{path}/{k}", False)
        elif isinstance(value, list):
            numeric = any(isinstance(v, (int, float)) and not isinstance(v, bool) for v in value)
            for i, v in enumerate(value):
                walk(v, f"{path}/{i}", numeric)
        elif isinstance(value, float) and not math.isfinite(value):
            found.append(path)
        elif value is None and numeric_context:
            found.append(path)  # a null among numbers: a vector with a NaN in it

    walk(dump, "", False)
    # Fields that are numbers in every object of the dump: a null there is a NaN.
    for obj in dump.get("objects", []):
        for key in ("position", "rotation", "scale"):
            if any(v is None for v in obj.get(key, [])):
                found.append(f"{obj.get('path')}/{key}")
    for key in ("clock", "timeScale"):
        if dump.get(key) is None:
            found.append(key)
    return sorted(set(found))


def memory_growth(samples):
    """Relative growth of resident memory after the warm-up, or None with too few samples."""
    after = samples[len(samples) // 3:]
    if len(after) < 8:
        return None
    quarter = max(1, len(after) // 4)
    first = sum(after[:quarter]) / quarter
    last = sum(after[-quarter:]) / quarter
    return (last - first) / first


def soak_one(game, level, controls, minutes, seed, work, timeout):
    frames = int(minutes * 60 * FPS)
    replay = soak_replay(level, controls, frames, seed)
    replay_path = work / f"{level}.json"
    replay_path.write_text(json.dumps(replay))
    dump_path = work / f"{level}.dump.json"
    err_path = work / f"{level}.stderr.txt"
    cmd = [game, "--headless", "--replay", str(replay_path), "--frames", str(frames), "--prefs",
           str(work / f"{level}.sqlite"), "--seed", str(seed), "--dump", str(dump_path)]
    # Not --strict: the level plays its whole stretch as a player's game would, and what game code
    # threw (logged once per object, component and moment) fails the level all the same.
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    samples = []
    start = time.monotonic()
    with open(err_path, "w") as err:
        p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=err, env=env)
        status = None
        while status is None:
            if time.monotonic() - start > timeout:
                p.kill()  # our own child, by its pid
                p.wait()
                status = "timeout"
                break
            kib = rss_kib(p.pid)
            if kib:
                samples.append(kib)
            time.sleep(SAMPLE_SECONDS)
            status = p.poll()
    seconds = time.monotonic() - start
    err_lines = err_path.read_text().splitlines()
    thrown = [l for l in err_lines if THROWN.search(l)]
    # What game code threw is said below; the rest of the messages judge the exit.
    rest = "\n".join(l for l in err_lines if not THROWN.search(l))
    failed, missed = random_replays.judge(status, rest)
    problems = []
    if failed:
        lines = [l for l in rest.splitlines() if l.strip()]
        problems.append(f"exit {status}: {lines[-1] if lines else ''}")
    if thrown:
        problems.append(f"{len(thrown)} errors thrown by game code, the first: {thrown[0]}")
    bad = []
    played = None
    if dump_path.exists():
        try:
            dump = json.loads(dump_path.read_text())
            bad = bad_numbers(dump)
            played = dump.get("clock")
        except ValueError as e:
            problems.append(f"the dump is not JSON: {e}")
    elif not failed:
        problems.append("no dump written")
    if bad:
        problems.append(f"NaN or infinity in the dump at {', '.join(bad[:5])}")
    return {
        "level": level, "frames": frames, "events": len(replay["events"]), "missed": missed, "seconds": seconds,
        "samples": samples, "problems": problems, "played": played,
    }


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--game", required=True, help="the game binary")
    ap.add_argument("--assets", default=str(random_replays.ROOT / "assets"), help="the assets folder")
    ap.add_argument("--levels", help="comma-separated scene names (default: every level in build.json)")
    ap.add_argument("--minutes", type=float, default=30.0, help="minutes of game time per level")
    ap.add_argument("--seed", type=int, default=7, help="base seed; each level's seed follows from it")
    ap.add_argument("--jobs", type=int, default=2, help="levels at once")
    ap.add_argument("--tolerance", type=float, default=0.05, help="memory growth allowed after the warm-up")
    ap.add_argument("--timeout", type=float, default=7200.0, help="seconds one level may take")
    args = ap.parse_args()
    if args.minutes <= 0 or args.jobs < 1:
        ap.error("--minutes must be positive and --jobs at least 1")

    game = str(Path(args.game).resolve())
    assets = Path(args.assets)
    scenes = random_replays.shipped_scenes(assets)
    levels = args.levels.split(",") if args.levels else scenes[2:]
    for level in levels:
        if level not in scenes:
            ap.error(f"{level}: not a shipped scene ({', '.join(scenes)})")
    judge_memory = not is_sanitizer_build(game)
    print(f"soak: {len(levels)} levels, {args.minutes:g} minutes of game time each, {args.jobs} at once, {game}"
          f"{'' if judge_memory else ' (sanitizer build: memory not judged)'}", flush=True)

    work = Path(tempfile.mkdtemp(prefix="soak-"))
    start = time.monotonic()
    results = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = []
        for level in levels:
            controls = [c for c in random_replays.scene_controls(assets / "scenes" / f"{level}.json") if stays_in_level(c)]
            if not controls:
                controls = ["(none)"]
            seed = random_replays.run_seed(args.seed, level, 0)
            futures.append(pool.submit(soak_one, game, level, controls, args.minutes, seed, work, args.timeout))
        for f in concurrent.futures.as_completed(futures):
            results.append(f.result())
    wall = time.monotonic() - start

    print(f"{'level':<12} {'frames':>8} {'played':>8} {'events':>7} {'missed':>7} {'s':>7} {'RSS MB':>7} {'growth':>7}  verdict")
    failed = 0
    for r in sorted(results, key=lambda r: r["level"]):
        growth = memory_growth(r["samples"])
        if judge_memory and growth is not None and growth > args.tolerance:
            r["problems"].append(f"memory grew {growth * 100:.1f} % after the warm-up")
        rss = max(r["samples"]) / 1024 if r["samples"] else 0
        shown = f"{growth * 100:+.1f}%" if growth is not None else "n/a"
        verdict = "ok" if not r["problems"] else "FAILED: " + "; ".join(r["problems"])
        failed += bool(r["problems"])
        played = f"{r['played'] / 60:.1f}m" if isinstance(r["played"], (int, float)) else "?"
        print(f"{r['level']:<12} {r['frames']:>8} {played:>8} {r['events']:>7} {r['missed']:>7} {r['seconds']:>7.1f} {rss:>7.1f}"
              f" {shown:>7}  {verdict}")
    print("(played: game time on the level's clock, less the stretches it stood still after a fall or a win)")
    print(f"total: {len(results)} levels, {failed} failed, {sum(r['frames'] for r in results)} frames, "
          f"{wall:.1f} s wall on {args.jobs} jobs")
    if failed:
        print(f"replays, dumps and messages kept in {work}")
    else:
        for p in work.iterdir():
            p.unlink()
        work.rmdir()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
