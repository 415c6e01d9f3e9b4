// Image drawing: one quad for a sprite or a plain colour, nine for rounded corners (four corner
// quarters of the disc texture, four edges from its middle row and column, one plain centre).
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/SpriteCache.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace eng {

// Turns an image into quads in the draw list. resolve() looks the sprite up once and remembers the
// texture store its id came from; spriteSize() and draw() compare that store with the current one
// and look up again when it differs. draw() then takes one of three paths: the sprite, a plain
// rectangle, or a rounded one built from a 3 × 3 grid.
ENG_COMPONENT(Image, Component)

void Image::reflect(Reflector<Image>& r) {
    r.field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("cornerRadius", &Image::cornerRadius)
        .field("raycastTarget", &Image::raycastTarget);
}

void Image::onCreate() {
    engine().getOrAddSystem<UiSystem>();
    if (!object().getComponent<UiRect>()) object().addComponent<UiRect>();
    resolve();
}

void Image::resolve() const {
    State& st = *m_state;
    st = State{};
    // Recorded even when there is no sprite, so that a plain image does not resolve again at every
    // draw.
    st.store = &textures();
    if (sprite.empty()) return;
    const SpriteInfo& info = SpriteCache::get().sprite(sprite.path);
    st.texture = info.texture;
    st.width = info.width;
    st.height = info.height;
}

void Image::setSprite(SpriteAsset s) {
    sprite = std::move(s);
    resolve();
}

Vec2 Image::spriteSize() const {
    if (m_state->store != &textures()) resolve();
    return Vec2(static_cast<float>(m_state->width), static_cast<float>(m_state->height));
}

void Image::setNativeSize() {
    Vec2 s = spriteSize();
    if (s.x <= 0.f || s.y <= 0.f) return;
    if (UiRect* r = object().getComponent<UiRect>()) r->setSize(s);
}

namespace {
void push(DrawList& out, const DrawQuad& clip, PixelRect rect, Vec4 color, TextureId tex, PixelRect uv) {
    // Empty and negative cells are dropped here, so callers need not check their sizes.
    if (rect.w <= 0.f || rect.h <= 0.f) return;
    DrawQuad q = clip;
    q.rect = rect;
    q.color = color;
    q.texture = tex;
    q.uv = uv;
    out.quads.push_back(q);
}
}  // namespace

void Image::draw(DrawList& out, const PixelRect& rect, const DrawQuad& clip, float pixelScale, const Button* button) const {
    if (m_state->store != &textures()) resolve();
    Vec4 tint = color;
    if (button && button->enabled()) tint *= button->currentTint();
    // A sprite whose lookup gave no texture falls through and is drawn as a plain or rounded
    // rectangle.
    if (!sprite.empty() && m_state->texture) {
        push(out, clip, rect, tint, m_state->texture, PixelRect{0, 0, 1, 1});
        return;
    }
    // The radius is capped at half the shorter side: 20 units at scale 1.5 ask for 30 pixels, but
    // a 100 × 40 rectangle allows 20.
    float r = std::min({cornerRadius * pixelScale, rect.w * 0.5f, rect.h * 0.5f});
    int rpx = static_cast<int>(std::lround(r));
    if (cornerRadius <= 0.f || rpx < 1) {
        push(out, clip, rect, tint, 0, PixelRect{0, 0, 1, 1});
        return;
    }
    TextureId disc = SpriteCache::get().roundedCorners(rpx);
    float rr = static_cast<float>(rpx);
    // The bands use the rounded radius, the one the disc was requested with. At a height of 41,
    // 20.5 rounds to 21 and the middle row comes out at -1, which push() drops.
    float xs[4] = {rect.x, rect.x + rr, rect.x + rect.w - rr, rect.x + rect.w};
    float ys[4] = {rect.y, rect.y + rr, rect.y + rect.h - rr, rect.y + rect.h};
    // Texture columns and rows for each band: a corner quarter, the middle line, the other quarter.
    float us[4] = {0.f, 0.5f, 0.5f, 1.f};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            PixelRect cell{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            if (row == 1 && col == 1) {
                push(out, clip, cell, tint, 0, PixelRect{0, 0, 1, 1});
                continue;
            }
            // For the middle band both texture coordinates are 0.5, so an edge stretches a single
            // line of the disc.
            PixelRect uv{us[col], us[row], us[col + 1] - us[col], us[row + 1] - us[row]};
            push(out, clip, cell, tint, disc, uv);
        }
}

}  // namespace eng
