#!/usr/bin/env python3
"""The level checker rejects trapping layouts, naming the level, the object and the reason; a sound
layout passes. Run by CTest."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import check_levels  # noqa: E402
from levels.kit import Track, ball_run, checkpoint, door, key, obj, orb_pit, spike  # noqa: E402
from levels.hud import level_frame  # noqa: E402

NAMED = ["Trap"] * 5


def build(shape):
    t = Track()
    t.slope(11, 1.9)
    pieces = shape(t)
    return level_frame("Trap", [-3, 0.4, 0], t.objects + pieces, NAMED, track=t).plan


class LevelChecker(unittest.TestCase):
    def errors(self, shape):
        return check_levels.check("Trap", build(shape))

    def test_a_sound_layout_passes(self):
        def shape(t):
            ks = [key("Key", t.at(-5))]
            t.flat(10)
            ds = [door("Door", t.at(-4))]
            t.slope(12, 1.2)
            return ks + ds + [checkpoint("Checkpoint", t.at(-6))] + ball_run(t, 1)
        self.assertEqual(self.errors(shape), [])

    def test_trapping_layouts_are_named(self):
        def flat_checkpoint(t):
            t.flat(12)
            return [checkpoint("Checkpoint", t.at(-6))] + ball_run(t, 1)

        def key_behind_checkpoint(t):
            t.slope(12, 1.2)
            ks = [key("Key", t.at(-9))]
            cp = checkpoint("Checkpoint", t.at(-4))
            t.flat(10)
            return ks + [cp, door("Door", t.at(-4))] + ball_run(t, 1)

        def ball_behind_checkpoint(t):
            end = ball_run(t, 1)
            return end + [checkpoint("Checkpoint", t.at(-18))]

        def pit_without_exit(t):
            t.flat(3)
            pit = [p for p in orb_pit(t) if p["name"] != "Pit Teleport"]
            t.flat(12)
            return pit

        def orb_trigger_too_small(t):
            t.flat(3)
            pit = orb_pit(t)
            for p in pit:
                if p["name"] == "Orb":
                    p["components"][0] = {"type": "SphereCollider", "isTrigger": True, "radius": 1.0}
            t.flat(12)
            return pit

        def teleport_without_exit(t):
            t.flat(3)
            pit = orb_pit(t)
            t.flat(12)
            return pit

        def spikes_leave_room(t):
            t.flat(4)
            x0 = t.x
            t.segments.append((x0, t.y - 3, x0 + 12, t.y - 3))
            y = t.y - 3
            t.x += 12
            t.flat(8)
            return [spike("Pit Spikes", [x0 + 3, y, 0], count=5)]

        cases = [
            (flat_checkpoint, "Trap: Checkpoint: a restarted avatar cannot move"),
            (key_behind_checkpoint, "Trap: Door: stays shut for good after a start at Checkpoint: its key (Key) lies behind Checkpoint"),
            (ball_behind_checkpoint, "Trap: Ball 1: lies behind Checkpoint"),
            (pit_without_exit, "Trap: pit at x"),
            (orb_trigger_too_small, "Trap: Orb: a ball resting at"),
            (teleport_without_exit, "Trap: Pit Teleport: no exit tagged CheckP"),
            (spikes_leave_room, "Trap: pit at x"),
        ]
        for shape, expected in cases:
            with self.subTest(shape.__name__):
                errors = self.errors(shape)
                self.assertTrue(any(e.startswith(expected) for e in errors), errors)


if __name__ == "__main__":
    unittest.main()
