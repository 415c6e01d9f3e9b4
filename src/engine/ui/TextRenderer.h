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

// A text block kept from one text to the next (a label's score or clock): drawing a new text into it
// keeps its memory while the size fits and clears and draws again only the glyphs that differ from
// the last text's, so the pixels come out as a fresh render() of the new text would make them.
struct TextBlock {
    TextBitmap bitmap;
    // Rows the last draw() changed, [rowsFrom, rowsTo) (the whole block after a size change; empty
    // when the pixels stayed as they were).
    int rowsFrom = 0, rowsTo = 0;

    // One glyph as the last text placed it: its kept bitmap and the block pixels it covers.
    struct Placed {
        const void* glyph = nullptr;
        int x = 0, y = 0, w = 0, h = 0;
        bool operator==(const Placed&) const = default;
    };
    std::vector<Placed> placed;
};

class TextRenderer {
public:
    static TextRenderer& get();

    // Lines split at "\n"; with wrapWidthPx > 0 also between words to fit that width (a word
    // longer than the width stays whole). column: 0 left, 1 centre, 2 right. An empty text, or
    // no usable font, gives an empty bitmap.
    TextBitmap render(const std::string& text, int pixelSize, bool bold, int column, int wrapWidthPx);
    // The same text drawn into a kept block (see TextBlock): a change costs what changed.
    void draw(TextBlock& block, const std::string& text, int pixelSize, bool bold, int column, int wrapWidthPx);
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
