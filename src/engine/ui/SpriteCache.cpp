// SDL_image behind the sprite cache; the rounded-corner mask is computed here.
#include "engine/ui/SpriteCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/data/AssetLibrary.h"
#include "engine/data/AssetPath.h"
#include "engine/core/Type.h"

namespace eng {

namespace {

struct CacheData {
    std::string root = AssetLibrary::gameRoot();
    std::unordered_map<std::string, SpriteInfo> sprites;
    std::unordered_map<int, TextureId> corners;
    std::unordered_map<std::string, float> nativeScales;  // by folder, relative to the root
    TextureStore* store = nullptr;
};

CacheData& data() {
    static CacheData d;
    return d;
}

StaticResetRegistrar s_reset([] {
    SpriteCache::get().clear();
    data().root = AssetLibrary::gameRoot();
});

// How many pixels of its native size each stored pixel of a picture in `folder` stands for: 1,
// unless a sprites.json in that folder says {"nativeScale": N}. Pictures shown smaller than they
// were drawn are kept at the size they are shown, and still report the size they were drawn at.
float nativeScaleOf(const std::string& folder) {
    CacheData& d = data();
    if (auto it = d.nativeScales.find(folder); it != d.nativeScales.end()) return it->second;
    float scale = 1.f;
    const std::filesystem::path file = std::filesystem::path(d.root) / folder / "sprites.json";
    if (std::ifstream in(file); in) {
        const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        const auto it = j.is_object() ? j.find("nativeScale") : j.end();
        if (j.is_object() && it != j.end() && it->is_number() && it->get<double>() >= 0.125 && it->get<double>() <= 16.0)
            scale = it->get<float>();
        else
            engine().log().error(file.string() + ": expected {\"nativeScale\": N} with N from 0.125 to 16; the pictures keep their own size");
    }
    d.nativeScales[folder] = scale;
    return scale;
}

}  // namespace

void setUiAssetsRoot(std::string path) {
    SpriteCache::get().clear();
    data().root = std::move(path);
}

const std::string& uiAssetsRoot() { return data().root; }

SpriteCache& SpriteCache::get() {
    static SpriteCache c;
    return c;
}

void SpriteCache::checkStore() {
    CacheData& d = data();
    if (d.store != &textures()) {
        // Ids of another store mean nothing to this one: start again.
        d.sprites.clear();
        d.corners.clear();
        d.store = &textures();
    }
}

void SpriteCache::clear() {
    CacheData& d = data();
    if (d.store == &textures()) {
        for (auto& [path, info] : d.sprites)
            if (info.texture) textures().destroy(info.texture);
        for (auto& [r, id] : d.corners) textures().destroy(id);
    }
    d.sprites.clear();
    d.corners.clear();
    d.nativeScales.clear();
    d.store = &textures();
}

const SpriteInfo& SpriteCache::sprite(const std::string& path) {
    checkStore();
    CacheData& d = data();
    if (auto it = d.sprites.find(path); it != d.sprites.end()) return it->second;
    SpriteInfo& info = d.sprites[path];
    std::string plain, problem;
    if (!checkAssetPath(d.root, path, plain, problem)) {
        engine().log().error("sprite \"" + path + "\": " + problem);
        return info;
    }
    std::string full = (std::filesystem::path(d.root) / plain).string();
    SDL_Surface* loaded = IMG_Load(full.c_str());
    if (!loaded) {
        engine().log().error("sprite \"" + path + "\": cannot read " + full + ": " + IMG_GetError());
        return info;
    }
    // PNG pictures with alpha come from SDL_image in the texture's own byte order: no conversion.
    SDL_Surface* rgba = loaded->format->format == SDL_PIXELFORMAT_RGBA32 ? loaded : SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba != loaded) SDL_FreeSurface(loaded);
    if (!rgba) {
        engine().log().error("sprite \"" + path + "\": cannot convert: " + SDL_GetError());
        return info;
    }
    SDL_LockSurface(rgba);
    const size_t row = static_cast<size_t>(rgba->w) * 4;
    std::vector<uint8_t> packed;
    const uint8_t* pixels = static_cast<const uint8_t*>(rgba->pixels);
    if (static_cast<size_t>(rgba->pitch) != row) {
        packed.resize(row * static_cast<size_t>(rgba->h));
        for (int y = 0; y < rgba->h; ++y) std::memcpy(packed.data() + static_cast<size_t>(y) * row, pixels + static_cast<size_t>(y) * rgba->pitch, row);
        pixels = packed.data();
    }
    info.texture = textures().create(rgba->w, rgba->h, pixels);
    SDL_UnlockSurface(rgba);
    const float scale = nativeScaleOf(std::filesystem::path(plain).parent_path().generic_string());
    info.width = static_cast<int>(std::lround(static_cast<float>(rgba->w) * scale));
    info.height = static_cast<int>(std::lround(static_cast<float>(rgba->h) * scale));
    SDL_FreeSurface(rgba);
    return info;
}

TextureId SpriteCache::roundedCorners(int radiusPx) {
    checkStore();
    radiusPx = std::max(radiusPx, 1);
    CacheData& d = data();
    if (auto it = d.corners.find(radiusPx); it != d.corners.end()) return it->second;
    int n = radiusPx * 2;
    std::vector<uint8_t> pixels(static_cast<size_t>(n) * n * 4, 255);
    const float r = static_cast<float>(radiusPx);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Coverage by 4×4 samples of the disc centred on the texture.
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    float px = x + (sx + 0.5f) / 4.f - r;
                    float py = y + (sy + 0.5f) / 4.f - r;
                    if (px * px + py * py <= r * r) ++inside;
                }
            pixels[(static_cast<size_t>(y) * n + x) * 4 + 3] = static_cast<uint8_t>(inside * 255 / 16);
        }
    TextureId id = textures().create(n, n, pixels.data());
    d.corners[radiusPx] = id;
    return id;
}

}  // namespace eng
