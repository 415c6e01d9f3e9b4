// Sprites (PNG files under the assets root) and generated UI textures, uploaded once and shared by
// every image that shows them. Entries live until the engine is reset or the texture store changes.
#pragma once

#include <string>
#include <vector>

#include "engine/render/DrawList.h"

namespace eng {

// The folder sprite paths are relative to (the game's assets folder, AssetLibrary::gameRoot(), unless set; tests point it elsewhere).
void setUiAssetsRoot(std::string path);
const std::string& uiAssetsRoot();

struct SpriteInfo {
    TextureId texture = 0;  // 0: not loaded (missing or refused file)
    int width = 0;          // its native size, pixels: the texture's own, times its folder's nativeScale
    int height = 0;
};

class SpriteCache {
public:
    static SpriteCache& get();

    // Loads on first use. A path that is absolute or climbs out of the assets root is refused,
    // and a missing or unreadable file gives an empty entry, each with one log line. A sprites.json
    // beside the pictures of a folder, {"nativeScale": 2}, says they are kept at half the size
    // they were drawn at: their native size is then twice their pixel size.
    const SpriteInfo& sprite(const std::string& path);
    // Reads every picture of `paths` not cached yet, up to four at a time on helper threads, and
    // uploads them on this one: for a screen that shows many at once. Afterwards each sprite()
    // of them returns what it would have loaded itself, with the same messages.
    void preload(const std::vector<std::string>& paths);
    // A white disc quarter-set for rounded corners: a 2r×2r texture whose four quadrants are the
    // four corners of radius r pixels, with smooth edges.
    TextureId roundedCorners(int radiusPx);
    // Forgets every entry, releasing its texture.
    void clear();
    // The store the entries belong to; entries are dropped when the engine's store changes.
    void checkStore();

private:
    SpriteCache() = default;
};

}  // namespace eng
