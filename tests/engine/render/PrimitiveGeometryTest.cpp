// The built-in shapes: unit sizes, unit outward normals, triangles wound the way the renderer culls.
#include <gtest/gtest.h>

#include "engine/render/PrimitiveGeometry.h"

using namespace eng;

namespace {

struct ShapeCase {
    PrimitiveMesh mesh;
    const char* name;
    Vec3 halfExtent;  // bounding box half size
};

TEST(PrimitiveGeometry, EveryShapeHasItsUnitSizeOutwardNormalsAndConsistentWinding) {
    const ShapeCase cases[] = {
        {PrimitiveMesh::Box, "Box", {0.5f, 0.5f, 0.5f}},
        {PrimitiveMesh::Sphere, "Sphere", {0.5f, 0.5f, 0.5f}},
        {PrimitiveMesh::Capsule, "Capsule", {0.5f, 1.f, 0.5f}},
        {PrimitiveMesh::Cylinder, "Cylinder", {0.5f, 1.f, 0.5f}},
        {PrimitiveMesh::Cone, "Cone", {0.5f, 0.5f, 0.5f}},
        {PrimitiveMesh::Plane, "Plane", {5.f, 0.f, 5.f}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        MeshData m = buildPrimitive(c.mesh);
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);

        Vec3 lo(1e9f), hi(-1e9f);
        for (const MeshVertex& v : m.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-4f);
        }
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(hi[a], c.halfExtent[a], 1e-4f);
            EXPECT_NEAR(lo[a], -c.halfExtent[a], 1e-4f);
        }

        // Each face normal points along its vertex normals (front faces are what we see from outside)
        // and, for closed shapes, away from the centre.
        double area = 0;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            ASSERT_LT(m.indices[i + 2], m.vertices.size());
            const MeshVertex& a = m.vertices[m.indices[i]];
            const MeshVertex& b = m.vertices[m.indices[i + 1]];
            const MeshVertex& d = m.vertices[m.indices[i + 2]];
            Vec3 face = glm::cross(b.position - a.position, d.position - a.position);
            area += glm::length(face) * 0.5;
            EXPECT_GT(glm::dot(face, a.normal + b.normal + d.normal), 0.f);
            if (c.mesh != PrimitiveMesh::Plane) {
                Vec3 centroid = (a.position + b.position + d.position) / 3.f;
                EXPECT_GT(glm::dot(face, centroid), 0.f);
            }
        }
        if (c.mesh == PrimitiveMesh::Box) {
            EXPECT_NEAR(area, 6.0, 1e-4);
        } else if (c.mesh == PrimitiveMesh::Plane) {
            EXPECT_NEAR(area, 100.0, 1e-3);
        } else if (c.mesh == PrimitiveMesh::Sphere) {
            // A tessellated sphere of diameter 1 has a little less than π of surface.
            EXPECT_NEAR(area, 3.14159, 0.1);
        }
    }
}

}  // namespace
