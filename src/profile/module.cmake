game_folder(game_profile FOLDERS profile ENGINE eng_data eng_prefs)
