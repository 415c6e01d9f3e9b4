# The roaming enemies: a random walker, a navigation-mesh wanderer that chases the avatar, and an
# agent that heads for the "Respawn" object.
game_folder(game_ai FOLDERS ai USES game_logic ENGINE eng_nav)
