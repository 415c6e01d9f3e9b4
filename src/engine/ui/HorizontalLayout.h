// Lines up the active children of a UI rectangle from left to right (the store's row of cards),
// each vertically centred, and makes the rectangle as wide as the row so a scroll view that holds
// it scrolls exactly over its cards.
#pragma once

#include "engine/core/Reflect.h"

namespace eng {

class UiRect;

class HorizontalLayout final : public Component {
public:
    float spacing = 10.f;           // UI units between neighbours
    Vec4 padding{0.f};              // left, right, top, bottom, UI units
    bool childControlWidth = false;  // share the rectangle's width out among the children
    bool fitContentWidth = true;     // make the rectangle as wide as the row (not with childControlWidth)

    void onCreate() override;

    // Places the children now (the UI system calls it in every layout pass). Widths count the
    // children's local scale, so a card scaled 0.85 takes 0.85 of its width.
    void apply(UiRect& self);

    static void reflect(Reflector<HorizontalLayout>& r);
};

}  // namespace eng
