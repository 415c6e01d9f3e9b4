// Label layout: the text block is placed in the rectangle by the alignment's row and column, on
// whole pixels so the glyphs stay sharp; the shadow is the same texture, offset and tinted.
#include "engine/ui/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/TextRenderer.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace eng {

ENG_COMPONENT(Label, Component)

void Label::reflect(Reflector<Label>& r) {
    r.field("text", &Label::text)
        .field("fontSize", &Label::fontSize)
        .field("color", &Label::color)
        .field("alignment", &Label::alignment)
        .field("bold", &Label::bold)
        .field("wrap", &Label::wrap)
        .field("shadow", &Label::shadow)
        .field("shadowColor", &Label::shadowColor)
        .field("shadowOffset", &Label::shadowOffset)
        .field("raycastTarget", &Label::raycastTarget)
        .field("shrinkToFit", &Label::shrinkToFit);
}

void Label::onCreate() {
    engine().getOrAddSystem<UiSystem>();
    if (!object().getComponent<UiRect>()) object().addComponent<UiRect>();
}

void Label::onDestroy() { m_raster->release(); }

Label::Raster::~Raster() { release(); }

void Label::Raster::release() {
    if (texture && store == &textures()) textures().destroy(texture);
    for (const Drawn& e : ready)
        if (e.texture && store == &textures()) textures().destroy(e.texture);
    ready.clear();
    texture = 0;
    valid = false;
}

namespace {
// A label keeps its block while it is small (a score, a clock line: a few kilobytes), so its next
// text redraws only what changed. A larger one (an end panel's text, set once) is given back after
// its upload, to one spare that the next large text draws into: a frame that shows several draws
// them in memory already touched, not each in fresh pages.
constexpr size_t kKeptBlockBytes = 64 * 1024;
// An expected text (a hint line, a reason for losing) is drawn ahead up to this size.
constexpr size_t kReadyBlockBytes = 256 * 1024;

std::vector<uint8_t>& spareBlock() {
    static std::vector<uint8_t> spare;
    return spare;
}

int pixelsFor(float fontSize, float scale) { return std::max(1, static_cast<int>(std::lround(fontSize * scale))); }

// The largest size up to px at which `text` fits the rectangle, found in a few measurements (down to
// 6 pixels at the least).
int fitText(const std::string& text, int px, bool bold, int wrapWidth, const PixelRect& rect) {
    const float w = std::floor(rect.w), h = std::floor(rect.h);
    int fit = px;
    Vec2 size = TextRenderer::get().measure(text, fit, bold, wrapWidth);
    for (int i = 0; i < 8 && fit > 6 && (size.x > w || size.y > h); ++i) {
        float k = std::min(w / std::max(1.f, size.x), h / std::max(1.f, size.y));
        fit = std::max(6, std::min(fit - 1, static_cast<int>(std::floor(static_cast<float>(fit) * k))));
        size = TextRenderer::get().measure(text, fit, bold, wrapWidth);
    }
    return fit;
}
}  // namespace

int Label::pixelSize() const { return pixelsFor(fontSize, std::abs(object().lossyScale().y)); }

void Label::rasterise(int px, int wrapWidth) {
    Raster& r = *m_raster;
    int column = alignColumn(alignment);
    if (r.valid && r.store == &textures() && r.drawnFrom(text, px, bold, column, wrapWidth)) return;
    if (r.store != &textures()) {
        r.texture = 0;  // ids of another store
        r.ready.clear();
        r.store = &textures();
    }
    for (auto it = r.ready.begin(); it != r.ready.end(); ++it) {
        if (!it->drawnFrom(text, px, bold, column, wrapWidth)) continue;
        std::swap(static_cast<Drawn&>(r), *it);
        if (!r.valid) r.ready.erase(it);  // nothing was drawn before: nothing to keep
        r.valid = true;
        return;
    }
    TextBitmap& bmp = r.block.bitmap;
    const int oldWidth = bmp.width, oldHeight = bmp.height;
    if (bmp.rgba.capacity() == 0) bmp.rgba.swap(spareBlock());
    TextRenderer::get().draw(r.block, text, px, bold, column, wrapWidth);
    if (bmp.width > 0) {
        if (!r.texture) r.texture = textures().create(bmp.width, bmp.height, bmp.rgba.data());
        else if (bmp.width != oldWidth || bmp.height != oldHeight) textures().update(r.texture, bmp.width, bmp.height, bmp.rgba.data());
        else if (r.block.rowsFrom < r.block.rowsTo) textures().updateRows(r.texture, bmp.width, bmp.height, bmp.rgba.data(), r.block.rowsFrom, r.block.rowsTo);
    } else if (r.texture) {
        textures().destroy(r.texture);
        r.texture = 0;
    }
    r.width = bmp.width;
    r.height = bmp.height;
    if (bmp.rgba.size() > kKeptBlockBytes) {
        spareBlock().swap(bmp.rgba);
        std::vector<uint8_t>().swap(bmp.rgba);  // what the spare held before, if anything
        bmp.width = bmp.height = 0;             // drawn afresh next time
        r.block.placed.clear();
    } else if (bmp.rgba.capacity() > kKeptBlockBytes) {
        // A small text drawn in the large spare: keep a block of its own size, the spare stays.
        std::vector<uint8_t> own(bmp.rgba.begin(), bmp.rgba.end());
        spareBlock().swap(bmp.rgba);
        bmp.rgba.swap(own);
    }
    r.valid = true;
    r.text = text;
    r.pixelSize = px;
    r.bold = bold;
    r.column = column;
    r.wrapWidth = wrapWidth;
}

