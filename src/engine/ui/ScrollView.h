// A window onto a larger content rectangle that pointers drag: clipped to the view's rectangle,
// pulled back when dragged past an end (elastic), gliding on after release (inertia). Runs on the
// unscaled frame time, so it keeps scrolling while the game is paused.
#pragma once

#include <span>

#include "engine/core/Reflect.h"
#include "engine/render/DrawList.h"
#include "engine/core/RuntimeState.h"

namespace eng {

// Unrestricted: no ends. Elastic: past an end with resistance, springs back. Clamped: stops at the ends.
enum class ScrollMovement { Unrestricted, Elastic, Clamped };
std::span<const EnumEntry<ScrollMovement>> enumEntries(ScrollMovement);

class ScrollView final : public Component {
public:
    bool horizontal = true;
    bool vertical = false;
    Ref<SceneObject> content;  // an object with a UiRect, moved by the view (best a child of it)
    ScrollMovement movementType = ScrollMovement::Elastic;
    float elasticity = 0.1f;  // seconds the spring-back takes to settle (smoothing time)
    bool inertia = true;
    float decelerationRate = 0.135f;  // fraction of the glide speed left after one second

    void onCreate() override;
    void onDisable() override;

    // Glide speed, window pixels per second (x right, y down).
    Vec2 velocity() const;
    bool isDragging() const { return m_state->dragging; }
    // The view's window rectangle (the clip of the content).
    PixelRect viewRect();

    // --- driven by the UI system, window pixels ---
    void beginDrag(Vec2 pointer);
    void dragTo(Vec2 pointer);
    void endDrag();
    // One frame of spring-back and glide, seconds of unscaled time.
    void advance(float dt);

    static void reflect(Reflector<ScrollView>& r);

private:
    struct State {
        bool dragging = false;
        Vec2 pointerStart{0.f};  // window pixels
        Vec2 contentStart{0.f};  // content world position (pixels, y up)
        Vec2 velocity{0.f};      // world pixels per second, y up
        Vec2 previous{0.f};
        bool hasPrevious = false;
    };
    // How far the content, moved by delta, must move back to lie within the ends (world pixels).
    Vec2 boundsOffset(Vec2 delta) const;
    Vec2 contentPosition() const;
    void setContentPosition(Vec2 p);
    Vec2 axes() const { return Vec2(horizontal ? 1.f : 0.f, vertical ? 1.f : 0.f); }
    RuntimeState<State> m_state;
};

}  // namespace eng
