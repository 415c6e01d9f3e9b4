# Patrol movers, the swinging axe, rotators and boulders. The bobbing enemy reacts to the combat
# folder's bullet.
game_folder(game_hazards FOLDERS hazards USES game_combat ENGINE eng_audio eng_physics)
