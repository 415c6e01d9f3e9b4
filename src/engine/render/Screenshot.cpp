// glReadPixels of the back buffer, rows flipped to top-first, written with stb_image_write.
#include "engine/render/Screenshot.h"

#include <cstring>

#include <SDL.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/render/GlApi.h"

namespace eng {

bool readBackBuffer(PixelImage& out) {
    const gl::Api* api = gl::api();
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (!api || !window) return false;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    if (w <= 0 || h <= 0) return false;
    std::vector<uint8_t> bottomUp(static_cast<size_t>(w) * h * 4);
    // GL hands out one recorded error per call, so stale ones are drained before the read is
    // judged. The cap of 16 ends the loop even if errors keep coming.
    for (int i = 0; i < 16 && api->GetError() != GL_NO_ERROR; ++i) {
        // Earlier errors are not this read's.
    }
    // Rows are packed without padding, matching the w * 4 stride used below. The setting stays on
    // the context afterwards.
    api->PixelStorei(GL_PACK_ALIGNMENT, 1);
    api->ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (api->GetError() != GL_NO_ERROR) return false;
    out.width = w;
    out.height = h;
    out.rgba.resize(bottomUp.size());
    const size_t row = static_cast<size_t>(w) * 4;
    // GL returns the bottom row first: with h = 3, output row 0 comes from row 2, row 1 from row 1
    // and row 2 from row 0.
    for (int y = 0; y < h; ++y) std::memcpy(&out.rgba[y * row], &bottomUp[(h - 1 - y) * row], row);
    // Blending leaves arbitrary values in the window's alpha; the picture is opaque.
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return true;
}

bool savePng(const PixelImage& image, const std::string& pngPath, bool unfiltered) {
    if (image.width <= 0 || image.height <= 0) return false;
    stbi_write_force_png_filter = unfiltered ? 0 : -1;  // the writer's own setting: -1 chooses per row
    return stbi_write_png(pngPath.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) != 0;
}

bool loadPng(const std::string& pngPath, PixelImage& out) {
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file stores, while channels receives the file's own
    // count. The buffer belongs to stb_image and is freed after the copy; on failure out is left
    // untouched.
    unsigned char* data = stbi_load(pngPath.c_str(), &w, &h, &channels, 4);
    if (!data) return false;
    out.width = w;
    out.height = h;
    out.rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return true;
}

bool saveScreenshot(const std::string& pngPath) {
    PixelImage image;
    return readBackBuffer(image) && savePng(image, pngPath);
}

}  // namespace eng
