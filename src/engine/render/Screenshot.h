// Reading back what the current OpenGL context drew, for tests, tools and the docs' pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows top first, 4 bytes a pixel, alpha always 255

    const uint8_t* pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// The back buffer of the current context's window: call after drawing and before Window::swap()
// (the back buffer's contents are undefined after a swap). False without a current context.
bool readBackBuffer(PixelImage& out);
// Each row is stored with the filter that packs it best, unless `unfiltered`: rows stored as they
// are, which SDL_image reads about twice as fast; pictures with large flat areas (the game's own
// sprites) come out no larger that way.
bool savePng(const PixelImage& image, const std::string& pngPath, bool unfiltered = false);
// Reads a PNG as RGBA rows, top first (its alpha kept); false when the file cannot be read.
bool loadPng(const std::string& pngPath, PixelImage& out);
// readBackBuffer + savePng.
bool saveScreenshot(const std::string& pngPath);

}  // namespace eng
