// Vertex arrays of the built-in shapes.
#include "engine/render/GlMesh.h"

#include <cstddef>
#include <cstdint>

#include "engine/render/GlShaders.h"

namespace eng::gl {

namespace {
// Puts one shape's vertices and 16-bit indices on the GPU and draws many copies of it per call.
// upload records the per-vertex layout in the vertex array but only enables the per-instance
// attributes; bindInstances supplies their pointers. A draw therefore needs the vertex array
// bound, then bindInstances, then draw. release deletes the objects and returns the mesh to its
// empty state.
const void* byteOffset(size_t n) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(n)); }
}  // namespace

void GlMesh::upload(const Api& gl, const MeshData& data) {
    gl.GenVertexArrays(1, &vao);
    gl.GenBuffers(1, &vertexBuffer);
    gl.GenBuffers(1, &indexBuffer);
    gl.BindVertexArray(vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                  data.vertices.data(), GL_STATIC_DRAW);
    gl.EnableVertexAttribArray(kPosition);
    gl.VertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), byteOffset(offsetof(MeshVertex, position)));
    gl.EnableVertexAttribArray(kNormal);
    gl.VertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), byteOffset(offsetof(MeshVertex, normal)));
    // Slots 2 to 6: the four matrix columns, then the colour. Divisor 1 steps them once per copy
    // instead of once per vertex.
    for (GLuint i = 0; i < 5; ++i) {
        gl.EnableVertexAttribArray(kModel0 + i);
        gl.VertexAttribDivisor(kModel0 + i, 1);
    }
    // The vertex array remembers this binding, so it has to be made before the array is unbound;
    // draw relies on it.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                  data.indices.data(), GL_STATIC_DRAW);
    indexCount = static_cast<GLsizei>(data.indices.size());
    gl.BindVertexArray(0);
}

// Matrix column i starts 16 * i bytes into an instance: with offset 160, column 2 is read from
// byte 192.
void GlMesh::bindInstances(const Api& gl, GLuint instances, size_t offset) const {
    gl.BindBuffer(GL_ARRAY_BUFFER, instances);
    for (GLuint i = 0; i < 4; ++i)
        gl.VertexAttribPointer(kModel0 + i, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                               byteOffset(offset + offsetof(InstanceData, model) + i * sizeof(Vec4)));
    gl.VertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                           byteOffset(offset + offsetof(InstanceData, color)));
}

void GlMesh::draw(const Api& gl, GLsizei count) const {
    gl.DrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, nullptr, count);
}

void GlMesh::release(const Api& gl) {
    if (vao) gl.DeleteVertexArrays(1, &vao);
    if (vertexBuffer) gl.DeleteBuffers(1, &vertexBuffer);
    if (indexBuffer) gl.DeleteBuffers(1, &indexBuffer);
    *this = GlMesh{};
}

}  // namespace eng::gl
