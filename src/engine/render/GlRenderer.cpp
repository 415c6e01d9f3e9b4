// Drawing a frame: clear to the sky, solid shapes (instanced per kind), see-through shapes back to
// front, line bands, then the 2D list in order with its textures and clip rectangles.
#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/DetailLevel.h"
#include "engine/render/Frustum.h"
#include "engine/render/GlApi.h"
#include "engine/render/GlMesh.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlShaders.h"
#include "engine/render/GlTextureStore.h"
#include "engine/render/LineQuad.h"
#include "engine/render/PrimitiveGeometry.h"
#include "engine/render/Window.h"

namespace eng {

namespace {
// Turns a gathered frame into OpenGL calls: clear, meshes, lines, then the 2D list, each pass
// setting the depth, culling and blend state it needs. start builds the GPU objects into a State
// and hands it to m_state only when all programs have linked; without it draw does nothing. The
// passes refill vectors kept in State and upload them anew each frame. shutdown takes the texture
// store out of use before State goes, and deletes GL objects only if their context still exists.
const void* byteOffset(size_t n) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(n)); }

// Interleaved layout of the line buffer; start describes it to GL with offsetof, so a new field
// needs its own attribute there and in the line shader.
struct LineVertex {
    Vec3 position;
    Vec4 color;
};
struct OverlayVertex {
    Vec2 position;  // window pixels
    Vec2 uv;
    Vec4 color;
};

// Alpha below this is drawn blended, after the solid shapes.
constexpr float kOpaqueAlpha = 0.999f;

// Instances are drawn in buckets of one shape kind at one detail level.
constexpr int kBuckets = kPrimitiveMeshCount * kDetailLevels;
// Levels of one kind are neighbours: with 3 levels, kind 2 at level 1 would be bucket 7.
int bucketOf(PrimitiveMesh kind, int level) { return static_cast<int>(kind) * kDetailLevels + level; }
// Stands in State::bucket for a mesh outside the picture. Bucket numbers share that uint8_t, so
// kBuckets must not exceed 255 or a real bucket would read as culled.
constexpr uint8_t kCulled = 0xff;

}  // namespace

// Everything that lives from one start to the next shutdown. The GL names are plain integers, so
// destroying a State does not delete them; shutdown has to do that first.
struct GlRenderer::State {
    const gl::Api* gl = nullptr;
    unsigned long long context = 0;  // gl::contextGeneration() when made
    GLuint meshProgram = 0, lineProgram = 0, overlayProgram = 0;
    // -1 is also what GL returns for a uniform the linked program does not use, and setting
    // location -1 is silently ignored.
    GLint meshViewProjection = -1, meshLightDirection = -1, meshLightColor = -1, meshAmbient = -1, meshSky = -1,
          meshHalfVector = -1, meshHaze = -1;
    GLint lineViewProjection = -1;
    GLint overlayScreen = -1, overlayTexture = -1;
    std::array<gl::GlMesh, kBuckets> meshes;  // by bucketOf(kind, level); boxes and planes have level 0 only
    // Holds the frame's solid copies grouped by bucket, followed by the see-through ones in
    // drawing order.
    GLuint instanceBuffer = 0;
    GLuint lineVao = 0, lineBuffer = 0;
    GLuint overlayVao = 0, overlayBuffer = 0;
    GLuint whiteTexture = 0;
    std::unique_ptr<gl::GlTextureStore> textures;

    // Per-frame scratch, kept for its memory.
    std::vector<gl::InstanceData> instances;
    std::vector<std::pair<float, uint32_t>> seeThrough;  // (depth, index into the frame's meshes)
    std::vector<uint8_t> bucket;                         // per frame mesh
    std::vector<LineVertex> lineVertices;
    std::vector<OverlayVertex> overlayVertices;
};

GlRenderer::GlRenderer(GlProfile profile) : m_profile(profile) {}

// Takes only the profile; the window itself is not kept, and no GL call is made before start.
GlRenderer::GlRenderer(const Window& window) : m_profile(window.profile()) {}

GlRenderer::~GlRenderer() { shutdown(); }

