// SDL_ttf behind the text renderer. Each glyph is drawn by SDL_ttf once per font and size and kept
// as a coverage bitmap with its metrics; a text is then laid out from those metrics (advances) and
// its glyphs copied into one block, so changing a label's text (a score, a clock) costs a copy of a
// few small bitmaps, not a font rendering. Several lines, alignment and wrapping are ours and
// measured with the same metrics.
#include "engine/ui/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <string_view>
#include <unordered_map>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Engine.h"
#include "engine/data/AssetLibrary.h"

namespace eng {

namespace {

// Printable ASCII and the few other signs the game writes (stars of a level's progress, the times
// sign of a price, the dot between figures): loaded when a font opens.
constexpr const char* kCommonGlyphs =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~\u2605\u2606\u00d7\u00b7";

size_t g_glyphsDrawn = 0;

// One glyph of one font at one size, pixels.
struct Glyph {
    int minX = 0, maxX = 0;  // ink extent from the pen position
    int advance = 0;
    int originX = 0;  // column of the pen position in `alpha` (ink may start left of it)
    int top = 0;      // first row with ink, from the top of the line
    int width = 0, height = 0;
    std::vector<uint8_t> alpha;  // width × height coverage from row `top`, rows top first
    bool measured = false, drawn = false;
};

// The game's font at one pixel size: its line metrics and the glyphs drawn at it so far.
struct Face {
    TTF_Font* font = nullptr;  // shared by every size of the same weight, set to this size to draw
    int* fontPx = nullptr;     // the size the shared font is set to now
    int px = 0;
    int height = 0, lineSkip = 0;
    bool warmed = false;
    std::unordered_map<uint32_t, Glyph> glyphs;  // nodes: references stay valid as it grows
};

// Decodes one UTF-8 sequence at text[i] and moves i past it; a malformed byte reads as U+FFFD.
uint32_t nextCodepoint(std::string_view text, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    uint8_t c = byte(i);
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
        ++i;
        return 0xFFFD;
    }
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        uint8_t b = byte(i + static_cast<size_t>(k));
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

// The glyph's metrics, and with `bitmap` its coverage too (measuring a text needs no pixels).
const Glyph& glyphOf(Face& face, uint32_t cp, bool bitmap = true) {
    Glyph& g = face.glyphs[cp];
    if (g.drawn || (g.measured && !bitmap)) return g;
    // The font is shared by every size of its weight; a size change runs the font's hinting set-up,
    // so it is made only when a glyph of another size is loaded.
    if (*face.fontPx != face.px) {
        TTF_SetFontSize(face.font, face.px);
        *face.fontPx = face.px;
    }
    if (!g.measured) {
        g.measured = true;
        int minY = 0, maxY = 0;
        if (TTF_GlyphMetrics32(face.font, cp, &g.minX, &g.maxX, &minY, &maxY, &g.advance) != 0) g.drawn = true;  // nothing to draw
    }
    if (!bitmap || g.drawn) return g;
    g.drawn = true;
    ++g_glyphsDrawn;
    SDL_Surface* drawn = TTF_RenderGlyph32_Blended(face.font, cp, SDL_Color{255, 255, 255, 255});
    SDL_Surface* rgba = drawn ? SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(drawn);
    if (!rgba) return g;
    // SDL_ttf's block for one glyph starts at the leftmost of its ink and its pen position; only
    // the rows with ink are kept.
    g.originX = std::max(0, -g.minX);
    g.width = rgba->w;
    SDL_LockSurface(rgba);
    auto at = [&](int x, int y) { return static_cast<const uint8_t*>(rgba->pixels)[static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch) + static_cast<size_t>(x) * 4 + 3]; };
    auto rowHasInk = [&](int y) {
        for (int x = 0; x < rgba->w; ++x)
            if (at(x, y)) return true;
        return false;
    };
    int top = 0, bottom = rgba->h;
    while (top < bottom && !rowHasInk(top)) ++top;
    while (bottom > top && !rowHasInk(bottom - 1)) --bottom;
    g.top = top;
    g.height = bottom - top;
    g.alpha.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.height));
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) g.alpha[static_cast<size_t>(y) * static_cast<size_t>(g.width) + static_cast<size_t>(x)] = at(x, top + y);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return g;
}

