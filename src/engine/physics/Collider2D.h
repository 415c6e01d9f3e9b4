// The base of the 2D colliders (Box2D). They see the world in x and y only: each follows its
// object's x, y and rotation about z before every physics step, and reports 2D trigger contacts.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/physics/detail/ProxyLink.h"

namespace eng {

template <class T>
class Reflector;

namespace detail {
struct Collider2DProxy;
class Box2DWorld;
}  // namespace detail

// A 2D collider's shape before the object's scale.
struct Collider2DShape {
    enum class Kind { Box, Circle };
    Kind kind = Kind::Box;
    Vec2 offset{0.f};
    Vec2 size{1.f};       // box: full edge lengths
    float radius = 0.5f;  // circle

    bool operator==(const Collider2DShape&) const = default;
};

class Collider2D : public Component {
public:
    Vec2 offset{0.f};       // local offset in x and y, scaled with the object
    bool isTrigger = false; // only pairs with a trigger on either side report contacts

    void setTrigger(bool on) { isTrigger = on; }
    virtual Collider2DShape shapeDesc() const = 0;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    static void reflect(Reflector<Collider2D>& r);

private:
    friend class detail::Box2DWorld;
    detail::ProxyLink<detail::Collider2DProxy> m_link;
};

}  // namespace eng
