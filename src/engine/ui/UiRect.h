// The rectangle of a UI object, placed inside its parent's rectangle (or the canvas) by anchors,
// pivot, an offset and a size offset, in UI units with y up. The object's transform carries the
// result: its local position is the pivot's place in the parent's rectangle, its local scale
// scales the rectangle, and under a canvas its world coordinates are window pixels with y up.
#pragma once

#include "engine/core/Reflect.h"
#include "engine/render/DrawList.h"
#include "engine/core/RuntimeState.h"

namespace eng {

class UiRect final : public Component {
public:
    // Anchors: the corners of the parent's rectangle this one hangs from, 0..1 of its width and
    // height (equal anchors: a fixed size; apart: the rectangle stretches with the parent).
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    // The point of this rectangle (0..1 of its own size) that anchoredPosition places.
    Vec2 pivot{0.5f, 0.5f};
    // Offset of the pivot from the anchors' point, UI units, y up.
    Vec2 anchoredPosition{0.f, 0.f};
    // Size beyond what the anchors give (the whole size when both anchors are equal), UI units.
    Vec2 sizeDelta{100.f, 100.f};

    void onCreate() override;

    // Window pixels, origin top left, y down (the bounds of the four corners after the object's
    // world transform).
    PixelRect screenRect();
    // Width and height in this rectangle's own units (before its own scale).
    Vec2 size();

    // The setters move the transform at once (a field written directly is applied at the next
    // layout pass, at the latest when the frame starts or draws).
    void setAnchoredPosition(Vec2 p);
    void setSizeDelta(Vec2 s);
    void setAnchors(Vec2 min, Vec2 max);
    void setPivot(Vec2 p);
    // Sets sizeDelta so that the rectangle is this big whatever its anchors give.
    void setSize(Vec2 s);
    // Moves the pivot to this local position (parent units); anchoredPosition follows.
    void setLocalPosition(Vec3 p);

    // --- used by the UI system (the rectangle of the parent must be up to date) ---
    // Recomputes size and position from the parent's rectangle (null: none, a zero-size point at
    // the parent object's origin). Whichever of anchoredPosition and the transform's local
    // position was changed since the last call wins; a parent change without keepWorld keeps
    // anchoredPosition.
    void syncFrom(UiRect* parent);
    // The window rectangle from the current transform, without recomputing (the second form
    // with the object's world matrix already at hand).
    PixelRect pixelRect() const;
    PixelRect pixelRect(const Mat4& world) const;
    // World-space (window pixels, y up) bounds of the rectangle.
    void worldBounds(Vec2& min, Vec2& max) const;
    void worldBounds(Vec2& min, Vec2& max, const Mat4& world) const;
    Vec2 lastSize() const { return m_state->size; }
    // The pivot's position in the parent's units for the current anchors (parent synced).
    Vec2 anchorReference(UiRect* parent) const;
    UiRect* parentRect() const;

    static void reflect(Reflector<UiRect>& r);

private:
    struct State {
        Vec2 size{0.f, 0.f};
        Vec2 written{0.f, 0.f};       // local x, y written by (or seen at) the last sync
        Vec2 lastAnchored{0.f, 0.f};  // anchoredPosition at the last sync
        bool synced = false;
    };
    void sync();  // this rectangle and its ancestors, for calls from outside a layout pass
    void placeAsCanvas();
    RuntimeState<State> m_state;
};

// The window rectangle of an object's UI rectangle (a zero-size rectangle at the object's
// position when it has none).
PixelRect screenRectOf(SceneObject& obj);

}  // namespace eng
