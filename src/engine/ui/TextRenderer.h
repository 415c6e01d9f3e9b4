// Text rasterised with the game's font: white glyphs with alpha coverage, lines aligned inside the
// block. Fonts are opened once per pixel size and kept for the process (a cache, not game state);
// opening one also loads the glyphs the game's text uses, which the font keeps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Types.h"

namespace eng {

struct TextBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // straight alpha, rows top to bottom
};

class TextRenderer {
public:
    static TextRenderer& get();

    // Lines split at "\n"; with wrapWidthPx > 0 also between words to fit that width (a word
    // longer than the width stays whole). column: 0 left, 1 centre, 2 right. An empty text, or
    // no usable font, gives an empty bitmap.
    TextBitmap render(const std::string& text, int pixelSize, bool bold, int column, int wrapWidthPx);
    // Size of the block render() would make, pixels.
    Vec2 measure(const std::string& text, int pixelSize, bool bold, int wrapWidthPx);
    // Opens the font at this size now (with the glyphs the game's text uses), so the first text
    // drawn at it later costs no file read or glyph load.
    void prepare(int pixelSize, bool bold);
    // Draws the glyphs of `text` at this size now, so rendering it later only copies them.
    void prepareText(const std::string& text, int pixelSize, bool bold);

    // Glyph bitmaps drawn by the font so far in this process (each is kept and reused).
    static size_t glyphsDrawn();

private:
    TextRenderer() = default;
};

}  // namespace eng
