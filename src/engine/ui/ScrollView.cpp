// Scrolling in world pixels (y up). The content's ends are compared with the view's: content
// smaller than the view rests at the view's left (or top) edge. Past an end while dragging, the
// content follows the pointer with growing resistance; after release it springs back with a
// smoothing time of `elasticity`, or glides, losing speed by decelerationRate per second.
#include "engine/ui/ScrollView.h"

#include <array>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace eng {

ENG_COMPONENT(ScrollView, Component)

std::span<const EnumEntry<ScrollMovement>> enumEntries(ScrollMovement) {
    static constexpr std::array<EnumEntry<ScrollMovement>, 3> kEntries{{
        {ScrollMovement::Unrestricted, "Unrestricted"},
        {ScrollMovement::Elastic, "Elastic"},
        {ScrollMovement::Clamped, "Clamped"},
    }};
    return kEntries;
}

void ScrollView::reflect(Reflector<ScrollView>& r) {
    r.field("horizontal", &ScrollView::horizontal)
        .field("vertical", &ScrollView::vertical)
        .field("content", &ScrollView::content)
        .field("movementType", &ScrollView::movementType)
        .field("elasticity", &ScrollView::elasticity)
        .field("inertia", &ScrollView::inertia)
        .field("decelerationRate", &ScrollView::decelerationRate);
}

namespace {

// Distance shown when dragged `over` pixels past an end of a view `viewSize` pixels long.
float rubberDelta(float over, float viewSize) {
    if (viewSize <= 0.f) return 0.f;
    return (1.f - 1.f / (std::abs(over) * 0.55f / viewSize + 1.f)) * viewSize * (over < 0.f ? -1.f : 1.f);
}

// Critically damped approach to target (smoothTime: seconds), keeping the speed in `velocity`.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * dt;
    float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    if ((target - current > 0.f) == (out > target)) {  // overshot: stop on the target
        out = target;
        velocity = 0.f;
    }
    return out;
}

UiRect* rectOf(const Ref<SceneObject>& o) {
    SceneObject* p = o.get();
    return p ? p->getComponent<UiRect>() : nullptr;
}

}  // namespace

void ScrollView::onCreate() {
    engine().getOrAddSystem<UiSystem>();
    if (!object().getComponent<UiRect>()) object().addComponent<UiRect>();
}

void ScrollView::onDisable() {
    m_state->dragging = false;
    m_state->velocity = Vec2(0.f);
}

Vec2 ScrollView::velocity() const { return Vec2(m_state->velocity.x, -m_state->velocity.y); }

PixelRect ScrollView::viewRect() { return object().getComponent<UiRect>()->screenRect(); }

Vec2 ScrollView::contentPosition() const { return Vec2(content->position()); }

void ScrollView::setContentPosition(Vec2 p) {
    Vec3 now = content->position();
    if (now.x != p.x || now.y != p.y) content->setPosition(Vec3(p, now.z));
}

Vec2 ScrollView::boundsOffset(Vec2 delta) const {
    UiRect* c = rectOf(content);
    UiRect* v = object().getComponent<UiRect>();
    if (!c || !v || movementType == ScrollMovement::Unrestricted) return Vec2(0.f);
    Vec2 vMin, vMax, cMin, cMax;
    v->worldBounds(vMin, vMax);
    c->worldBounds(cMin, cMax);
    cMin += delta;
    cMax += delta;
    Vec2 off(0.f);
    if (horizontal) {
        if (cMax.x - cMin.x <= vMax.x - vMin.x) off.x = vMin.x - cMin.x;  // rests at the left edge
        else if (cMin.x > vMin.x) off.x = vMin.x - cMin.x;
        else if (cMax.x < vMax.x) off.x = vMax.x - cMax.x;
    }
    if (vertical) {  // y up: the top is the larger y
        if (cMax.y - cMin.y <= vMax.y - vMin.y) off.y = vMax.y - cMax.y;  // rests at the top edge
        else if (cMax.y < vMax.y) off.y = vMax.y - cMax.y;
        else if (cMin.y > vMin.y) off.y = vMin.y - cMin.y;
    }
    return off;
}

void ScrollView::beginDrag(Vec2 pointer) {
    if (!rectOf(content)) return;
    State& st = *m_state;
    st.dragging = true;
    st.pointerStart = pointer;
    st.contentStart = contentPosition();
    st.velocity = Vec2(0.f);
    st.previous = st.contentStart;
    st.hasPrevious = true;
}

void ScrollView::dragTo(Vec2 pointer) {
    State& st = *m_state;
    if (!st.dragging || !rectOf(content)) return;
    Vec2 delta = pointer - st.pointerStart;
    delta.y = -delta.y;  // window y is down
    Vec2 current = contentPosition();
    Vec2 target = st.contentStart + delta * axes();
    Vec2 off = boundsOffset(target - current);
    target += off;
    if (movementType == ScrollMovement::Elastic) {
        UiRect* v = object().getComponent<UiRect>();
        Vec2 vMin, vMax;
        v->worldBounds(vMin, vMax);
        if (off.x != 0.f) target.x -= rubberDelta(off.x, vMax.x - vMin.x);
        if (off.y != 0.f) target.y -= rubberDelta(off.y, vMax.y - vMin.y);
    }
    // Only the scrolled axes move.
    target = Vec2(horizontal ? target.x : current.x, vertical ? target.y : current.y);
    setContentPosition(target);
}

void ScrollView::endDrag() { m_state->dragging = false; }

void ScrollView::advance(float dt) {
    State& st = *m_state;
    if (dt <= 0.f || !rectOf(content)) return;
    Vec2 pos = contentPosition();
    if (!st.dragging) {
        Vec2 off = boundsOffset(Vec2(0.f));
        if (off != Vec2(0.f) || st.velocity != Vec2(0.f)) {
            for (int a = 0; a < 2; ++a) {
                if (!(a == 0 ? horizontal : vertical)) {
                    st.velocity[a] = 0.f;
                    continue;
                }
                if (movementType == ScrollMovement::Elastic && off[a] != 0.f) {
                    float target = pos[a] + off[a];
                    pos[a] = smoothDamp(pos[a], target, st.velocity[a], elasticity, dt);
                    if (std::abs(pos[a] - target) < 0.01f) {  // settled: no visible step left
                        pos[a] = target;
                        st.velocity[a] = 0.f;
                    }
                } else if (inertia) {
                    st.velocity[a] *= std::pow(decelerationRate, dt);
                    if (std::abs(st.velocity[a]) < 1.f) st.velocity[a] = 0.f;
                    pos[a] += st.velocity[a] * dt;
                } else {
                    st.velocity[a] = 0.f;
                }
            }
            if (movementType == ScrollMovement::Clamped) pos += boundsOffset(pos - contentPosition());
            setContentPosition(pos);
        }
    } else if (inertia && st.hasPrevious) {
        // The glide speed follows the drag's recent speed (smoothed over about a tenth of a second).
        Vec2 measured = (pos - st.previous) / dt;
        st.velocity += (measured - st.velocity) * std::min(1.f, dt * 10.f);
    }
    st.previous = contentPosition();
    st.hasPrevious = true;
}

}  // namespace eng
