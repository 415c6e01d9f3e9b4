// SDL_image behind the sprite cache; the rounded-corner mask is computed here.
#include "engine/ui/SpriteCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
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

namespace {

// A picture read from its file, in the texture's byte order, or why it could not be.
struct Decoded {
    SDL_Surface* rgba = nullptr;
    std::string error;
};

// Safe on any thread: SDL_image and libpng keep their state per call, SDL its error per thread.
Decoded decode(const std::string& full) {
    Decoded out;
    SDL_Surface* loaded = IMG_Load(full.c_str());
    if (!loaded) {
        out.error = "cannot read " + full + ": " + IMG_GetError();
        return out;
    }
    // PNG pictures with alpha come from SDL_image in the texture's own byte order: no conversion.
    out.rgba = loaded->format->format == SDL_PIXELFORMAT_RGBA32 ? loaded : SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    if (out.rgba != loaded) SDL_FreeSurface(loaded);
    if (!out.rgba) out.error = std::string("cannot convert: ") + SDL_GetError();
    return out;
}

// On the thread that owns the textures: the upload, the entry's sizes, the message of a failure.
void finish(SpriteInfo& info, const std::string& path, const std::string& plain, Decoded& decoded) {
    if (!decoded.rgba) {
        engine().log().error("sprite \"" + path + "\": " + decoded.error);
        return;
    }
    SDL_Surface* rgba = decoded.rgba;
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
    decoded.rgba = nullptr;
}

}  // namespace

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
    Decoded decoded = decode((std::filesystem::path(d.root) / plain).string());
    finish(info, path, plain, decoded);
    return info;
}

void SpriteCache::preload(const std::vector<std::string>& paths) {
    checkStore();
    CacheData& d = data();
    struct Job {
        std::string path, plain, full;
        Decoded decoded;
    };
    std::vector<Job> jobs;
    for (const std::string& path : paths) {
        std::string plain, problem;
        // Refused or missing paths and repeats are left to sprite(), which says why once.
        if (d.sprites.count(path) || !checkAssetPath(d.root, path, plain, problem)) continue;
        if (std::any_of(jobs.begin(), jobs.end(), [&](const Job& j) { return j.path == path; })) continue;
        std::string full = (std::filesystem::path(d.root) / plain).string();
        jobs.push_back({path, std::move(plain), std::move(full), {}});
    }
#ifdef __EMSCRIPTEN__
    const size_t helpers = 0;  // the page runs the game on one thread
#else
    const size_t helpers = std::min<size_t>({jobs.size() / 4, std::max(1u, std::thread::hardware_concurrency()) - 1, 3});
    // SDL_image sets up its PNG reader on first use without a lock: here, before any helper starts.
    if (helpers > 0) IMG_Init(IMG_INIT_PNG);
#endif
    // A few pictures per thread at a time, each batch uploaded and freed before the next is read,
    // so no more than a batch of decoded pictures is held at once.
    const size_t batch = (helpers + 1) * 2;
    for (size_t from = 0; from < jobs.size(); from += batch) {
        const size_t to = std::min(jobs.size(), from + batch);
        std::atomic<size_t> next{from};
        auto work = [&] {
            for (size_t i; (i = next.fetch_add(1)) < to;) jobs[i].decoded = decode(jobs[i].full);
        };
#ifdef __EMSCRIPTEN__
        work();
#else
        std::vector<std::thread> threads;
        for (size_t t = 0; t < helpers; ++t)
            threads.emplace_back([&] {
                work();
                SDL_TLSCleanup();  // SDL keeps a thread's error message in memory that only this frees
            });
        work();
        for (std::thread& t : threads) t.join();
#endif
        // In the order asked for, so the textures' ids and the messages come as from one sprite() each.
        for (size_t i = from; i < to; ++i) finish(d.sprites[jobs[i].path], jobs[i].path, jobs[i].plain, jobs[i].decoded);
    }
}

TextureId SpriteCache::roundedCorners(int radiusPx) {
    checkStore();
    // Done before the lookup, so zero and negative radii share the entry of radius 1.
    radiusPx = std::max(radiusPx, 1);
    CacheData& d = data();
    if (auto it = d.corners.find(radiusPx); it != d.corners.end()) return it->second;
    int n = radiusPx * 2;
    // Every texel stays white and only alpha is written below, so filtering at the rim brings in
    // no dark colour.
    std::vector<uint8_t> pixels(static_cast<size_t>(n) * n * 4, 255);
    const float r = static_cast<float>(radiusPx);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Coverage by 4×4 samples of the disc centred on the texture.
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    // The sample's centre, measured from the middle of the texture, which lies at
                    // r on both axes.
                    float px = x + (sx + 0.5f) / 4.f - r;
                    float py = y + (sy + 0.5f) / 4.f - r;
                    if (px * px + py * py <= r * r) ++inside;
                }
            // At radius 1, 13 of each texel's 16 samples fall inside, giving 13 * 255 / 16 = 207;
            // all 16 give 255.
            pixels[(static_cast<size_t>(y) * n + x) * 4 + 3] = static_cast<uint8_t>(inside * 255 / 16);
        }
    TextureId id = textures().create(n, n, pixels.data());
    d.corners[radiusPx] = id;
    return id;
}

}  // namespace eng