struct Placed {
    const Glyph* glyph;
    int x;  // pen position from the line's left edge
};

struct FontCache {
    bool initTried = false;
    bool ready = false;
    bool reportedMissing = false;
    TTF_Font* fonts[2] = {nullptr, nullptr};  // regular, bold; opened once
    bool opened[2] = {false, false};
    int fontPx[2] = {0, 0};
    std::map<std::pair<bool, int>, Face> faces;  // (bold, pixel size)
    // Working lists of a layout, kept so that a text change allocates nothing.
    std::vector<Placed> placed;
    std::vector<size_t> lineStart;
    std::vector<int> widths;
    std::vector<TextBlock::Placed> nextPlaced;
    std::vector<uint8_t> blankRow;  // white texels with no coverage, as wide as the widest block yet

    ~FontCache() {  // at exit, so leak checkers see a clean process
        for (TTF_Font* f : fonts)
            if (f) TTF_CloseFont(f);
        if (ready) TTF_Quit();
    }

    TTF_Font* open(bool bold, int px) {
        int k = bold ? 1 : 0;
        if (opened[k]) return fonts[k];
        opened[k] = true;
        // The fonts travel with the game's assets (assets/fonts/), found through the same root.
        // Without the bold face, the regular one is drawn in SDL_ttf's bold style.
        const std::string root = AssetLibrary::gameRoot();
        const std::string boldFile = root + "/fonts/DejaVuSans-Bold.ttf";
        std::error_code ec;
        bool fakeBold = bold && !std::filesystem::is_regular_file(boldFile, ec);
        const std::string file = (bold && !fakeBold) ? boldFile : root + "/fonts/DejaVuSans.ttf";
        fonts[k] = TTF_OpenFont(file.c_str(), px);
        if (!fonts[k] && !reportedMissing) {
            // Once per run; text then does not draw, everything else goes on.
            reportedMissing = true;
            engine().log().error("text: cannot open font " + file + " (labels will not draw): " + TTF_GetError());
        }
        if (fonts[k] && fakeBold) TTF_SetFontStyle(fonts[k], TTF_STYLE_BOLD);
        fontPx[k] = px;
        return fonts[k];
    }

    // The face at this size (null without a usable font); `warm` also draws the common glyphs.
    Face* face(bool bold, int px, bool warm = false) {
        if (!initTried) {
            initTried = true;
            ready = TTF_Init() == 0;
            if (!ready) engine().log().error(std::string("text: TTF_Init failed: ") + TTF_GetError());
        }
        if (!ready) return nullptr;
        auto key = std::make_pair(bold, px);
        auto it = faces.find(key);
        if (it == faces.end()) {
            TTF_Font* f = open(bold, px);
            int& current = fontPx[bold ? 1 : 0];
            if (!f || (current != px && TTF_SetFontSize(f, px) != 0)) return nullptr;
            current = px;
            Face& made = faces[key];
            made.font = f;
            made.fontPx = &current;
            made.px = px;
            made.height = TTF_FontHeight(f);
            made.lineSkip = TTF_FontLineSkip(f);
            it = faces.find(key);
        }
        Face& face = it->second;
        if (warm && !face.warmed) {
            face.warmed = true;
            for (size_t i = 0; kCommonGlyphs[i];) glyphOf(face, nextCodepoint(kCommonGlyphs, i));
        }
        return &face;
    }
};

FontCache& cache() {
    static FontCache c;
    return c;
}

