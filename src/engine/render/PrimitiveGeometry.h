// Vertex data of the built-in shapes, made once per renderer (no library types: tests check it too).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Types.h"
#include "engine/render/PrimitiveMesh.h"

namespace eng {

struct MeshVertex {
    Vec3 position;  // object space, units
    Vec3 normal;    // unit, outward
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;  // triangles
};

// Every triangle (a, b, c) has cross(b - a, c - a) along its outward normal; the renderer's front face
// follows from that and the camera's axes (see docs/rendering.md). Sizes are the unit sizes in
// PrimitiveMesh.h. Round shapes are cut into `segments` around Y (even, at least 6; with a multiple of
// 4 the rings also meet the equator and the axes exactly); boxes and planes ignore it.
inline constexpr int kRoundSegments = 16;
MeshData buildPrimitive(PrimitiveMesh mesh, int segments = kRoundSegments);

// Detail levels of the round shapes: the renderer picks the coarsest whose outline is within about
// a pixel of a true circle at the shape's size on screen (an S-gon of radius r misses by r·(1 - cos π/S)).
// Triangles are what a software rasteriser pays for (about 0.15 µs each for setup under llvmpipe), and
// most shapes of a level are small on screen.
inline constexpr int kDetailLevels = 5;
inline constexpr int kDetailSegments[kDetailLevels] = {6, 8, 12, 16, 24};
// Largest on-screen radius (pixels) of the round cross-section each level serves; beyond the last,
// the finest.
inline constexpr float kDetailMaxRadiusPx[kDetailLevels - 1] = {7.5f, 13.f, 29.f, 52.f};
// Radius of the sphere around the unit shape, centred on its origin (units before scaling).
float boundingRadius(PrimitiveMesh mesh);
inline bool isRound(PrimitiveMesh m) { return m != PrimitiveMesh::Box && m != PrimitiveMesh::Plane; }

}  // namespace eng
