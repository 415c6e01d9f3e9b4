# Patrol movers, the swinging axe, rotators and boulders. Until the combat folder lands the movers
# only need the gameplay module (the spike marker and the avatar).
game_folder(game_hazards FOLDERS hazards USES game_logic ENGINE eng_app)