// Lays out one line from the glyph metrics: its width, and where each glyph goes when asked. Whole
// advances without pair kerning, as SDL_ttf lays out this font, so the block is as wide as it
// measures a line.
int layOutLine(Face& face, std::string_view line, std::vector<Placed>* out) {
    const bool bitmaps = out != nullptr;
    int pen = 0, minX = 0, maxX = 0;
    size_t first = out ? out->size() : 0;
    for (size_t i = 0; i < line.size();) {
        uint32_t cp = nextCodepoint(line, i);
        const Glyph& g = glyphOf(face, cp, bitmaps);
        minX = std::min(minX, pen + g.minX);
        maxX = std::max(maxX, pen + g.maxX);
        if (out) out->push_back({&g, pen});
        pen += g.advance;
        maxX = std::max(maxX, pen);
    }
    if (out)
        for (size_t k = first; k < out->size(); ++k) (*out)[k].x -= minX;
    return maxX - minX;
}

int lineWidth(Face& face, const std::string& line) { return line.empty() ? 0 : layOutLine(face, line, nullptr); }

// Splits at "\n", then (wrapping) between words so each line fits maxWidth where it can.
std::vector<std::string> splitLines(Face& f, const std::string& text, int maxWidth) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (maxWidth <= 0 || lineWidth(f, para) <= maxWidth) {
            out.push_back(para);
        } else {
            std::string line;
            size_t i = 0;
            while (i <= para.size()) {
                size_t sp = para.find(' ', i);
                std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
                std::string candidate = line.empty() ? word : line + " " + word;
                if (!line.empty() && lineWidth(f, candidate) > maxWidth) {
                    out.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
                if (sp == std::string::npos) break;
                i = sp + 1;
            }
            out.push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return out;
}

// Lays a text out as it is drawn: the block's size and where each glyph's bitmap goes in it; false
// for a block with nothing to draw. Lines are aligned by `column` (0 left, 1 centre, 2 right).
bool layOutBlock(Face& f, const std::string& text, int column, int wrapWidth, std::vector<TextBlock::Placed>& out,
                 int& width, int& height) {
    std::vector<Placed>& placed = cache().placed;
    std::vector<size_t>& lineStart = cache().lineStart;
    std::vector<int>& widths = cache().widths;
    placed.clear();
    lineStart.clear();
    widths.clear();
    out.clear();
    width = 0;
    auto layOutOne = [&](std::string_view line) {
        lineStart.push_back(placed.size());
        widths.push_back(line.empty() ? 0 : layOutLine(f, line, &placed));
        width = std::max(width, widths.back());
    };
    // One line without wrapping (a score, a clock) needs no split.
    if (wrapWidth <= 0 && text.find('\n') == std::string::npos) {
        layOutOne(text);
    } else {
        for (const std::string& l : splitLines(f, text, wrapWidth)) layOutOne(l);
    }
    const size_t lines = widths.size();
    lineStart.push_back(placed.size());
    height = static_cast<int>(lines - 1) * f.lineSkip + f.height;
    if (width <= 0 || height <= 0) return false;
    for (size_t li = 0; li < lines; ++li) {
        const int x0 = column == 0 ? 0 : column == 1 ? (width - widths[li]) / 2 : width - widths[li];
        const int y0 = static_cast<int>(li) * f.lineSkip;
        for (size_t k = lineStart[li]; k < lineStart[li + 1]; ++k) {
            const Glyph& g = *placed[k].glyph;
            out.push_back({&g, x0 + placed[k].x - g.originX, y0 + g.top, g.width, g.height});
        }
    }
    return true;
}

// A glyph's coverage into the block's alpha, inside the clip [cx0, cx1) × [cy0, cy1): each alpha
// becomes the larger of the two (neighbours' ink may overlap).
void blit(TextBitmap& b, const TextBlock::Placed& p, int cx0, int cy0, int cx1, int cy1) {
    // What the loops read is copied out first: for the compiler a byte written may alias any of it,
    // and it would load it again for every pixel.
    const Glyph& g = *static_cast<const Glyph*>(p.glyph);
    const int gx = p.x, gy = p.y, gw = g.width;
    const int from = std::max(0, cx0 - gx), to = std::min(gw, cx1 - gx);
    const int rowFrom = std::max(0, cy0 - gy), rowTo = std::min(g.height, cy1 - gy);
    const size_t stride = static_cast<size_t>(b.width) * 4;
    const uint8_t* alpha = g.alpha.data();
    uint8_t* px = b.rgba.data();
    for (int y = rowFrom; y < rowTo; ++y) {
        const uint8_t* src = alpha + static_cast<size_t>(y) * static_cast<size_t>(gw);
        uint8_t* row = px + static_cast<size_t>(gy + y) * stride;
        int x = from;
#if defined(__SSE2__)
        // Sixteen or eight pixels at a time: each coverage byte moved to its pixel's alpha byte (the
        // colour bytes of the spread vector are zero, so the maximum leaves them as they are). The
        // maximum gives the same when taken twice, so a row's last group may overlap the one before.
        const __m128i zero = _mm_setzero_si128();
        uint8_t* const out = row + static_cast<size_t>(gx) * 4;
        auto spread8 = [&](int at, __m128i c16) {  // eight pixels, their coverage in 16-bit lanes' high bytes
            auto* dst = reinterpret_cast<__m128i*>(out + static_cast<size_t>(at) * 4);
            _mm_storeu_si128(dst, _mm_max_epu8(_mm_loadu_si128(dst), _mm_unpacklo_epi16(zero, c16)));
            _mm_storeu_si128(dst + 1, _mm_max_epu8(_mm_loadu_si128(dst + 1), _mm_unpackhi_epi16(zero, c16)));
        };
        auto sixteen = [&](int at) {
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + at));
            spread8(at, _mm_unpacklo_epi8(zero, c));
            spread8(at + 8, _mm_unpackhi_epi8(zero, c));
        };
        auto eight = [&](int at) {
            spread8(at, _mm_unpacklo_epi8(zero, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + at))));
        };
        if (to - from >= 16) {
            for (; x + 16 <= to; x += 16) sixteen(x);
            if (x < to) sixteen(to - 16);
            x = to;
        } else if (to - from >= 8) {
            eight(x);
            if (x + 8 < to) eight(to - 8);
            x = to;
        }
