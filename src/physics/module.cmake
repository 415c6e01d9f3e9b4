# The physics constructs (ropes, joints, the sticky ball) stand on the engine alone.
game_folder(game_physics FOLDERS physics ENGINE eng_physics)
