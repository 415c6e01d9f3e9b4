# How the game feels: music and held loops, sounds and effects for gameplay events, the player's
# settings and the layout of the gameplay controls. Uses the gameplay's cues and the audio manager.
game_folder(game_feel FOLDERS feel USES game_logic game_audio ENGINE eng_ads eng_audio eng_physics eng_prefs eng_ui)
