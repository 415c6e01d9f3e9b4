"""Templates shared by every level."""
from levels.kit import *  # noqa: F401,F403


def dust_cloud():
    return obj("DustCloud", comps=[{"type": "Effect", "kind": "Dust", "lifetime": 0.6, "puffs": 7,
                                    "color": [1.0, 0.92, 0.55, 0.9], "size": 0.35, "spread": 0.8}])


TEMPLATES = {"DustCloud": dust_cloud}
