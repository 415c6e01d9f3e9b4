#!/usr/bin/env python3
"""Kill tests, long form: a game killed with SIGKILL while it writes its profile, many times over.

Runs two tests of the build with KILL_ROUNDS kills each:
  PreferenceStoreCrash.AKilledGameLeavesWholeFramesOnDisk (test_prefs): a game writing its frame
      number to two keys every frame; each kill must leave whole frames and lose no reported commit;
  StoreKill.AKilledGameNeverSplitsAPurchaseOrAReset (test_store): the shipped store scene buying,
      equipping and resetting; each kill must leave ownership and payment together and a reset whole.
CTest runs the same tests with a few kills each (the short form).

    tools/kill_test.py --build build/release --kills 1000
"""

import argparse
import os
import subprocess
import sys
import time
from pathlib import Path

TESTS = [
    ("test_prefs", "PreferenceStoreCrash.AKilledGameLeavesWholeFramesOnDisk"),
    ("test_store", "StoreKill.AKilledGameNeverSplitsAPurchaseOrAReset"),
]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default="build/release", help="the build folder (its tests/ holds the test programs)")
    ap.add_argument("--kills", type=int, default=1000, help="kills per test")
    ap.add_argument("--only", help="test_prefs or test_store")
    args = ap.parse_args()
    if args.kills < 1:
        ap.error("--kills must be at least 1")
    failed = 0
    for program, name in TESTS:
        if args.only and args.only != program:
            continue
        binary = Path(args.build) / "tests" / program
        if not binary.exists():
            ap.error(f"{binary}: not built")
        env = dict(os.environ, KILL_ROUNDS=str(args.kills), SDL_AUDIODRIVER="dummy")
        start = time.monotonic()
        p = subprocess.run([str(binary), f"--gtest_filter={name}"], env=env, capture_output=True, text=True)
        seconds = time.monotonic() - start
        verdict = "passed" if p.returncode == 0 else f"FAILED (exit {p.returncode})"
        print(f"{name}: {args.kills} kills, {seconds:.1f} s, {verdict}")
        for line in p.stdout.splitlines():
            if "kills:" in line or "Failure" in line or "error" in line.lower():
                print("  " + line)
        if p.returncode != 0:
            failed += 1
            print(p.stdout[-4000:])
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