int Label::layOut(const PixelRect& rect, float pixelScale) {
    int px = pixelsFor(fontSize, pixelScale);
    int wrapWidth = wrap ? std::max(1, static_cast<int>(std::floor(rect.w))) : 0;
    if (shrinkToFit) px = fittedSize(px, wrapWidth, rect);
    rasterise(px, wrapWidth);
    return px;
}

void Label::prepare(const PixelRect& rect, float pixelScale) {
    int px = layOut(rect, pixelScale);
    // A large label's text is drawn into the spare (above); its pages are touched now, as big as
    // the label's rectangle, so the frame that sets the text (the end panel) takes no page faults.
    const size_t area = static_cast<size_t>(std::max(0.f, rect.w)) * static_cast<size_t>(std::max(0.f, rect.h)) * 4;
    if (area > kKeptBlockBytes && spareBlock().size() < area) spareBlock().resize(area);
    TextRenderer::get().prepare(px, bold);  // also for a text that is still empty: it is set when shown
    const int asked = pixelsFor(fontSize, pixelScale);
    const int wrapWidth = wrap ? std::max(1, static_cast<int>(std::floor(rect.w))) : 0;
    for (const std::string& t : m_raster->expected) {
        const int fit = shrinkToFit ? fitText(t, asked, bold, wrapWidth, rect) : asked;
        TextRenderer::get().prepareText(t, fit, bold);
        makeReady(t, fit, wrapWidth);
    }
}

void Label::makeReady(const std::string& t, int px, int wrapWidth) {
    Raster& r = *m_raster;
    const int column = alignColumn(alignment);
    if (r.valid && r.drawnFrom(t, px, bold, column, wrapWidth)) return;
    // One entry per text: one made for another size (a screen of another size) goes.
    std::erase_if(r.ready, [&](const Drawn& e) {
        if (e.text != t || e.drawnFrom(t, px, bold, column, wrapWidth)) return false;
        if (e.texture) textures().destroy(e.texture);
        return true;
    });
    for (const Drawn& e : r.ready)
        if (e.drawnFrom(t, px, bold, column, wrapWidth)) return;
    Drawn e;
    TextRenderer::get().draw(e.block, t, px, bold, column, wrapWidth);
    const TextBitmap& bmp = e.block.bitmap;
    // Larger ones are drawn when they are set, in the shared spare.
    if (bmp.width <= 0 || bmp.rgba.size() > kReadyBlockBytes) return;
    e.text = t;
    e.pixelSize = px;
    e.bold = bold;
    e.column = column;
    e.wrapWidth = wrapWidth;
    e.width = bmp.width;
    e.height = bmp.height;
    e.texture = textures().create(bmp.width, bmp.height, bmp.rgba.data());
    r.ready.push_back(std::move(e));
}

void Label::expectText(std::string t) {
    auto& expected = m_raster->expected;
    if (!t.empty() && std::find(expected.begin(), expected.end(), t) == expected.end()) expected.push_back(std::move(t));
}

void Label::draw(DrawList& out, const PixelRect& rect, const DrawQuad& clip, float pixelScale) {
    layOut(rect, pixelScale);
    Raster& r = *m_raster;
    r.drawn = PixelRect{};
    if (!r.texture || r.width <= 0) return;
    float w = static_cast<float>(r.width), h = static_cast<float>(r.height);
    int col = alignColumn(alignment), row = alignRow(alignment);
    float x = col == 0 ? rect.x : col == 1 ? rect.x + (rect.w - w) * 0.5f : rect.x + rect.w - w;
    float y = row == 0 ? rect.y : row == 1 ? rect.y + (rect.h - h) * 0.5f : rect.y + rect.h - h;
    DrawQuad q = clip;
    q.rect = PixelRect{std::round(x), std::round(y), w, h};
    q.texture = r.texture;
    q.uv = PixelRect{0, 0, 1, 1};
    if (shadow && shadowColor.a > 0.f) {
        DrawQuad sq = q;
        sq.rect.x += std::round(shadowOffset.x * pixelScale);
        sq.rect.y -= std::round(shadowOffset.y * pixelScale);
        sq.color = Vec4(Vec3(shadowColor), shadowColor.a * color.a);
        out.quads.push_back(sq);
    }
    q.color = color;
    out.quads.push_back(q);
    r.drawn = q.rect;
}

int Label::fittedSize(int px, int wrapWidth, const PixelRect& rect) {
    Raster& r = *m_raster;
    const int w = static_cast<int>(std::floor(rect.w)), h = static_cast<int>(std::floor(rect.h));
    if (r.fitText == text && r.fitAsked == px && r.fitW == w && r.fitH == h && r.fitPx > 0) return r.fitPx;
    // A few measurements once per change of text or rectangle (glyph metrics only, no pixels), then
    // the cache holds the fit and the text is rasterised once at it.
    const int fit = fitText(text, px, bold, wrapWidth, rect);
    r.fitText = text;
    r.fitAsked = px;
    r.fitW = w;
    r.fitH = h;
    r.fitPx = fit;
    return fit;
}

}  // namespace eng
