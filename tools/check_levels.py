#!/usr/bin/env python3
"""The level checker: rejects level layouts that trap a player, on the generator's description of each
level's track (its floors and the pieces placed on it; tools/levels/kit.py describe()).

The rules (docs/levels.md, "No dead ends"):
  start        the level's start and every checkpoint stand over a floor that falls along +x, so an
               avatar (re)started there rolls away by itself (on flat ground it cannot move at all)
  keys         walking on from the start or from any checkpoint, every door meets a key picked up
               after that point (a key behind the checkpoint that follows it is gone after a restart)
  balls        every ball lies ahead of every checkpoint (behind one, a restart there leaves it out of
               reach)
  pits         every pit the avatar can fall into (a floor whose far side is higher than a jump) has a
               way out wherever the avatar can come to rest in it: a teleport or spikes
  orb          the orb's trigger covers its whole pit up to the rim, so a ball resting anywhere in it
               cannot leave it and enter again (it would be counted twice)
  fresh        the shipped scene is what the generator writes today (python3 tools/make_levels.py)

Run:  python3 tools/check_levels.py            every level of the playing order; exit 1 on a trap
      python3 tools/check_levels.py --known L   L's problems are printed as known faults and do not fail
                                                 (a level waiting for its owner's fix; say so where it is used)
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import make_levels  # noqa: E402

AVATAR_R = 0.5      # the avatar's radius
BALL_R = 0.45       # a ball's radius
JUMP_HEIGHT = 1.8   # a jump from rest: jumpForce 12000 on mass 40 for one 1/50 s step, 6 m/s up
MIN_GRADE = 0.04    # the least fall along +x that sets a resting avatar rolling


def _floors(plan):
    return sorted(plan["segments"], key=lambda s: s[0])


def _height(seg, x):
    x0, y0, x1, y1 = seg
    return y0 + (y1 - y0) * (x - x0) / (x1 - x0) if x1 != x0 else y0


def floor_under(plan, x, y):
    """The floor an object at (x, y) falls onto: the highest one below it."""
    best = None
    for seg in plan["segments"]:
        if seg[0] <= x <= seg[2]:
            h = _height(seg, x)
            if h <= y + 0.05 and (best is None or h > _height(best, x)):
                best = seg
    return best


def pits(plan):
    """Floors whose far side rises higher than a jump: (floor segment, rim height)."""
    out = []
    floors = _floors(plan)
    for seg in floors:
        right = [r for r in floors if r is not seg and seg[2] - 0.1 <= r[0] <= seg[2] + 1.0]
        if right and max(r[1] for r in right) - seg[3] > JUMP_HEIGHT:
            out.append((seg, max(r[1] for r in right)))
    return out


def _interval(p, margin):
    half = (p["size"][0] if p["size"] else 1.0) / 2
    return p["at"][0] - half - margin, p["at"][0] + half + margin


def _reaches(p, y):
    half = (p["size"][1] if p["size"] else 1.0) / 2
    return p["at"][1] - half <= y <= p["at"][1] + half


def check(level, plan):
    """Every trap found in one level's description, each naming the level, the object and the reason."""
    errors = []
    pieces = plan["pieces"]
    of = lambda kind: sorted((p for p in pieces if p["kind"] == kind), key=lambda p: p["at"][0])
    checkpoints = of("checkpoint")

    # start: the level's start and each checkpoint set a resting avatar rolling.
    for name, at in [("the start", plan["start"])] + [(c["name"], c["at"]) for c in checkpoints]:
        seg = floor_under(plan, at[0], at[1])
        if seg is None:
            errors.append(f"{level}: {name}: no floor under it at x {at[0]:.1f}: a restarted avatar falls out of the world")
            continue
        grade = (seg[1] - seg[3]) / (seg[2] - seg[0]) if seg[2] != seg[0] else 0.0
        if grade < MIN_GRADE:
            errors.append(f"{level}: {name}: a restarted avatar cannot move: the floor under it at x {at[0]:.1f} "
                          f"is flat (grade {grade:.3f}, at least {MIN_GRADE} needed)")

    # keys: from every place a run can begin, each door meets a key picked up after it.
    starts = [("the start", plan["start"][0])] + [(c["name"], c["at"][0]) for c in checkpoints]
    keys_and_doors = sorted((p for p in pieces if p["kind"] in ("key", "door")), key=lambda p: p["at"][0])
    for start_name, sx in starts:
        held = 0
        for p in keys_and_doors:
            if p["at"][0] < sx:
                continue
            if p["kind"] == "key":
                held += 1
            elif held > 0:
                held -= 1
            else:
                behind = [k["name"] for k in keys_and_doors if k["kind"] == "key" and k["at"][0] < sx]
                why = (f"its key ({behind[-1]}) lies behind {start_name}" if behind and start_name != "the start"
                       else "no key lies before it")
                errors.append(f"{level}: {p['name']}: stays shut for good after a start at {start_name}: {why}")

    # balls: ahead of every checkpoint.
    for c in checkpoints:
        for b in of("ball"):
            if b["at"][0] < c["at"][0]:
                errors.append(f"{level}: {b['name']}: lies behind {c['name']}: after a restart there it cannot "
                              f"reach the orb")

    # pits: a way out wherever the avatar can rest on the floor.
    exits = [p for p in pieces if p["kind"] in ("teleport", "spike")]
    for seg, rim in pits(plan):
        x0, x1, y = seg[0], seg[2], min(seg[1], seg[3])
        covered = sorted(_interval(p, AVATAR_R) for p in exits
                         if x0 - 3 <= p["at"][0] <= x1 + 3 and _reaches(p, y + AVATAR_R))
        x = x0 + AVATAR_R
        for a, b in covered:
            if a <= x + 1e-6:
                x = max(x, b)
        if x < x1 - AVATAR_R - 1e-6:
            errors.append(f"{level}: pit at x {x0:.1f}..{x1:.1f}: an avatar that falls in cannot get out "
                          f"(it can rest at x {x:.1f} with no teleport or spikes there)")

    # teleports: they send the avatar to the level's exit, so there must be one.
    if of("teleport") and not of("exit"):
        errors.append(f"{level}: {of('teleport')[0]['name']}: no exit tagged CheckP: an avatar that falls in "
                      f"stays in the pit")

    # orb: its trigger covers its pit, floor to rim.
    for o in of("orb"):
        seg = floor_under(plan, o["at"][0], o["at"][1])
        pit = [(s, rim) for s, rim in pits(plan) if s is seg]
        if not pit:
            errors.append(f"{level}: {o['name']}: not in a pit: a ball can roll out of its trigger and back in")
            continue
        (x0, _, x1, y), rim = pit[0][0], pit[0][1]
        corners = [(x0 + BALL_R, y + BALL_R), (x1 - BALL_R, y + BALL_R), (x0 + BALL_R, rim - BALL_R),
                   (x1 - BALL_R, rim - BALL_R)]
        cx, cy = o["at"][0], o["at"][1]
        size = o["size"] or [0, 0, 0]
        for px, py in corners:
            if o["sphere"]:
                inside = (px - cx) ** 2 + (py - cy) ** 2 <= (size[0] / 2) ** 2
            else:
                inside = abs(px - cx) <= size[0] / 2 and abs(py - cy) <= size[1] / 2
            if not inside:
                errors.append(f"{level}: {o['name']}: a ball resting at x {px:.1f}, y {py:.1f} in its pit is "
                              f"outside the trigger and can leave it and enter again")
                break
    return errors


