// The built-in shapes: unit sizes, unit outward normals, triangles wound the way the renderer culls;
// and the choice of their detail by size on screen.
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "engine/render/DetailLevel.h"
#include "engine/render/PrimitiveGeometry.h"

using namespace eng;

namespace {

struct ShapeCase {
    PrimitiveMesh mesh;
    const char* name;
    Vec3 halfExtent;  // bounding box half size
};

TEST(PrimitiveGeometry, EveryShapeAtEveryDetailHasItsUnitSizeOutwardNormalsAndConsistentWinding) {
    const ShapeCase cases[] = {
        {PrimitiveMesh::Box, "Box", {0.5f, 0.5f, 0.5f}},
        {PrimitiveMesh::Sphere, "Sphere", {0.5f, 0.5f, 0.5f}},
        {PrimitiveMesh::Capsule, "Capsule", {0.5f, 1.f, 0.5f}},
        {PrimitiveMesh::Cylinder, "Cylinder", {0.5f, 1.f, 0.5f}},
        {PrimitiveMesh::Cone, "Cone", {0.5f, 0.5f, 0.5f}},
        {PrimitiveMesh::Plane, "Plane", {5.f, 0.f, 5.f}},
    };
    for (const ShapeCase& c : cases)
        for (int segments : kDetailSegments) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(segments) + " segments");
            MeshData m = buildPrimitive(c.mesh, segments);
            ASSERT_FALSE(m.indices.empty());
            ASSERT_EQ(m.indices.size() % 3, 0u);

            // A round outline of S segments may fall short of the radius by up to 1 - cos(π/S),
            // once around Y and once more over the poles.
            float shortfall = 1.f - std::cos(3.14159265f / static_cast<float>(segments));
            float slack = isRound(c.mesh) ? 0.5f * (1.f - (1.f - shortfall) * (1.f - shortfall)) + 1e-4f : 1e-4f;
            Vec3 lo(1e9f), hi(-1e9f);
            for (const MeshVertex& v : m.vertices) {
                lo = glm::min(lo, v.position);
                hi = glm::max(hi, v.position);
                EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-4f);
            }
            for (int a = 0; a < 3; ++a) {
                EXPECT_LE(hi[a], c.halfExtent[a] + 1e-4f);
                EXPECT_GE(hi[a], c.halfExtent[a] - slack);
                EXPECT_GE(lo[a], -c.halfExtent[a] - 1e-4f);
                EXPECT_LE(lo[a], -c.halfExtent[a] + slack);
            }
            if (segments % 4 == 0) {
                for (int a = 0; a < 3; ++a) EXPECT_NEAR(hi[a] - lo[a], 2.f * c.halfExtent[a], 1e-4f);
            }

            // Each face normal points along its vertex normals (front faces are what we see from
            // outside) and, for closed shapes, away from the centre.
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
            } else if (c.mesh == PrimitiveMesh::Sphere && segments >= 16) {
                // A finely cut sphere of diameter 1 has a little less than π of surface.
                EXPECT_NEAR(area, 3.14159, 0.1);
            }
        }
}

TEST(DetailLevel, FinerAsAShapeGrowsOnScreen) {
    const Mat4 view(1.f);  // camera at the origin looking down +Z
    const float focalPx = 600.f;
    int last = -1;
    for (float distance : {400.f, 100.f, 40.f, 15.f, 8.f, 2.f}) {
        MeshInstance m{PrimitiveMesh::Sphere, glm::translate(Mat4(1.f), Vec3(0.f, 0.f, distance)), Vec4(1.f)};
        int level = detailLevel(m, view, focalPx);
        EXPECT_GE(level, last) << "at " << distance;
        last = level;
    }
    EXPECT_EQ(detailLevel({PrimitiveMesh::Sphere, glm::translate(Mat4(1.f), Vec3(0.f, 0.f, 400.f)), Vec4(1.f)}, view, focalPx), 0);
    EXPECT_EQ(last, kDetailLevels - 1);
    // Scale counts: a sphere ten times as big needs the detail of one ten times as near.
    Mat4 big = glm::scale(glm::translate(Mat4(1.f), Vec3(0.f, 0.f, 150.f)), Vec3(10.f));
    Mat4 near = glm::translate(Mat4(1.f), Vec3(0.f, 0.f, 15.f));
    EXPECT_EQ(detailLevel({PrimitiveMesh::Sphere, big, Vec4(1.f)}, view, focalPx),
              detailLevel({PrimitiveMesh::Sphere, near, Vec4(1.f)}, view, focalPx));
}

}  // namespace
