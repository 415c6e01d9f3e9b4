// Draws a straight line between two points as a flat band that always faces the camera (a beam, a
// rope, an aiming guide). Unlit: the colour is what the player sees.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace eng {

class LineRenderer final : public Component {
public:
    Vec3 start{0.f};
    Vec3 end{0.f, 0.f, 1.f};
    float width = 0.1f;               // units, across the band
    Vec4 color{1.f, 1.f, 1.f, 1.f};
    bool useWorldSpace = true;        // false: start and end are in the object's own space

    // Point 0 is start, point 1 is end.
    void setPosition(int index, Vec3 p) { (index == 0 ? start : end) = p; }
    Vec3 getPosition(int index) const { return index == 0 ? start : end; }
    // The two points in world space.
    Vec3 worldStart() const;
    Vec3 worldEnd() const;

    static void reflect(Reflector<LineRenderer>& r);
};

}  // namespace eng
