// What the 2D layer (UI, full-screen overlays) asks the renderer to draw on top of the 3D scene.
// Everything is in window pixels, origin top left, y down, drawn in list order (back to front).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Types.h"

namespace eng {

using TextureId = uint32_t;  // 0: no texture (a plain colour)

struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
};

struct DrawQuad {
    PixelRect rect;
    Vec4 color{1.f};             // multiplies the texture
    TextureId texture = 0;
    PixelRect uv{0, 0, 1, 1};    // texture coordinates, 0..1, origin top left
    bool clipped = false;
    PixelRect clip;              // scissor rectangle when clipped
};

struct DrawList {
    std::vector<DrawQuad> quads;
    void clear() { quads.clear(); }
};

}  // namespace eng

namespace eng {

// The 2D list of this frame: filled during System::render() by the UI (order < 100) and full-screen
// overlays, then drawn on top of the 3D scene and cleared by the render system (order 100).
DrawList& overlayList();

// The drawable size in pixels (the window's, or the headless default 1280×720).
Vec2 screenSize();
void setScreenSize(Vec2 pixels);

// GPU textures for the 2D layer. The window's renderer installs a real store; without one (headless,
// tests) ids are handed out and nothing is uploaded.
class TextureStore {
public:
    virtual ~TextureStore() = default;
    virtual TextureId create(int width, int height, const uint8_t* rgba) = 0;
    virtual void update(TextureId id, int width, int height, const uint8_t* rgba) = 0;
    // Rows [rowFrom, rowTo) of a texture that keeps its size changed (a label's new score); rgba is
    // the whole picture. A store without partial uploads sends it all.
    virtual void updateRows(TextureId id, int width, int height, const uint8_t* rgba, int rowFrom, int rowTo) {
        (void)rowFrom;
        (void)rowTo;
        update(id, width, height, rgba);
    }
    virtual void destroy(TextureId id) = 0;
};
TextureStore& textures();
void setTextures(TextureStore* store);  // null restores the headless store

}  // namespace eng
