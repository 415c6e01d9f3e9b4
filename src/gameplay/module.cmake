# The menus and the gameplay use each other, so they build as one module.
game_folder(game_logic FOLDERS menus gameplay USES game_profile ENGINE eng_ads eng_physics eng_prefs eng_ui)
