// RGBA8 textures, linear filtering, clamped edges (UI pictures and rendered text).
#include "engine/render/GlTextureStore.h"

#include <algorithm>
#include <cstddef>

namespace eng::gl {

TextureId GlTextureStore::create(int width, int height, const uint8_t* rgba) {
    GLuint name = 0;
    m_gl.GenTextures(1, &name);
    if (!name) return 0;
    m_gl.BindTexture(GL_TEXTURE_2D, name);
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    upload(name, width, height, rgba);
    m_live.insert(name);
    return name;
}

void GlTextureStore::update(TextureId id, int width, int height, const uint8_t* rgba) {
    if (has(id)) upload(id, width, height, rgba);
}

void GlTextureStore::updateRows(TextureId id, int width, int height, const uint8_t* rgba, int rowFrom, int rowTo) {
    if (!has(id)) return;
    rowFrom = std::max(rowFrom, 0);
    rowTo = std::min(rowTo, height);
    if (width <= 0 || rowFrom >= rowTo) return;
    // Whole rows are contiguous in the picture, so no row length is needed.
    m_gl.BindTexture(GL_TEXTURE_2D, id);
    m_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    m_gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, rowFrom, width, rowTo - rowFrom, GL_RGBA, GL_UNSIGNED_BYTE,
                       rgba + static_cast<size_t>(rowFrom) * static_cast<size_t>(width) * 4);
}

void GlTextureStore::destroy(TextureId id) {
    if (!m_live.erase(id)) return;
    GLuint name = id;
    m_gl.DeleteTextures(1, &name);
}

void GlTextureStore::releaseAll() {
    for (TextureId id : m_live) {
        GLuint name = id;
        m_gl.DeleteTextures(1, &name);
    }
    m_live.clear();
}

void GlTextureStore::upload(GLuint name, int width, int height, const uint8_t* rgba) {
    m_gl.BindTexture(GL_TEXTURE_2D, name);
    m_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows arrive top first; v = 0 is the top row, as the 2D list's uv origin is the top left.
    m_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width > 0 ? width : 0, height > 0 ? height : 0, 0, GL_RGBA,
                    GL_UNSIGNED_BYTE, rgba);
}

}  // namespace eng::gl
