// Triangle mesh colliders and their two built-in primitives.
#include "engine/physics/MeshCollider.h"

#include "engine/core/Reflect.h"

namespace eng {

// Supplies the triangles of a mesh collider, either from its own lists or generated from a
// primitive's name. The shape description carries only the kind and the centre, so the triangles
// have to be read through geometry().
ENG_COMPONENT(MeshCollider, Collider)

void MeshCollider::reflect(Reflector<MeshCollider>& r) {
    r.field("vertices", &MeshCollider::vertices).field("triangles", &MeshCollider::triangles).field("primitive", &MeshCollider::primitive);
}

void MeshCollider::geometry(std::vector<Vec3>& outVertices, std::vector<int>& outTriangles) const {
    // Own vertices win over a primitive name.
    if (!vertices.empty() || primitive.empty()) {
        outVertices = vertices;
        outTriangles = triangles;
        return;
    }
    if (primitive == "plane") {
        outVertices = {{-5.f, 0.f, -5.f}, {5.f, 0.f, -5.f}, {5.f, 0.f, 5.f}, {-5.f, 0.f, 5.f}};
        // The winding 0, 2, 1 gives a normal along +y.
        outTriangles = {0, 2, 1, 0, 3, 2};
    } else if (primitive == "box") {
        outVertices.clear();
        // Bits 0, 1 and 2 of i pick the x, y and z side: corner 5 is (0.5, -0.5, 0.5).
        for (int i = 0; i < 8; ++i)
            outVertices.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
        // Two triangles per face: -x, +x, -y, +y, -z, +z.
        outTriangles = {0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5, 0, 1, 5, 0, 5, 4,
                        2, 6, 7, 2, 7, 3, 0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6};
    } else {
        // An unknown name yields an empty mesh.
        outVertices.clear();
        outTriangles.clear();
    }
}

ColliderShape MeshCollider::shapeDesc() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.center = center;
    return s;
}

}  // namespace eng
