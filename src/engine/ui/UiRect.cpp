// Rectangle layout: anchors and size offset inside the parent's rectangle, the pivot placed by the
// transform, window pixels through the world transform (y flipped: the UI's y is up).
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace eng {

// Turns anchors, pivot and offsets into a local position and a stored size, then reads window
// pixels back through the world matrix. Setters bring the ancestors up to date first, while a pass
// that already runs from parent to child calls syncFrom directly. The state kept between calls
// holds the position and offset last seen, which tells a later sync which of the two was edited.
// Pixel queries use the stored size, so they need a sync beforehand.
ENG_COMPONENT(UiRect, Component)

void UiRect::reflect(Reflector<UiRect>& r) {
    r.field("anchorMin", &UiRect::anchorMin)
        .field("anchorMax", &UiRect::anchorMax)
        .field("pivot", &UiRect::pivot)
        .field("anchoredPosition", &UiRect::anchoredPosition)
        .field("sizeDelta", &UiRect::sizeDelta);
}

void UiRect::onCreate() {
    engine().getOrAddSystem<UiSystem>();
    // Take the place the data gave at once, so code that runs right after creation (a card
    // copied and then re-parented keeping its world place) starts from the laid-out position.
    sync();
}

UiRect* UiRect::parentRect() const {
    SceneObject* p = object().parent();
    return p ? p->getComponent<UiRect>() : nullptr;
}

// Coordinates are relative to the parent's pivot. With a parent 200 wide and pivot 0.5, its left
// edge is -100, so both anchors at 1 give x = 100.
Vec2 UiRect::anchorReference(UiRect* parent) const {
    Vec2 parentSize = parent ? parent->m_state->size : Vec2(0.f);
    Vec2 parentMin = parent ? -parent->pivot * parentSize : Vec2(0.f);
    Vec2 aMin = parentMin + anchorMin * parentSize;
    Vec2 aMax = parentMin + anchorMax * parentSize;
    return aMin + (aMax - aMin) * pivot;
}

void UiRect::placeAsCanvas() {
    Canvas* canvas = object().getComponent<Canvas>();
    float s = canvas->scaleFactor();
    Vec2 screen = screenSize();
    pivot = Vec2(0.5f);
    anchorMin = anchorMax = Vec2(0.5f);
    // The object's scale multiplies this size back up: a 1920-pixel width at scale 2 is 960 units.
    m_state->size = screen / s;
    sizeDelta = m_state->size;
    SceneObject& o = object();
    Vec3 scale(s, s, s);
    if (o.localScale() != scale) o.setLocalScale(scale);
    Vec3 p = o.position();
    Vec3 want(screen.x * 0.5f, screen.y * 0.5f, p.z);
    if (p != want) o.setPosition(want);
    anchoredPosition = Vec2(o.localPosition());
    m_state->written = anchoredPosition;
    m_state->lastAnchored = anchoredPosition;
    m_state->synced = true;
}

void UiRect::syncFrom(UiRect* parent) {
    // A canvas below another rectangle is laid out like an ordinary child.
    if (!parent && object().getComponent<Canvas>()) {
        placeAsCanvas();
        return;
    }
    State& st = *m_state;
    Vec2 parentSize = parent ? parent->m_state->size : Vec2(0.f);
    st.size = parentSize * (anchorMax - anchorMin) + sizeDelta;
    Vec2 ref = anchorReference(parent);

    SceneObject& o = object();
    Vec3 local = o.localPosition();
    bool transformMoved = st.synced && (local.x != st.written.x || local.y != st.written.y);
    // The first sync counts as an offset change, so the data's anchoredPosition beats the
    // transform; it also wins when both were edited.
    bool anchoredChanged = !st.synced || anchoredPosition != st.lastAnchored;
    if (transformMoved && !anchoredChanged) {
        // With the anchors' point at 50 and an offset of 10, x was written as 60; a transform
        // moved to 75 makes the offset 25.
        anchoredPosition = Vec2(local) - ref;
    } else {
        Vec2 want = ref + anchoredPosition;
        if (want.x != local.x || want.y != local.y) o.setLocalPosition(Vec3(want, local.z));
    }
    st.written = Vec2(o.localPosition());
    st.lastAnchored = anchoredPosition;
    st.synced = true;
}

void UiRect::sync() {
    UiRect* p = parentRect();
    // Ancestors go first because syncFrom reads the parent's stored size.
    if (p) p->sync();
    syncFrom(p);
}

Vec2 UiRect::size() {
    sync();
    return m_state->size;
}

void UiRect::setAnchoredPosition(Vec2 p) {
    anchoredPosition = p;
    sync();
}

void UiRect::setSizeDelta(Vec2 s) {
    sizeDelta = s;
    sync();
}

void UiRect::setAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
    sync();
}

void UiRect::setPivot(Vec2 p) {
    pivot = p;
    sync();
}

void UiRect::setSize(Vec2 s) {
    UiRect* p = parentRect();
    if (p) p->sync();
    Vec2 parentSize = p ? p->m_state->size : Vec2(0.f);
    // Under a parent 200 wide with anchors 0 and 1, a requested width of 150 stores -50.
    sizeDelta = s - parentSize * (anchorMax - anchorMin);
    syncFrom(p);
}

void UiRect::setLocalPosition(Vec3 p) {
    UiRect* parent = parentRect();
    if (parent) parent->sync();
    syncFrom(parent);
    anchoredPosition = Vec2(p) - anchorReference(parent);
    object().setLocalPosition(p);
    // Recording both values keeps the next sync from taking this move for a fresh edit.
    m_state->written = Vec2(p);
    m_state->lastAnchored = anchoredPosition;
}

void UiRect::worldBounds(Vec2& min, Vec2& max) const { worldBounds(min, max, object().worldMatrix()); }

void UiRect::worldBounds(Vec2& min, Vec2& max, const Mat4& m) const {
    const State& st = *m_state;
    Vec2 lo = -pivot * st.size;
    Vec2 hi = lo + st.size;
    min = Vec2(INFINITY);
    max = Vec2(-INFINITY);
    // Under rotation any corner can be the extreme one, so all four are transformed; the low two
    // bits of i choose x and y.
    for (int i = 0; i < 4; ++i) {
        Vec4 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, 0.f, 1.f);
        Vec2 w(m * corner);
        min = glm::min(min, w);
        max = glm::max(max, w);
    }
}

PixelRect UiRect::pixelRect() const { return pixelRect(object().worldMatrix()); }

PixelRect UiRect::pixelRect(const Mat4& world) const {
    Vec2 min, max;
    worldBounds(min, max, world);
    float screenH = screenSize().y;
    // The highest y becomes the top edge: 1000 in a window 1080 high gives 80.
    return PixelRect{min.x, screenH - max.y, max.x - min.x, max.y - min.y};
}

PixelRect UiRect::screenRect() {
    sync();
    return pixelRect();
}

PixelRect screenRectOf(SceneObject& obj) {
    if (UiRect* r = obj.getComponent<UiRect>()) return r->screenRect();
    Vec3 p = obj.position();
    return PixelRect{p.x, screenSize().y - p.y, 0.f, 0.f};
}

}  // namespace eng
