// The root of a screen of UI: fills the window and scales its UI units to window pixels so that a
// layout made for the reference resolution fits other screens.
#pragma once

#include "engine/core/Reflect.h"

namespace eng {

class UiRect;

class Canvas final : public Component {
public:
    // The screen size the layout was made for, pixels.
    Vec2 referenceResolution{1280.f, 720.f};
    // 0: scale by the width ratio, 1: by the height ratio, between: a blend in log space.
    float matchWidthOrHeight = 0.5f;
    // Instead: the smaller of the two ratios, so the whole reference layout fits every screen (21:9,
    // 4:3, portrait) and the extra room goes to the sides or above and below. Overrides the match.
    bool expand = false;
    // Canvases draw in ascending order (ties: creation order); later ones are in front.
    int sortOrder = 0;

    void onCreate() override;

    // Window pixels per UI unit for the current screen size.
    float scaleFactor() const;
    // The canvas's own rectangle (added at creation when missing).
    UiRect& rect() const;

    static void reflect(Reflector<Canvas>& r);
};

}  // namespace eng