// Needs a current context. An earlier State is freed first, so calling this again rebuilds
// everything, and after a failure the renderer is left stopped with the reason in m_error.
bool GlRenderer::start() {
    shutdown();
    const char* missing = nullptr;
    const gl::Api* api = gl::api(&missing);
    if (!api) {
        m_error = std::string("OpenGL unavailable: ") + (missing ? missing : "?");
        return false;
    }
    const gl::Api& gl = *api;
    auto s = std::make_unique<State>();
    s->gl = api;
    s->context = gl::contextGeneration();

    s->meshProgram = gl::buildProgram(gl, m_profile, gl::kMeshVertex, gl::kMeshFragment, &m_error);
    // Each program is tried only if the one before it linked. A zero overlayProgram thus means
    // that some step failed, and m_error still holds the message of that first failure.
    if (s->meshProgram) s->lineProgram = gl::buildProgram(gl, m_profile, gl::kLineVertex, gl::kLineFragment, &m_error);
    if (s->lineProgram) s->overlayProgram = gl::buildProgram(gl, m_profile, gl::kOverlayVertex, gl::kOverlayFragment, &m_error);
    if (!s->overlayProgram) {
        for (GLuint p : {s->meshProgram, s->lineProgram})
            if (p) gl.DeleteProgram(p);
        return false;
    }
    s->meshViewProjection = gl.GetUniformLocation(s->meshProgram, "u_viewProjection");
    s->meshLightDirection = gl.GetUniformLocation(s->meshProgram, "u_lightDirection");
    s->meshLightColor = gl.GetUniformLocation(s->meshProgram, "u_lightColor");
    s->meshAmbient = gl.GetUniformLocation(s->meshProgram, "u_ambient");
    s->meshSky = gl.GetUniformLocation(s->meshProgram, "u_skyColor");
    s->meshHalfVector = gl.GetUniformLocation(s->meshProgram, "u_halfVector");
    s->meshHaze = gl.GetUniformLocation(s->meshProgram, "u_haze");
    s->lineViewProjection = gl.GetUniformLocation(s->lineProgram, "u_viewProjection");
    s->overlayScreen = gl.GetUniformLocation(s->overlayProgram, "u_screen");
    s->overlayTexture = gl.GetUniformLocation(s->overlayProgram, "u_texture");

    for (int k = 0; k < kPrimitiveMeshCount; ++k) {
        auto kind = static_cast<PrimitiveMesh>(k);
        // Shapes that are not round fill level 0 only. Their other slots keep vertex array 0 and
        // no indices, so detailLevel must give 0 for them; release skips the zero names.
        for (int level = 0; level < (isRound(kind) ? kDetailLevels : 1); ++level)
            s->meshes[bucketOf(kind, level)].upload(gl, buildPrimitive(kind, kDetailSegments[level]));
    }
    gl.GenBuffers(1, &s->instanceBuffer);

    gl.GenVertexArrays(1, &s->lineVao);
    gl.GenBuffers(1, &s->lineBuffer);
    gl.BindVertexArray(s->lineVao);
    // VertexAttribPointer stores the buffer bound at that moment in the vertex array. drawLines
    // can then refill the same buffer without describing the layout again; the overlay below works
    // alike.
    gl.BindBuffer(GL_ARRAY_BUFFER, s->lineBuffer);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), byteOffset(offsetof(LineVertex, position)));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex), byteOffset(offsetof(LineVertex, color)));

    gl.GenVertexArrays(1, &s->overlayVao);
    gl.GenBuffers(1, &s->overlayBuffer);
    gl.BindVertexArray(s->overlayVao);
    gl.BindBuffer(GL_ARRAY_BUFFER, s->overlayBuffer);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), byteOffset(offsetof(OverlayVertex, position)));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), byteOffset(offsetof(OverlayVertex, uv)));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), byteOffset(offsetof(OverlayVertex, color)));
    gl.BindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    gl.GenTextures(1, &s->whiteTexture);
    gl.BindTexture(GL_TEXTURE_2D, s->whiteTexture);
    // The default minifying filter expects mipmaps, and with level 0 alone the texture would be
    // incomplete and not sample as white.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

    s->textures = std::make_unique<gl::GlTextureStore>(gl);
    // From here on the 2D layer's textures are created in this store, which State owns, so
    // shutdown must uninstall it before State is destroyed.
    setTextures(s->textures.get());
    m_state = std::move(s);
    m_error.clear();
    return true;
}

