// A picture on a UI rectangle: a sprite stretched over the rectangle, or a plain coloured
// rectangle when there is none (optionally with rounded corners, for buttons and panels).
#pragma once

#include "engine/core/Reflect.h"
#include "engine/render/DrawList.h"
#include "engine/core/RuntimeState.h"

namespace eng {

class Button;

class Image final : public Component {
public:
    SpriteAsset sprite;      // path relative to the assets root; empty: a plain rectangle
    Vec4 color{1.f};         // multiplies the sprite (and a sibling button's tint)
    float cornerRadius = 0;  // UI units; > 0 rounds the corners of a plain rectangle
    bool raycastTarget = true;  // takes pointer hits (so what is behind it gets none)

    void onCreate() override;

    // Changes the sprite at run time (the texture is looked up here, not every frame).
    void setSprite(SpriteAsset s);
    // Resizes the rectangle to the sprite's size in pixels (one UI unit per pixel).
    void setNativeSize();
    // The sprite's size in pixels; zero without a sprite or when it could not be read.
    Vec2 spriteSize() const;
    TextureId texture() const { return m_state->texture; }

    // Appends this image's quads for its window rectangle; pixelScale: window pixels per UI unit
    // at this object (for the corner radius); button: a button on the same object, for its tint.
    void draw(DrawList& out, const PixelRect& rect, const DrawQuad& clip, float pixelScale, const Button* button) const;

    static void reflect(Reflector<Image>& r);

private:
    struct State {
        TextureId texture = 0;
        int width = 0, height = 0;
        const void* store = nullptr;  // the texture store the id belongs to
    };
    void resolve() const;
    mutable RuntimeState<State> m_state;
};

}  // namespace eng
