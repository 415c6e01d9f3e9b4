// SDL_ttf behind the text renderer. Each line is rendered on its own and copied into one block,
// so several lines, alignment and wrapping are ours and measured with the same font calls.
#include "engine/ui/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/data/AssetLibrary.h"

namespace eng {

namespace {

// Printable ASCII and the few other signs the game writes (stars of a level's progress, the times
// sign of a price, the dot between figures).
constexpr const char* kCommonGlyphs =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~\u2605\u2606\u00d7\u00b7";

// SDL_ttf keeps each glyph it has drawn with its font: drawing them once when the font opens moves
// their loading to the scene load.
void warmGlyphs(TTF_Font* f) {
    if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, kCommonGlyphs, SDL_Color{255, 255, 255, 255})) SDL_FreeSurface(s);
}

struct FontCache {
    bool initTried = false;
    bool ready = false;
    bool reportedMissing = false;
    std::map<std::pair<bool, int>, TTF_Font*> fonts;  // (bold, pixel size)

    ~FontCache() {  // at exit, so leak checkers see a clean process
        for (auto& [key, f] : fonts)
            if (f) TTF_CloseFont(f);
        if (ready) TTF_Quit();
    }

    TTF_Font* font(bool bold, int px) {
        if (!initTried) {
            initTried = true;
            ready = TTF_Init() == 0;
            if (!ready) engine().log().error(std::string("text: TTF_Init failed: ") + TTF_GetError());
        }
        if (!ready) return nullptr;
        auto key = std::make_pair(bold, px);
        if (auto it = fonts.find(key); it != fonts.end()) return it->second;
        // The fonts travel with the game's assets (assets/fonts/), found through the same root.
        // Without the bold face, the regular one is drawn in SDL_ttf's bold style.
        const std::string root = AssetLibrary::gameRoot();
        const std::string boldFile = root + "/fonts/DejaVuSans-Bold.ttf";
        std::error_code ec;
        bool fakeBold = bold && !std::filesystem::is_regular_file(boldFile, ec);
        const std::string file = (bold && !fakeBold) ? boldFile : root + "/fonts/DejaVuSans.ttf";
        TTF_Font* f = TTF_OpenFont(file.c_str(), px);
        if (!f && !reportedMissing) {
            // Once per run; text then does not draw, everything else goes on.
            reportedMissing = true;
            engine().log().error("text: cannot open font " + file + " (labels will not draw): " + TTF_GetError());
        }
        if (f && fakeBold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
        if (f) warmGlyphs(f);
        fonts[key] = f;
        return f;
    }
};

FontCache& cache() {
    static FontCache c;
    return c;
}

int lineWidth(TTF_Font* f, const std::string& line) {
    if (line.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, line.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Splits at "\n", then (wrapping) between words so each line fits maxWidth where it can.
std::vector<std::string> splitLines(TTF_Font* f, const std::string& text, int maxWidth) {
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

}  // namespace

TextRenderer& TextRenderer::get() {
    static TextRenderer r;
    return r;
}

void TextRenderer::prepare(int pixelSize, bool bold) {
    if (pixelSize > 0) cache().font(bold, pixelSize);
}

Vec2 TextRenderer::measure(const std::string& text, int pixelSize, bool bold, int wrapWidthPx) {
    if (text.empty() || pixelSize <= 0) return Vec2(0.f);
    TTF_Font* f = cache().font(bold, pixelSize);
    if (!f) return Vec2(0.f);
    auto lines = splitLines(f, text, wrapWidthPx);
    int w = 0;
    for (auto& l : lines) w = std::max(w, lineWidth(f, l));
    int h = static_cast<int>(lines.size() - 1) * TTF_FontLineSkip(f) + TTF_FontHeight(f);
    return Vec2(static_cast<float>(w), static_cast<float>(h));
}

TextBitmap TextRenderer::render(const std::string& text, int pixelSize, bool bold, int column, int wrapWidthPx) {
    TextBitmap out;
    if (text.empty() || pixelSize <= 0) return out;
    TTF_Font* f = cache().font(bold, pixelSize);
    if (!f) return out;
    auto lines = splitLines(f, text, wrapWidthPx);
    int skip = TTF_FontLineSkip(f);
    int fontH = TTF_FontHeight(f);
    for (auto& l : lines) out.width = std::max(out.width, lineWidth(f, l));
    out.height = static_cast<int>(lines.size() - 1) * skip + fontH;
    if (out.width <= 0 || out.height <= 0) return TextBitmap{};
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    for (size_t i = 0; i < out.rgba.size(); i += 4) out.rgba[i] = out.rgba[i + 1] = out.rgba[i + 2] = 255;

    const SDL_Color white{255, 255, 255, 255};
    for (size_t li = 0; li < lines.size(); ++li) {
        if (lines[li].empty()) continue;
        SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, lines[li].c_str(), white);
        if (!glyphs) continue;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(glyphs);
        if (!rgba) continue;
        int x0 = column == 0 ? 0 : column == 1 ? (out.width - rgba->w) / 2 : out.width - rgba->w;
        int y0 = static_cast<int>(li) * skip;
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h && y0 + y < out.height; ++y) {
            const uint8_t* src = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
            for (int x = 0; x < rgba->w && x0 + x < out.width; ++x) {
                if (x0 + x < 0) continue;
                uint8_t a = src[x * 4 + 3];
                uint8_t& dst = out.rgba[(static_cast<size_t>(y0 + y) * out.width + (x0 + x)) * 4 + 3];
                dst = std::max(dst, a);
            }
        }
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
    }
    return out;
}

}  // namespace eng