// Harmless to call twice or before start, as the destructor and start both do without checking.
void GlRenderer::shutdown() {
    if (!m_state) return;
    State& s = *m_state;
    // Only our own store is taken out; one that someone else installed since then stays in place.
    if (&textures() == s.textures.get()) setTextures(nullptr);
    // Without the context (the window went first) its objects are gone with it.
    if (gl::contextGeneration() == s.context) {
        const gl::Api& gl = *s.gl;
        s.textures->releaseAll();
        for (auto& m : s.meshes) m.release(gl);
        for (GLuint p : {s.meshProgram, s.lineProgram, s.overlayProgram}) gl.DeleteProgram(p);
        for (GLuint b : {s.instanceBuffer, s.lineBuffer, s.overlayBuffer}) gl.DeleteBuffers(1, &b);
        for (GLuint a : {s.lineVao, s.overlayVao}) gl.DeleteVertexArrays(1, &a);
        gl.DeleteTextures(1, &s.whiteTexture);
    }
    m_state.reset();
}

// Leaves the draw count at 0 when the viewport has no area. Without a camera the meshes and lines
// are skipped, but the 2D list is still drawn.
void GlRenderer::draw(const RenderFrame& frame) {
    if (!m_state) return;
    const gl::Api& gl = *m_state->gl;
    m_drawCalls = 0;
    GLsizei w = static_cast<GLsizei>(frame.viewport.x), h = static_cast<GLsizei>(frame.viewport.y);
    if (w <= 0 || h <= 0) return;
    gl.Viewport(0, 0, w, h);
    // Clear obeys the scissor box and the depth mask, so both are opened first; otherwise parts of
    // the last frame's colour or depth could remain.
    gl.Disable(GL_SCISSOR_TEST);
    gl.DepthMask(GL_TRUE);
    gl.ClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1.f);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (frame.hasCamera) {
        drawMeshes(frame);
        drawLines(frame);
    }
    if (frame.overlay && !frame.overlay->quads.empty()) drawOverlay(frame);
    gl.BindVertexArray(0);
}