def main(argv):
    known = {argv[i + 1] for i, a in enumerate(argv[:-1]) if a == "--known"}
    levels, _, _ = make_levels.gather()
    named = [make_levels.PLAYING_ORDER[i % len(make_levels.PLAYING_ORDER)] for i in range(5)]
    errors = []
    for name in make_levels.PLAYING_ORDER:
        scene = levels[name](named)
        plan = getattr(scene, "plan", None)
        if plan is None:
            errors.append(f"{name}: no track description (build it on a Track and with hud.level_frame)")
            continue
        errors += check(name, plan)
        shipped = os.path.join(make_levels.ROOT, "scenes", f"{name}.json")
        try:
            with open(shipped) as f:
                stale = json.load(f) != json.loads(json.dumps(scene))
        except OSError:
            stale = True
        if stale:
            errors.append(f"{name}: assets/scenes/{name}.json is not what the generator writes: run "
                          f"python3 tools/make_levels.py")
    failing = [e for e in errors if e.split(":")[0] not in known]
    for e in errors:
        print(e if e in failing else "KNOWN " + e)
    print(f"check_levels: {len(make_levels.PLAYING_ORDER)} levels, {len(failing)} problem(s)"
          f"{f', {len(errors) - len(failing)} known' if len(errors) != len(failing) else ''}")
    return 1 if failing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
