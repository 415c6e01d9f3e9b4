# Named sound effects played by name (the audio manager).
game_folder(game_audio FOLDERS audio ENGINE eng_audio)