// Works in two passes over the frame's meshes: the first culls, picks buckets and counts, the
// second copies instances to their places. All of them go up in one buffer, and the draws differ
// only in the byte offset where they start reading.
void GlRenderer::drawMeshes(const RenderFrame& frame) {
    State& s = *m_state;
    const gl::Api& gl = *s.gl;
    if (frame.meshes.empty()) return;

    // Shapes wholly out of the picture are skipped before the GPU shades their vertices. Solid ones are
    // grouped by kind and detail (a counting sort keeps creation order inside a bucket), the
    // see-through ones follow, farthest first.
    const Mat4 viewProjection = frame.projection * frame.view;
    const Frustum frustum(viewProjection);
    const float focalPx = focalLengthPx(frame.projection, frame.viewport.y);
    std::array<uint32_t, kBuckets> count{}, first{};
    s.seeThrough.clear();
    s.bucket.resize(frame.meshes.size());
    for (uint32_t i = 0; i < frame.meshes.size(); ++i) {
        const MeshInstance& m = frame.meshes[i];
        // The model matrix's translation column is the sphere's centre. Scaling the radius by the
        // largest axis keeps the sphere around an unevenly scaled shape, so it may keep a shape
        // that is just outside but should not drop a visible one.
        if (!frustum.intersectsSphere(Vec3(m.model[3]), boundingRadius(m.mesh) * maxScale(m.model))) {
            s.bucket[i] = kCulled;
            continue;
        }
        int b = bucketOf(m.mesh, detailLevel(m, frame.view, focalPx));
        s.bucket[i] = static_cast<uint8_t>(b);
        if (m.color.a >= kOpaqueAlpha) {
            ++count[b];
        } else {
            // View-space z grows into the picture, so the larger value is farther away and the
            // descending sort below puts it first.
            float depth = (frame.view * m.model[3]).z;
            s.seeThrough.push_back({depth, i});
        }
    }
    // Running totals turn counts into start positions: counts 3, 0, 2 give starts 0, 3, 3 and
    // solid = 5, which is also where the see-through copies begin.
    uint32_t solid = 0;
    for (int b = 0; b < kBuckets; ++b) {
        first[b] = solid;
        solid += count[b];
    }
    if (solid + s.seeThrough.size() == 0) return;
    s.instances.resize(solid + s.seeThrough.size());
    // A moving write position per bucket; first stays unchanged because the draws need it for
    // their offsets.
    std::array<uint32_t, kBuckets> next = first;
    for (uint32_t i = 0; i < frame.meshes.size(); ++i) {
        const MeshInstance& m = frame.meshes[i];
        // This test must match the counting pass exactly, or a bucket would spill into its
        // neighbour's range.
        if (s.bucket[i] != kCulled && m.color.a >= kOpaqueAlpha) s.instances[next[s.bucket[i]]++] = {m.model, m.color};
    }
    std::sort(s.seeThrough.begin(), s.seeThrough.end(), [](auto& a, auto& b) { return a.first > b.first; });
    for (size_t i = 0; i < s.seeThrough.size(); ++i) {
        const MeshInstance& m = frame.meshes[s.seeThrough[i].second];
        s.instances[solid + i] = {m.model, m.color};
    }
    gl.BindBuffer(GL_ARRAY_BUFFER, s.instanceBuffer);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.instances.size() * sizeof(gl::InstanceData)),
                  s.instances.data(), GL_STREAM_DRAW);

    gl.UseProgram(s.meshProgram);
    gl.UniformMatrix4fv(s.meshViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    gl.Uniform3f(s.meshLightDirection, frame.light.direction.x, frame.light.direction.y, frame.light.direction.z);
    gl.Uniform3f(s.meshLightColor, frame.light.color.r, frame.light.color.g, frame.light.color.b);
    gl.Uniform1f(s.meshAmbient, frame.light.ambient);
    gl.Uniform3f(s.meshSky, frame.clearColor.r, frame.clearColor.g, frame.clearColor.b);
    Vec3 half = gl::highlightHalfVector(frame.light.direction, frame.viewForward);
    gl.Uniform3f(s.meshHalfVector, half.x, half.y, half.z);
    // The shader multiplies by the reciprocal instead of dividing per pixel. Haze from 100 to 300
    // sends 0.005, so depth 200 is half sky. The lower limit prevents division by zero when start
    // and end coincide, which leaves a nearly hard edge.
    gl.Uniform2f(s.meshHaze, frame.hazeStart, 1.f / std::max(frame.hazeEnd - frame.hazeStart, 1e-3f));

    // Our triangles wind counter-clockwise about their outward normal in a right-handed sense, and
    // the camera maps x right, y up, z into the picture, so front faces turn clockwise on screen.
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LESS);
    gl.Enable(GL_CULL_FACE);
    gl.CullFace(GL_BACK);
    gl.FrontFace(GL_CW);
    gl.Disable(GL_BLEND);
    for (int b = 0; b < kBuckets; ++b) {
        if (!count[b]) continue;
        gl.BindVertexArray(s.meshes[b].vao);
        // The draw call has no parameter for a first instance, so the attribute pointers are moved
        // instead: a bucket starting at copy 3 reads from byte 240.
        s.meshes[b].bindInstances(gl, s.instanceBuffer, first[b] * sizeof(gl::InstanceData));
        s.meshes[b].draw(gl, static_cast<GLsizei>(count[b]));
        ++m_drawCalls;
    }

    if (s.seeThrough.empty()) return;
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The depth test stays on, so solid shapes still hide what is behind them, but see-through
    // shapes leave no depth and cannot hide one another.
    gl.DepthMask(GL_FALSE);
    // Only neighbours in the sorted order may share a draw, since gathering a whole bucket would
    // break the back-to-front order. Buckets A, A, B, A become three draws.
    for (size_t i = 0; i < s.seeThrough.size();) {
        uint8_t bucket = s.bucket[s.seeThrough[i].second];
        size_t j = i + 1;
        while (j < s.seeThrough.size() && s.bucket[s.seeThrough[j].second] == bucket) ++j;
        const gl::GlMesh& mesh = s.meshes[bucket];
        gl.BindVertexArray(mesh.vao);
        mesh.bindInstances(gl, s.instanceBuffer, (solid + i) * sizeof(gl::InstanceData));
        mesh.draw(gl, static_cast<GLsizei>(j - i));
        ++m_drawCalls;
        i = j;
    }
    // Later passes and the next clear expect depth writes to be on.
    gl.DepthMask(GL_TRUE);
}

// Builds all bands into one buffer and draws them with a single call. They are blended in the
// frame's order, not sorted by depth.
void GlRenderer::drawLines(const RenderFrame& frame) {
    State& s = *m_state;
    const gl::Api& gl = *s.gl;
    if (frame.lines.empty()) return;
    s.lineVertices.clear();
    for (const LineSegment& l : frame.lines) {
        auto c = lineQuad(l.start, l.end, l.width, frame.eye);
        // Two triangles per band that share the edge between corners 1 and 2, giving six vertices
        // per line.
        for (int i : {0, 1, 2, 1, 3, 2}) s.lineVertices.push_back({c[i], l.color});
    }
    Mat4 viewProjection = frame.projection * frame.view;
    gl.UseProgram(s.lineProgram);
    gl.UniformMatrix4fv(s.lineViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    gl.BindVertexArray(s.lineVao);
    gl.BindBuffer(GL_ARRAY_BUFFER, s.lineBuffer);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.lineVertices.size() * sizeof(LineVertex)),
                  s.lineVertices.data(), GL_STREAM_DRAW);
    gl.Enable(GL_DEPTH_TEST);
    // drawMeshes may have left culling on, and a band has to show whichever way its corners turn
    // on screen.
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Bands are hidden by solid shapes in front of them but write no depth themselves.
    gl.DepthMask(GL_FALSE);
    gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(s.lineVertices.size()));
    ++m_drawCalls;
    gl.DepthMask(GL_TRUE);
}