#endif
        for (; x < to; ++x) {
            uint8_t& a = row[static_cast<size_t>(gx + x) * 4 + 3];
            a = std::max(a, src[x]);
        }
    }
}

}  // namespace

TextRenderer& TextRenderer::get() {
    static TextRenderer r;
    return r;
}

size_t TextRenderer::glyphsDrawn() { return g_glyphsDrawn; }

void TextRenderer::prepare(int pixelSize, bool bold) {
    if (pixelSize > 0) cache().face(bold, pixelSize, true);
}

void TextRenderer::prepareText(const std::string& text, int pixelSize, bool bold) {
    if (text.empty() || pixelSize <= 0) return;
    Face* f = cache().face(bold, pixelSize);
    if (!f) return;
    for (size_t i = 0; i < text.size();) {
        const uint32_t cp = nextCodepoint(text, i);
        if (cp != '\n') glyphOf(*f, cp);
    }
}

Vec2 TextRenderer::measure(const std::string& text, int pixelSize, bool bold, int wrapWidthPx) {
    if (text.empty() || pixelSize <= 0) return Vec2(0.f);
    Face* f = cache().face(bold, pixelSize);
    if (!f) return Vec2(0.f);
    auto lines = splitLines(*f, text, wrapWidthPx);
    int w = 0;
    for (auto& l : lines) w = std::max(w, lineWidth(*f, l));
    int h = static_cast<int>(lines.size() - 1) * f->lineSkip + f->height;
    return Vec2(static_cast<float>(w), static_cast<float>(h));
}

