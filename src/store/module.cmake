# The store: the cannon catalogue, its cards, the buy-and-use button, the store screen, and the
# equipped cannon placed in every level.
game_folder(game_store FOLDERS store USES game_profile ENGINE eng_ui)