// Expands each quad to six vertices in list order, so quad i starts at vertex i * 6, then draws
// runs of them. Later quads cover earlier ones.
void GlRenderer::drawOverlay(const RenderFrame& frame) {
    State& s = *m_state;
    const gl::Api& gl = *s.gl;
    const auto& quads = frame.overlay->quads;
    s.overlayVertices.clear();
    for (const DrawQuad& q : quads) {
        const PixelRect& r = q.rect;
        const PixelRect& t = q.uv;
        OverlayVertex tl{{r.x, r.y}, {t.x, t.y}, q.color};
        OverlayVertex tr{{r.x + r.w, r.y}, {t.x + t.w, t.y}, q.color};
        OverlayVertex bl{{r.x, r.y + r.h}, {t.x, t.y + t.h}, q.color};
        OverlayVertex br{{r.x + r.w, r.y + r.h}, {t.x + t.w, t.y + t.h}, q.color};
        s.overlayVertices.insert(s.overlayVertices.end(), {tl, tr, bl, tr, br, bl});
    }
    gl.UseProgram(s.overlayProgram);
    // The shader divides by this size; draw has already returned for a viewport without area.
    gl.Uniform2f(s.overlayScreen, frame.viewport.x, frame.viewport.y);
    gl.Uniform1i(s.overlayTexture, 0);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindVertexArray(s.overlayVao);
    gl.BindBuffer(GL_ARRAY_BUFFER, s.overlayBuffer);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.overlayVertices.size() * sizeof(OverlayVertex)),
                  s.overlayVertices.data(), GL_STREAM_DRAW);
    // List order alone decides what is on top, so depth left by the 3D passes must not interfere.
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // Runs of quads that share a texture and a clip rectangle are one draw.
    auto textureOf = [&](const DrawQuad& q) { return q.texture && s.textures->has(q.texture) ? q.texture : s.whiteTexture; };
    // The clip rectangle of an unclipped quad is ignored, so leftover values there do not split a
    // run.
    auto sameClip = [](const DrawQuad& a, const DrawQuad& b) {
        if (a.clipped != b.clipped) return false;
        return !a.clipped || (a.clip.x == b.clip.x && a.clip.y == b.clip.y && a.clip.w == b.clip.w && a.clip.h == b.clip.h);
    };
    GLsizei viewportHeight = static_cast<GLsizei>(frame.viewport.y);
    for (size_t i = 0; i < quads.size();) {
        // Id 0, or one the store does not hold, falls back to the white texel: such a quad shows
        // its plain colour and can share a run with untextured ones.
        GLuint texture = textureOf(quads[i]);
        size_t j = i + 1;
        while (j < quads.size() && textureOf(quads[j]) == texture && sameClip(quads[i], quads[j])) ++j;
        if (quads[i].clipped) {
            // In a viewport 600 high, a clip at y 100 with height 50 starts at row 600 - 150 =
            // 450. Negative sizes become 0, an empty box, because GL rejects them.
            const PixelRect& c = quads[i].clip;
            gl.Enable(GL_SCISSOR_TEST);
            // Scissor boxes count rows from the bottom.
            gl.Scissor(static_cast<GLint>(c.x), viewportHeight - static_cast<GLint>(c.y + c.h),
                       std::max(0, static_cast<GLsizei>(c.w)), std::max(0, static_cast<GLsizei>(c.h)));
        } else {
            gl.Disable(GL_SCISSOR_TEST);
        }
        gl.BindTexture(GL_TEXTURE_2D, texture);
        // Quads 2 to 4 as one run start at vertex 12 and take 18 vertices.
        gl.DrawArrays(GL_TRIANGLES, static_cast<GLint>(i * 6), static_cast<GLsizei>((j - i) * 6));
        ++m_drawCalls;
        i = j;
    }
    gl.Disable(GL_SCISSOR_TEST);
}

}  // namespace eng
