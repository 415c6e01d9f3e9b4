// The row: the rectangle's width is settled first (fitted, or given), then each child's pivot is
// placed so its scaled left edge follows the previous child's right edge plus the spacing.
#include "engine/ui/HorizontalLayout.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace eng {

// Places a row of child rectangles from left to right inside their parent rectangle. apply()
// collects the active children that have a UiRect, settles widths in one of two ways (children
// share the rectangle's width, or the rectangle grows to fit them), then walks the row with a
// running x. Sizes are read through lastSize(), so each rectangle is synced before it is measured.
ENG_COMPONENT(HorizontalLayout, Component)

void HorizontalLayout::reflect(Reflector<HorizontalLayout>& r) {
    r.field("spacing", &HorizontalLayout::spacing)
        .field("padding", &HorizontalLayout::padding)
        .field("childControlWidth", &HorizontalLayout::childControlWidth)
        .field("fitContentWidth", &HorizontalLayout::fitContentWidth);
}

void HorizontalLayout::onCreate() {
    engine().getOrAddSystem<UiSystem>();
    if (!object().getComponent<UiRect>()) object().addComponent<UiRect>();
}

void HorizontalLayout::apply(UiRect& self) {
    std::vector<UiRect*> row;
    for (SceneObject* ch : object().children())
        if (ch->activeSelf() && !ch->isDestroyed())
            if (UiRect* r = ch->getComponent<UiRect>()) row.push_back(r);
    UiRect* parent = self.parentRect();
    const float left = padding.x, right = padding.y, top = padding.z, bottom = padding.w;
    // An empty row needs its own case: size() - 1 is unsigned and would wrap to a huge number.
    const float gaps = row.empty() ? 0.f : spacing * static_cast<float>(row.size() - 1);

    if (childControlWidth && !row.empty()) {
        float each = (self.lastSize().x - left - right - gaps) / static_cast<float>(row.size());
        for (UiRect* r : row) {
            float sx = r->object().localScale().x;
            r->syncFrom(&self);
            Vec2 sz = r->lastSize();
            // The share is a width after scaling: a share of 100 at scale 0.5 needs a size of 200.
            // A zero scale keeps its old width, which avoids a division by zero.
            if (sx != 0.f) sz.x = each / sx;
            r->setSize(sz);
        }
    } else if (fitContentWidth) {
        float width = left + right + gaps;
        for (UiRect* r : row) {
            r->syncFrom(&self);
            width += r->lastSize().x * r->object().localScale().x;
        }
        Vec2 parentSize = parent ? parent->lastSize() : Vec2(0.f);
        // Anchors already contribute a part of the parent's width, so sizeDelta holds the rest: a
        // 500 wide row in an 800 wide parent with anchors 0 to 0.5 gets 500 - 400 = 100.
        float delta = width - parentSize.x * (self.anchorMax.x - self.anchorMin.x);
        if (self.sizeDelta.x != delta) {
            self.sizeDelta.x = delta;
            self.syncFrom(parent);
        }
    }

    Vec2 size = self.lastSize();
    Vec2 min = -self.pivot * size;
    float centreY = min.y + bottom + (size.y - top - bottom) * 0.5f;
    float x = min.x + left;
    for (UiRect* r : row) {
        // Synced again because the widths may just have changed above.
        r->syncFrom(&self);
        Vec3 scale = r->object().localScale();
        Vec2 sz = r->lastSize() * Vec2(scale);
        Vec3 local = r->object().localPosition();
        Vec3 want(x + r->pivot.x * sz.x, centreY + (r->pivot.y - 0.5f) * sz.y, local.z);
        if (Vec2(want) != Vec2(local)) r->setLocalPosition(want);
        x += sz.x + spacing;
    }
}

}  // namespace eng
