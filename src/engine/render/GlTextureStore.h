// Private to engine/render: the 2D layer's textures on the GPU of the window's context. Ids are the
// GL texture names; ids it did not make are ignored (drawn as a plain colour).
#pragma once

#include <unordered_set>

#include "engine/render/DrawList.h"
#include "engine/render/GlApi.h"

namespace eng::gl {

class GlTextureStore final : public TextureStore {
public:
    explicit GlTextureStore(const Api& gl) : m_gl(gl) {}
    TextureId create(int width, int height, const uint8_t* rgba) override;
    void update(TextureId id, int width, int height, const uint8_t* rgba) override;
    void updateRows(TextureId id, int width, int height, const uint8_t* rgba, int rowFrom, int rowTo) override;
    void destroy(TextureId id) override;

    bool has(TextureId id) const { return m_live.count(id) != 0; }
    size_t size() const { return m_live.size(); }
    // Frees every texture still alive (the renderer shuts down).
    void releaseAll();

private:
    void upload(GLuint name, int width, int height, const uint8_t* rgba);

    const Api& m_gl;
    std::unordered_set<TextureId> m_live;
};

}  // namespace eng::gl
