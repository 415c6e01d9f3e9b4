# Combat: the per-object message bus and health, turrets, projectiles and beams, enemy shooters and
# bullets, and the game's own listeners that turn deaths and hits into what the player sees and hears.
game_folder(game_combat FOLDERS combat USES game_logic game_audio ENGINE eng_physics eng_ui)
