// The 2D backend: one Box2D body per 2D collider, a dynamic mirror with gravity scale 0 moved to
// its object's x and y before every step; contacts come from the touching contacts after the step
// (Box2D reports no "stay"). Private to the physics folder.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <box2d/box2d.h>

#include "engine/math/Types.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/detail/PairTracker.h"

namespace eng {
class SceneObject;
}

namespace eng::detail {

struct Collider2DProxy {
    Collider2D* collider = nullptr;
    SceneObject* object = nullptr;
    uint32_t id = 0;
    bool alive = true;
    size_t index = 0;
    b2Body* body = nullptr;
    // What the fixture was built from.
    Collider2DShape shape;
    Vec2 scale{1.f};
    bool trigger = false;
    bool built = false;
    uint64_t stamp = 0;
};

class Box2DWorld {
public:
    Box2DWorld();
    ~Box2DWorld();
    Box2DWorld(const Box2DWorld&) = delete;
    Box2DWorld& operator=(const Box2DWorld&) = delete;

    void addCollider(Collider2D& c);
    void removeCollider(Collider2D& c);
    void sync();
    void step(float h);
    void deliver();
    size_t colliderCount() const { return m_colliders.size(); }

private:
    void kill(Collider2DProxy& p);
    void rebuild(Collider2DProxy& p);
    void place(Collider2DProxy& p);

    // Pairs only between colliders of different objects.
    class Filter final : public b2ContactFilter {
    public:
        bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    };

    b2World m_world;
    Filter m_filter;
    std::vector<std::unique_ptr<Collider2DProxy>> m_colliders;
    std::vector<std::unique_ptr<Collider2DProxy>> m_dead;  // until the next diff has dropped their pairs
    PairTracker<Collider2DProxy> m_pairs;
    std::vector<size_t> m_stayOrder;  // this step's stays, sorted
    uint32_t m_nextId = 1;
};

}  // namespace eng::detail
