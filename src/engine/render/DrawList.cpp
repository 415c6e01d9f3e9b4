// The shared 2D list, the screen size and the headless texture store.
#include "engine/render/DrawList.h"

namespace eng {

namespace {
class NullTextureStore final : public TextureStore {
public:
    TextureId create(int, int, const uint8_t*) override { return ++m_next; }
    void update(TextureId, int, int, const uint8_t*) override {}
    void destroy(TextureId) override {}

private:
    TextureId m_next = 0;
};

NullTextureStore g_nullStore;
TextureStore* g_store = &g_nullStore;
Vec2 g_screen{1280.f, 720.f};
}  // namespace

DrawList& overlayList() {
    static DrawList list;
    return list;
}

Vec2 screenSize() { return g_screen; }
void setScreenSize(Vec2 pixels) { g_screen = pixels; }

TextureStore& textures() { return *g_store; }
void setTextures(TextureStore* store) { g_store = store ? store : &g_nullStore; }

}  // namespace eng
