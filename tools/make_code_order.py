#!/usr/bin/env python3
"""Writes cmake/code-order.txt: the functions the game runs, hottest first, for the linker to lay out
side by side at the front of the program (cmake/CodeOrder.cmake).

A running program holds in memory every page of code it has touched, and the kernel maps a program's
code in blocks around each page touched; code that runs lies scattered among code that never does
(error paths, editor-only tools, other levels' components), so a level touches most of the program.
Laid out together, the code a level runs fills few blocks: less memory held, fewer page faults in the
frames that run something for the first time.

The list comes from callgrind runs of the release build, counting only what runs once the program
is going (start-up runs once, before any frame): the frames of every shipped replay headless (the
game's menus, levels, scene loads and store), and the physics workloads' two worlds (ours and the
bare Bullet loop, so the bare loop's code is laid out by the same rule). A function missing from the list
(new since the list was made, or not run by these) still links, in its usual place; run this again
when the game's code has moved a lot.

  python3 tools/make_code_order.py [--jobs N] [--reuse]    (build the release preset first;
                                       --reuse sorts the profiles of the last run again)
"""
import argparse
import collections
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
BUILD = os.path.join(ROOT, "build", "release")
OUT = os.path.join(ROOT, "cmake", "code-order.txt")


def runs():
    game = os.path.join(BUILD, "game")
    replays = os.path.join(ROOT, "tests", "replays")
    for name in sorted(os.listdir(replays)):
        if not name.endswith(".json"):
            continue
        path = os.path.join(replays, name)
        with open(path) as f:
            replay = json.load(f)
        frames = replay.get("frames") or (max((e["frame"] for e in replay.get("events", [])), default=0) + 1)
        cmd = [game, "--headless", "--scene", replay["scene"], "--frames", str(frames), "--replay", path]
        if replay.get("ads"):
            cmd += ["--ads", str(replay["ads"])]
        # What the game runs in its frames: start-up runs once, before any of them.
        yield name, cmd, ["_ZN3eng6Engine4stepEf", "_ZN3eng6Engine5frameEf"]
    # Start-up as a whole (every type registered, the first scene read), once: its code is laid
    # out after what the frames run, so that start-up touches it and the frames never do.
    level1 = os.path.join(replays, "Level1-win.json")
    yield "start-up", [game, "--headless", "--scene", "Level1", "--frames", "1", "--replay", level1], []
    bench = os.path.join(BUILD, "bench", "bench_physics_workloads")
    for load in ("patrol", "coins", "turrets"):
        for world in ("ours", "bare"):
            world_class = "8OurWorld" if world == "ours" else "9BareWorld"
            yield f"{load}-{world}", [bench, load, "--n", "1000", "--alone", world], [f"_ZN12_GLOBAL__N_1{world_class}*"]


def profile(item):
    """Self instructions per function (mangled names) of one run under callgrind."""
    name, cmd, toggles = item
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "cg.out")
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", TMPDIR=tmp)
        subprocess.run(["valgrind", "--tool=callgrind", "--demangle=no", "--compress-strings=no",
                        "--compress-pos=no", *(["--collect-atstart=no"] if toggles else []),
                        *[f"--toggle-collect={t}" for t in toggles],
                        f"--callgrind-out-file={out}", *cmd],
                       cwd=tmp, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        cost = collections.Counter()
        if not os.path.exists(out):
            print(f"  {name}: no profile", file=sys.stderr)
            return cost
        fn = None
        in_call = False
        with open(out, errors="replace") as f:
            for line in f:
                if line.startswith("fn="):
                    fn = re.sub(r"'\d+$", "", line[3:].strip())
                    cost[fn] += 0
                    in_call = False
                elif line.startswith("calls="):
                    in_call = True  # the next cost line is the call's inclusive cost
                elif fn and line[:1].isdigit():
                    if in_call:
                        in_call = False
                        continue
                    parts = line.split()
                    if len(parts) >= 2:
                        cost[fn] += int(parts[1])
        return cost


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--jobs", type=int, default=os.cpu_count())
    ap.add_argument("--reuse", action="store_true", help="sort the profiles of the last run again")
    args = ap.parse_args()
    items = list(runs())
    cache = os.path.join(BUILD, "code-order-profiles.json")
    if args.reuse:
        with open(cache) as f:
            profiles = json.load(f)
    else:
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            profiles = {name: cost for (name, _, _), cost in zip(items, pool.map(profile, items))}
        with open(cache, "w") as f:
            json.dump(profiles, f)
    total = collections.Counter()
    users = collections.defaultdict(set)  # function -> the runs that ran it
    for name, cost in profiles.items():
        whole = sum(cost.values()) or 1  # each run weighs the same, however long it is
        for fn, c in cost.items():
            total[fn] += c / whole
            users[fn].add(name)
        print(f"  {name}: {len(cost)} functions")
    # What more runs need comes first (the engine's core, run by every level and workload), then
    # what fewer need; among equals, the hottest first. A level's or a workload's code then lies in
    # a few blocks at the front instead of among code that it never runs.
    # Start-up's own code goes last, after everything the frames run.
    def key(fn):
        frames = users[fn] - {"start-up"}
        return (not frames, -len(frames), -total[fn], fn)

    # Only our own code's sections can be placed: the libraries' functions (Bullet, SDL, the C
    # library) are not in our link.
    ours = set()
    for exe in (os.path.join(BUILD, "game"), os.path.join(BUILD, "bench", "bench_physics_workloads")):
        listing = subprocess.run(["nm", "--defined-only", exe], capture_output=True, text=True, check=True).stdout
        ours.update(p[2] for p in (line.split() for line in listing.splitlines()) if len(p) == 3 and p[1] in "tTwW")
    names = sorted((fn for fn in total if fn in ours), key=key)
    with open(OUT, "w") as f:
        f.write("# Generated by tools/make_code_order.py: the code the game runs, the most widely run first.\n")
        for fn in names:
            # GCC gives main and each file's static initialiser a section of .text.startup.
            startup = fn == "main" or fn.startswith("_GLOBAL__sub_I_")
            f.write(f".text.startup.{fn}\n" if startup else f".text.{fn}\n")
    print(f"{len(names)} functions from {len(items)} runs -> {os.path.relpath(OUT, ROOT)}")


if __name__ == "__main__":
    main()
