// Draws the store's picture of every cannon from its own template with the game's renderer, into
// assets/cannons/Buyable_N.png (or another folder). Run it after changing a cannon in
// tools/levels/cannons.py and regenerating the templates:
//
//   python3 tools/make_levels.py && build/release/render_cannons [FOLDER]
//
// Needs a display (xvfb-run) or SDL's offscreen driver.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/data/AssetLibrary.h"
#include "profile/GameManager.h"
#include "store/CannonPortrait.h"

using namespace eng;
using game::CannonPortrait;

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: render_cannons [FOLDER]   (default: assets/cannons)\n");
        return 2;
    }
    const std::filesystem::path folder = argc == 2 ? std::filesystem::path(argv[1])
                                                   : std::filesystem::path(GAME_ASSETS_DIR) / "cannons";
    std::filesystem::create_directories(folder);
    resetAll();
    game::PortraitStudio studio;
    std::string why;
    if (!studio.open(why)) {
        std::fprintf(stderr, "render_cannons: %s\n", why.c_str());
        return 2;
    }
    AssetLibrary assets(GAME_ASSETS_DIR);
    for (int n = 0; n < game::GameManager::kCannonCount; ++n) {
        const std::string name = game::GameManager::ownershipKey(n);
        std::string error;
        TemplateRef cannon = assets.loadTemplate(name, error);
        if (!cannon) {
            std::fprintf(stderr, "render_cannons: %s\n", error.c_str());
            return 2;
        }
        PixelImage picture;
        const std::string out = (folder / (name + ".png")).string();
        if (!CannonPortrait::render(*cannon, picture) || !savePng(picture, out, true)) {
            std::fprintf(stderr, "render_cannons: cannot draw or save %s\n", out.c_str());
            return 2;
        }
    }
    std::printf("render_cannons: %d pictures in %s\n", game::GameManager::kCannonCount, folder.string().c_str());
    return 0;
}
