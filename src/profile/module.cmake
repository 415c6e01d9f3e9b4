game_folder(game_profile FOLDERS profile ENGINE eng_core eng_prefs)
