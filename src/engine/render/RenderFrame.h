// One frame as the renderer's backends see it: plain data gathered from the scene by RenderSystem.
#pragma once

#include <vector>

#include "engine/math/Types.h"
#include "engine/render/DrawList.h"
#include "engine/render/PrimitiveMesh.h"

namespace eng {

struct MeshInstance {
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    Mat4 model{1.f};  // object to world
    Vec4 color{1.f};
};

struct LineSegment {
    Vec3 start{0.f};  // world space
    Vec3 end{0.f};
    float width = 0.1f;  // units
    Vec4 color{1.f};
};

struct SceneLight {
    Vec3 direction{0.f, -1.f, 0.f};  // unit, the way the light travels (world space)
    Vec3 color{1.f};                 // colour × intensity
    float ambient = 0.35f;
};

struct RenderFrame {
    Vec2 viewport{1280.f, 720.f};  // drawable pixels
    bool hasCamera = false;        // without one only the 2D list is drawn, over clearColor
    Mat4 view{1.f};
    Mat4 projection{1.f};
    Vec3 eye{0.f};                 // camera position, world space
    Vec3 viewForward{0.f, 0.f, 1.f};  // the camera's forward, world space, unit
    Vec4 clearColor{0.08f, 0.09f, 0.12f, 1.f};
    float hazeStart = 150.f;  // units from the eye where shapes start fading into clearColor
    float hazeEnd = 500.f;    // fully faded
    SceneLight light;
    std::vector<MeshInstance> meshes;  // creation order
    std::vector<LineSegment> lines;
    const DrawList* overlay = nullptr;  // window pixels, drawn last, in order

    void clear() {
        hasCamera = false;
        meshes.clear();
        lines.clear();
        overlay = nullptr;
    }
};

}  // namespace eng
