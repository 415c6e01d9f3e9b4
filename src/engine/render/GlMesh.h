// Private to engine/render: a built-in shape on the GPU, drawn instanced from a shared per-instance
// buffer (model matrix and colour per copy).
#pragma once

#include "engine/math/Types.h"
#include "engine/render/GlApi.h"
#include "engine/render/PrimitiveGeometry.h"

namespace eng::gl {

// One copy of a shape as the mesh shader reads it (attributes kModel0..kModel0+3 and kColor).
struct InstanceData {
    Mat4 model;
    Vec4 color;
};
static_assert(sizeof(InstanceData) == 80);

struct GlMesh {
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;

    void upload(const Api& gl, const MeshData& data);
    // Points the per-instance attributes at `instances` from byte `offset` on (the VAO must be bound).
    void bindInstances(const Api& gl, GLuint instances, size_t offset) const;
    void draw(const Api& gl, GLsizei count) const;
    void release(const Api& gl);
};

}  // namespace eng::gl
