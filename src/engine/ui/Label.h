// A text label: one or more lines ("\n"), rasterised with the game's font into a texture that is
// kept until the text, the size in pixels, boldness, wrapping width or line alignment change
// (the colour only tints the texture, so a colour change costs nothing).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/render/DrawList.h"
#include "engine/core/RuntimeState.h"
#include "engine/ui/TextAlign.h"
#include "engine/ui/TextRenderer.h"

namespace eng {

class Label final : public Component {
public:
    std::string text;
    float fontSize = 32.f;  // UI units (window pixels at canvas scale 1)
    Vec4 color{1.f};
    TextAlign alignment = TextAlign::MiddleCenter;
    bool bold = false;
    bool wrap = false;  // break lines between words to fit the rectangle's width
    // A copy of the text behind it, for readability over the 3D scene.
    bool shadow = false;
    Vec4 shadowColor{0.f, 0.f, 0.f, 0.5f};
    Vec2 shadowOffset{2.f, -2.f};  // UI units, y up
    bool raycastTarget = false;    // captions let hits through to the button under them
    // Drawn smaller when the text would not fit its rectangle (a caption on a small screen);
    // never larger than fontSize.
    bool shrinkToFit = false;

    void onCreate() override;
    void onDestroy() override;

    void setText(std::string t) { text = std::move(t); }
    // Drawn this frame: the label is enabled and its object active (the dump's "visible").
    bool visible() const { return isActiveAndEnabled(); }

    // The texture of the current text (0 before the first draw or for an empty text) and its
    // size in pixels.
    TextureId textureId() const { return m_raster->texture; }
    Vec2 textureSize() const { return Vec2(static_cast<float>(m_raster->width), static_cast<float>(m_raster->height)); }
    // The text's pixel size for the object's current world scale.
    int pixelSize() const;
    // Where the text was drawn last (window pixels; empty before the first draw or for no text).
    PixelRect drawnTextRect() const { return m_raster->drawn; }

    // Appends the label's quads for its window rectangle (re-rasterising first if needed);
    // pixelScale: window pixels per UI unit at this object.
    void draw(DrawList& out, const PixelRect& rect, const DrawQuad& clip, float pixelScale);
    // Makes the texture draw() would use for this rectangle, without drawing (a hidden panel's
    // text, made while its scene loads).
    void prepare(const PixelRect& rect, float pixelScale);
    // A text the game sets later (a hint, why a level was lost): made ready with the label while its
    // scene loads, at the size it will be fitted to, so the frame that shows it draws no glyphs.
    void expectText(std::string t);

    static void reflect(Reflector<Label>& r);

private:
    // A text drawn into a texture, with what it was drawn from.
    struct Drawn {
        std::string text;
        int pixelSize = 0;
        bool bold = false;
        int column = 0;
        int wrapWidth = 0;
        TextureId texture = 0;
        int width = 0, height = 0;
        TextBlock block;  // the texture's pixels, kept so the next text redraws only what changed
        bool drawnFrom(const std::string& t, int px, bool b, int c, int w) const {
            return text == t && pixelSize == px && bold == b && column == c && wrapWidth == w;
        }
    };
    struct Raster : Drawn {
        Raster() = default;
        Raster(const Raster&) = delete;
        Raster& operator=(const Raster&) = delete;
        ~Raster();
        void release();
        const void* store = nullptr;
        bool valid = false;
        PixelRect drawn{};
        // The last fit: for this text, asked size and rectangle, the size that fits.
        std::string fitText;
        int fitAsked = 0, fitW = 0, fitH = 0, fitPx = 0;
        std::vector<std::string> expected;  // texts set later, made ready by prepare()
        // Expected texts drawn while the scene loads, each with its texture: setting one swaps it in
        // (and the text it replaces out, to be swapped back in as well).
        std::vector<Drawn> ready;
    };
    void makeReady(const std::string& t, int px, int wrapWidth);
    int fittedSize(int px, int wrapWidth, const PixelRect& rect);
    int layOut(const PixelRect& rect, float pixelScale);  // rasterises for this rectangle; the pixel size
    void rasterise(int px, int wrapWidth);
    RuntimeState<Raster> m_raster;
};

}  // namespace eng
