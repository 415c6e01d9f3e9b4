// A static triangle mesh collider (level geometry). It collides on static objects and on kinematic
// bodies where it is the body's only solid collider; moving (dynamic) bodies cannot carry it.
#pragma once

#include <string>
#include <vector>

#include "engine/physics/Collider.h"

namespace eng {

class MeshCollider : public Collider {
public:
    std::vector<Vec3> vertices;  // local space
    std::vector<int> triangles;  // three vertex indices per triangle; incomplete or bad ones are skipped
    // Used while `vertices` is empty: "plane" (10 × 10 in x and z, facing +y) or "box" (unit cube).
    std::string primitive;

    // The triangles in effect: the lists above, or the primitive's when they are empty.
    void geometry(std::vector<Vec3>& outVertices, std::vector<int>& outTriangles) const;
    ColliderShape shapeDesc() const override;
    static void reflect(Reflector<MeshCollider>& r);
};

}  // namespace eng