TextBitmap TextRenderer::render(const std::string& text, int pixelSize, bool bold, int column, int wrapWidthPx) {
    TextBlock block;
    draw(block, text, pixelSize, bold, column, wrapWidthPx);
    return std::move(block.bitmap);
}

void TextRenderer::draw(TextBlock& block, const std::string& text, int pixelSize, bool bold, int column, int wrapWidthPx) {
    TextBitmap& bmp = block.bitmap;
    std::vector<TextBlock::Placed>& next = cache().nextPlaced;
    int width = 0, height = 0;
    Face* f = text.empty() || pixelSize <= 0 ? nullptr : cache().face(bold, pixelSize);
    if (!f || !layOutBlock(*f, text, column, wrapWidthPx, next, width, height)) {
        bmp.width = bmp.height = 0;
        bmp.rgba.clear();  // the memory stays for the next text
        block.placed.clear();
        block.rowsFrom = block.rowsTo = 0;
        return;
    }
    const size_t stride = static_cast<size_t>(width) * 4;
    if (width != bmp.width || height != bmp.height || block.placed.empty()) {
        // Another size: white texels with no coverage (straight alpha: the colour of uncovered
        // texels still filters in), copied in row by row, then every glyph.
        bmp.width = width;
        bmp.height = height;
        std::vector<uint8_t>& blank = cache().blankRow;
        for (size_t i = blank.size(); i < stride; i += 4) blank.insert(blank.end(), {255, 255, 255, 0});
        bmp.rgba.clear();  // keeps its memory: no allocation while the new block fits
        bmp.rgba.reserve(stride * static_cast<size_t>(height));
        for (int y = 0; y < height; ++y) bmp.rgba.insert(bmp.rgba.end(), blank.data(), blank.data() + stride);
        for (const TextBlock::Placed& g : next) blit(bmp, g, 0, 0, width, height);
        block.placed.swap(next);
        block.rowsFrom = 0;
        block.rowsTo = height;
        return;
    }
    // The same size: the glyphs the two texts share at the start and at the end stay where they
    // are; only the box around the others is cleared and drawn again, from every glyph that
    // reaches into it (ink may overlap a neighbour's), so each pixel comes out as a full draw's.
    const std::vector<TextBlock::Placed>& last = block.placed;
    const size_t common = std::min(last.size(), next.size());
    size_t head = 0, tail = 0;
    while (head < common && last[head] == next[head]) ++head;
    while (tail < common - head && last[last.size() - 1 - tail] == next[next.size() - 1 - tail]) ++tail;
    int x0 = width, y0 = height, x1 = 0, y1 = 0;
    auto cover = [&](const std::vector<TextBlock::Placed>& v) {
        for (size_t k = head; k + tail < v.size(); ++k) {
            x0 = std::min(x0, v[k].x);
            y0 = std::min(y0, v[k].y);
            x1 = std::max(x1, v[k].x + v[k].w);
            y1 = std::max(y1, v[k].y + v[k].h);
        }
    };
    cover(last);
    cover(next);
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width);
    y1 = std::min(y1, height);
    block.rowsFrom = block.rowsTo = 0;
    if (x0 < x1 && y0 < y1) {
        uint8_t* px = bmp.rgba.data();
        for (int y = y0; y < y1; ++y) {
            uint8_t* row = px + static_cast<size_t>(y) * stride + 3;
            for (int x = x0; x < x1; ++x) row[static_cast<size_t>(x) * 4] = 0;
        }
        for (const TextBlock::Placed& g : next)
            if (g.x < x1 && g.x + g.w > x0 && g.y < y1 && g.y + g.h > y0) blit(bmp, g, x0, y0, x1, y1);
        block.rowsFrom = y0;
        block.rowsTo = y1;
    }
    block.placed.swap(next);
}

}  // namespace eng
