#!/usr/bin/env python3
"""Writes the game's scenes (assets/scenes/*.json), templates and build order.

Levels are side-on tracks that fall gently along +x, so the rolling ball keeps moving with only the
jump, jetpack and gravity controls. Each level is a module of its own under tools/levels/ that turns a
list of pieces into scene objects; tools/levels/hud.py adds the avatar, the level manager, the
checkpoint holder, the camera, the light and the canvas with the HUD, the controls and the in-level menu.

Every module under tools/levels/ may offer
  LEVELS    = {"SceneName": build(named_levels)}   levels, placed in the build by PLAYING_ORDER below
  SCENES    = {"SceneName": build(playing_order)}  other scenes (menus, the store), loaded by name
  TEMPLATES = {"TemplateName": build()}            templates under assets/templates/
so adding a level is one new module and one line in PLAYING_ORDER.

Run it after changing a level:  python3 tools/make_levels.py
"""
import importlib
import json
import os
import pkgutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "assets")
sys.path.insert(0, HERE)

import levels  # noqa: E402

# The levels in playing order: build index 2 onward. "Next level" goes from one to the next.
PLAYING_ORDER = ["Level1", "Level2", "Level3", "Level4", "Level5", "Level6", "Level7", "Level8", "Ropes", "Sticky",
                 "Crossfire", "SpikeLanes", "AxeAlley", "Roamers", "Level9"]

# The scenes at build indices 0 and 1.
FRONT_SCENES = ["MainMenu", "LevelSelect"]


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def gather():
    found = {"LEVELS": {}, "SCENES": {}, "TEMPLATES": {}}
    for info in sorted(pkgutil.iter_modules(levels.__path__), key=lambda m: m.name):
        module = importlib.import_module(f"levels.{info.name}")
        for kind, table in found.items():
            for name, build in getattr(module, kind, {}).items():
                if name in table:
                    sys.exit(f"make_levels: {kind[:-1].lower()} {name} is defined twice (levels/{info.name}.py)")
                table[name] = build
    return found["LEVELS"], found["SCENES"], found["TEMPLATES"]


def main():
    level_builds, scene_builds, template_builds = gather()
    missing = [n for n in PLAYING_ORDER if n not in level_builds]
    if missing:
        sys.exit(f"make_levels: no module defines the level(s) {', '.join(missing)}")
    # The in-level menu's five named levels point at real scenes; the order repeats until five exist.
    named = [PLAYING_ORDER[i % len(PLAYING_ORDER)] for i in range(5)]
    others = [n for n in sorted(scene_builds) if n not in FRONT_SCENES]
    build = {"scenes": FRONT_SCENES + PLAYING_ORDER}
    if others:
        build["byName"] = others  # loaded by name only: they take no build index
    write("build.json", build)
    for name in FRONT_SCENES + others:
        write(f"scenes/{name}.json", scene_builds[name](PLAYING_ORDER))
    for name in PLAYING_ORDER:
        write(f"scenes/{name}.json", level_builds[name](named))
    for name, build in sorted(template_builds.items()):
        write(f"templates/{name}.json", build())


if __name__ == "__main__":
    main()
