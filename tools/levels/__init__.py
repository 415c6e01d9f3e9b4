"""The level generator's pieces, one module per level or screen; see tools/make_levels.py."""
