// The notice banner: its text rasterised once per change, a band drawn under it.
#include "engine/ui/Notice.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Type.h"
#include "engine/ui/TextRenderer.h"

namespace eng {

namespace {

const Vec4 kBand{0.55f, 0.08f, 0.06f, 0.92f};
const Vec4 kText{1.f, 1.f, 1.f, 1.f};
constexpr float kHeightShare = 0.06f;  // of the window's height
constexpr float kMinHeightPx = 28.f;

struct NoticeState {
    std::string text;
    // The raster of `text`, in the texture store it was made in (a window's store goes with it).
    TextureId texture = 0;
    const TextureStore* store = nullptr;
    int width = 0, height = 0, pixelSize = 0;
    bool valid = false;

    void release() {
        if (texture && store == &textures()) textures().destroy(texture);
        texture = 0;
        valid = false;
    }
};

NoticeState& state() {
    static NoticeState s;
    return s;
}

// A fresh engine starts with no notice.
StaticResetRegistrar s_reset([] {
    state().release();
    state().text.clear();
});

void rasterise(NoticeState& s, int pixelSize, int wrapWidth) {
    if (s.valid && s.store == &textures() && s.pixelSize == pixelSize) return;
    if (s.store != &textures()) {
        s.texture = 0;  // an id of another store
        s.store = &textures();
    }
    TextBitmap bmp = TextRenderer::get().render(s.text, pixelSize, true, 1, wrapWidth);
    if (bmp.width > 0) {
        if (s.texture) textures().update(s.texture, bmp.width, bmp.height, bmp.rgba.data());
        else s.texture = textures().create(bmp.width, bmp.height, bmp.rgba.data());
    } else if (s.texture) {
        textures().destroy(s.texture);  // no font: the band alone still shows something is wrong
        s.texture = 0;
    }
    s.width = bmp.width;
    s.height = bmp.height;
    s.pixelSize = pixelSize;
    s.valid = true;
}

}  // namespace

void showNotice(std::string text) {
    NoticeState& s = state();
    if (s.text == text) return;
    s.text = std::move(text);
    s.valid = false;
    if (s.text.empty()) s.release();
}

void clearNotice() { showNotice(std::string()); }

const std::string& currentNotice() { return state().text; }

void drawNotice(DrawList& out, Vec2 screen) {
    NoticeState& s = state();
    if (s.text.empty() || screen.x <= 0.f || screen.y <= 0.f) return;
    const float bandHeight = std::max(kMinHeightPx, std::round(screen.y * kHeightShare));
    const int pixelSize = std::max(10, static_cast<int>(bandHeight * 0.55f));
    rasterise(s, pixelSize, static_cast<int>(screen.x * 0.95f));
    const float h = std::max(bandHeight, static_cast<float>(s.height) + 8.f);
    DrawQuad band;
    band.rect = {0.f, 0.f, screen.x, h};
    band.color = kBand;
    out.quads.push_back(band);
    if (s.texture) {
        DrawQuad text;
        const float w = static_cast<float>(s.width), th = static_cast<float>(s.height);
        text.rect = {std::round((screen.x - w) * 0.5f), std::round((h - th) * 0.5f), w, th};
        text.color = kText;
        text.texture = s.texture;
        out.quads.push_back(text);
    }
}

}  // namespace eng
