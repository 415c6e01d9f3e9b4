// The renderer's cost at 1,000 shapes and a HUD at 1280×720: the engine's RenderSystem frame against a
// bare OpenGL loop drawing the same meshes with the same shaders, in the same run. The figure compared
// is the main thread's CPU time per frame (its thread clock): with Mesa's software rasteriser the frame
// rate is set by the rasteriser's worker threads and hides what the engine adds on the main thread,
// where the engine's walk, gather and grouping run beside the driver's vertex work. Goal: ≤ 1.1×.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" ./bench_render [--es] [--shadows=N] [--screenshot=out.png]
//
// --shadows=N puts the game's blob shadow (two see-through dark discs, as BlobShadow makes them) under
// N of the props: the cost of shadows is the difference to a run without.
//
// The bare loop is the least a hand-written renderer must do each frame: upload the 1,000 model
// matrices and colours, one instanced draw per shape kind and detail level (the shapes in view and the
// levels the renderer picks, fixed once as the camera stands still), the HUD quads, swap. The engine's frame adds a whole
// engine step (frame walk, gathering the scene, picking detail, grouping).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <time.h>

#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Engine.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/DetailLevel.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Frustum.h"
#include "engine/render/GlApi.h"
#include "engine/render/GlMesh.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GlShaders.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"

using namespace eng;

namespace {

// Both sides must draw at this size. It sets the window, the aspect of the bare loop's projection,
// the focal length behind its choice of detail level, and the place of the touch buttons.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kObjects = 1000;  // the ground plane and 999 props

// Borrowed from main, where the window is a local variable. It has to be set before frameDone
// first runs, since that dereferences it without a check.
Window* g_window = nullptr;
// Settled while main reads its arguments, before the window opens. The context, the engine's
// GlRenderer and the bare loop's shader programs all take this one value, so they agree on the
// shader dialect.
GlProfile g_profile = GlProfile::Core33;
int g_shadows = 0;
// Filled once by buildHud and then read by both sides: HudSystem copies the quads into the overlay
// list, and the bare loop turns them into vertices. Changing it between runs would make the two
// sides draw different HUDs.
std::vector<DrawQuad> g_hud;

// Per repetition: frames per second, and the main thread's CPU milliseconds per frame.
std::vector<double> g_engineFps, g_bareFps, g_engineCpu, g_bareCpu;

// Counts CPU time of the calling thread alone, so time spent asleep in a swap or used by other
// threads is left out. Two readings can be subtracted only when both come from the same thread.
double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Constructing one starts both clocks, so it is declared right before the timed loop, after all
// setup.
struct Clocks {
    std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
    double cpu = threadCpuSeconds();
};

// Takes its own copy because it sorts, which leaves the recorded lists in run order. An even count
// averages the middle pair: with 8 values, the sorted entries 3 and 4. An empty list gives 0.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
}

// Call it after the timed loop, when state.iterations() is the number of frames drawn. For
// example, 50 frames in 0.5 s of wall time with 0.2 s of CPU time give 100 fps and 4 ms per frame.
// The lists feed the summary in main, while the counters go to the library's own report.
void record(benchmark::State& state, const Clocks& t0, std::vector<double>& fps, std::vector<double>& cpuMs) {
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0.wall).count();
    double cpu = threadCpuSeconds() - t0.cpu;
    double frames = static_cast<double>(state.iterations());
    // Only the timed repetitions (the library's first short runs only size them).
    if (seconds >= 0.25) {
        fps.push_back(frames / seconds);
        cpuMs.push_back(cpu * 1e3 / frames);
    }
    // A kIsRate counter is divided by the run's elapsed time when reported, so the raw frame count
    // goes in here. The CPU figure below is already per frame and is passed as a plain value.
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["main_cpu_ms"] = cpu * 1e3 / frames;
}

// The HUD of a level: a score panel with its text, a coin icon, two touch buttons.
class HudSystem final : public System {
public:
    // Appends to the shared list instead of assigning it, so quads that others have put there
    // stay.
    void render() override { overlayList().quads.insert(overlayList().quads.end(), g_hud.begin(), g_hud.end()); }
    int order() const override { return 50; }
};

// Renders the text in white so that the quad's colour can tint it. On any failure it returns 0 and
// leaves w and h as they were, so the caller has to initialise them.
TextureId textTexture(const char* text, int size, float& w, float& h) {
    TextureId id = 0;
    if (TTF_Init() != 0) return 0;
    if (TTF_Font* font = TTF_OpenFont(GAME_FONT_FILE, size)) {
        SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255});
        // On a little-endian machine ABGR8888 lies in memory as the bytes R, G, B, A, the same
        // order coinTexture writes.
        SDL_Surface* rgba = glyphs ? SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
        if (rgba) {
            // A surface's pitch may be larger than its width times 4. The rows are therefore
            // copied one at a time into a tightly packed buffer, since create receives no pitch.
            std::vector<uint8_t> rows(static_cast<size_t>(rgba->w) * rgba->h * 4);
            for (int y = 0; y < rgba->h; ++y)
                std::memcpy(&rows[static_cast<size_t>(y) * rgba->w * 4], static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
                            static_cast<size_t>(rgba->w) * 4);
            id = textures().create(rgba->w, rgba->h, rows.data());
            w = static_cast<float>(rgba->w);
            h = static_cast<float>(rgba->h);
        }
        // SDL_FreeSurface accepts null, so a failed render or conversion passes through the same
        // clean-up as a success. The font has to be closed before TTF_Quit.
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(glyphs);
        TTF_CloseFont(font);
    }
    TTF_Quit();
    return id;
}

// Paints a 64 by 64 disc pixel by pixel: a gold face, a darker rim and transparent corners.
TextureId coinTexture() {
    const int n = 64;
    std::vector<uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Maps pixel centres to the range -1 to 1 on both axes: x = 0 gives about -0.984 and x
            // = 63 gives about 0.984. The disc's edge is then at r = 1.
            float dx = (static_cast<float>(x) + 0.5f) / n * 2.f - 1.f, dy = (static_cast<float>(y) + 0.5f) / n * 2.f - 1.f;
            float r = std::sqrt(dx * dx + dy * dy);
            // Brightest towards small x and y. Inside the disc it stays just below 1, but in the
            // first corner it reaches about 1.08, where 255 times the shade would no longer fit a
            // byte; hence the min on the channels below.
            float shade = 0.8f + 0.2f * (-dx - dy) * 0.7f;
            uint8_t* p = &px[(y * n + x) * 4];
            p[0] = static_cast<uint8_t>(std::min(255.f, 255.f * shade));
            p[1] = static_cast<uint8_t>(std::min(255.f, 200.f * shade * (r < 0.7f ? 1.f : 0.85f)));
            p[2] = static_cast<uint8_t>(40.f * shade);
            // One pixel is 1/32 in units of r, so (1 - r) * 32 fades the edge over a single pixel:
            // alpha is 0 at r = 1 and full from r = 0.969 inwards.
            p[3] = static_cast<uint8_t>(255.f * std::clamp((1.f - r) * n * 0.5f, 0.f, 1.f));
        }
    return textures().create(n, n, px.data());
}

// The quads are listed back to front: the panel comes first because the coin and the label lie on
// it, and the bare loop draws them in this order with the depth test off.
void buildHud() {
    g_hud.clear();
    float tw = 0, th = 0;
    TextureId text = textTexture("SCORE  1000", 34, tw, th);
    DrawQuad panel;
    // The panel grows with the text. The label starts at x = 96 and the panel ends at tw + 120,
    // leaving 24 pixels on the right and 10 above and below. If the text could not be made, tw and
    // th are 0 and the label covers no area.
    panel.rect = {24.f, 20.f, tw + 96.f, th + 20.f};
    panel.color = {0.06f, 0.08f, 0.14f, 0.65f};
    g_hud.push_back(panel);
    DrawQuad coin;
    // Centres the 48 pixel coin on the panel's height. With th = 40 the panel runs from y = 20 to
    // 80 and the coin from 26 to 74.
    coin.rect = {34.f, 20.f + (th + 20.f - 48.f) * 0.5f, 48.f, 48.f};
    coin.texture = coinTexture();
    g_hud.push_back(coin);
    DrawQuad label;
    label.rect = {96.f, 30.f, tw, th};
    label.texture = text;
    g_hud.push_back(label);
    for (int i = 0; i < 2; ++i) {
        DrawQuad button;
        // Placed from the right edge: the first button is at x = 1130 and the second at 990, 20
        // pixels apart, each ending 30 pixels above the bottom.
        button.rect = {kWidth - 150.f - 140.f * static_cast<float>(i), kHeight - 150.f, 120.f, 120.f};
        button.color = i == 0 ? Vec4(0.98f, 0.55f, 0.2f, 0.75f) : Vec4(0.25f, 0.6f, 0.95f, 0.75f);
        g_hud.push_back(button);
    }
}

// A field of toys on a lawn: mixed shapes, sizes, turns and a warm palette, all in view.
void buildScene() {
    resetAll();
    Scene& scene = engine().scene();
    SceneObject& cam = scene.createObject("Main Camera");
    cam.setPosition({0.f, 13.f, -16.f});
    // Reads the position back, so it has to follow setPosition. The camera looks from there at the
    // point (0, 0, 11) on the lawn.
    cam.setRotation(lookRotation(Vec3(0.f, 0.f, 11.f) - cam.position()));
    cam.addComponent<Camera>();
    SceneObject& sun = scene.createObject("Sun");
    sun.setRotation(lookRotation({-0.5f, -1.f, 0.7f}));
    sun.addComponent<DirectionalLight>()->color = {1.f, 0.96f, 0.88f, 1.f};

    SceneObject& ground = scene.createObject("Ground");
    ground.setLocalScale({100.f, 1.f, 100.f});  // reaches past the far clip: the haze hides its edge
    ground.setPosition({0.f, 0.f, 20.f});
    auto* g = ground.addComponent<MeshRenderer>();
    g->mesh = PrimitiveMesh::Plane;
    g->color = {0.45f, 0.74f, 0.38f, 1.f};

    const Vec4 palette[] = {{0.96f, 0.45f, 0.2f, 1.f}, {0.98f, 0.8f, 0.25f, 1.f}, {0.3f, 0.58f, 0.95f, 1.f},
                            {0.72f, 0.42f, 0.86f, 1.f}, {0.95f, 0.95f, 0.93f, 1.f}, {0.35f, 0.8f, 0.75f, 1.f},
                            {0.93f, 0.35f, 0.45f, 1.f}};
    const PrimitiveMesh kinds[] = {PrimitiveMesh::Box, PrimitiveMesh::Sphere, PrimitiveMesh::Capsule, PrimitiveMesh::Cylinder,
                                   PrimitiveMesh::Cone};
    // The 999 props fill 37 columns by 27 rows exactly. Changing kObjects or this number can leave
    // the last row short.
    const int cols = 37;  // 27 rows
    for (int i = 0; i < kObjects - 1; ++i) {
        int cx = i % cols, rz = i / cols;
        // Deterministic jitter from the index (the game's random sequence stays untouched).
        float h1 = std::fmod(std::sin(static_cast<float>(i) * 12.9898f) * 43758.547f, 1.f);
        float h2 = std::fmod(std::sin(static_cast<float>(i) * 78.233f) * 12543.12f, 1.f);
        // fmod keeps the sign of its first argument, so h1 and h2 lie between -1 and 1. The scale
        // takes the absolute value and runs from 0.55 up to 0.9.
        float s = 0.55f + 0.35f * std::abs(h1);
        // Along a row the index moves on by 2 modulo 5, so the first five props are box, capsule,
        // cone, sphere and cylinder.
        PrimitiveMesh kind = kinds[(i * 7 + rz) % 5];
        // Height of the prop's centre that sets it on the ground at y = 0. Capsules and cylinders
        // are treated as two units tall and the others as one: at s = 0.8 the centre is at 0.8 or
        // 0.4.
        float lift = kind == PrimitiveMesh::Capsule || kind == PrimitiveMesh::Cylinder ? s : s * 0.5f;
        SceneObject& o = scene.createObject("Toy");
        o.setPosition({(static_cast<float>(cx) - cols / 2.f) * 1.25f + h2 * 0.3f, lift, static_cast<float>(rz) * 1.3f + h1 * 0.3f});
        o.setEulerAngles({0.f, 360.f * std::abs(h2), 0.f});
        o.setLocalScale(Vec3(s));
        auto* mr = o.addComponent<MeshRenderer>();
        mr->mesh = kind;
        mr->color = palette[(i * 3 + rz) % 7];
        // Every few props a blob shadow, spread over the field.
        if (g_shadows > 0 && i % std::max(1, (kObjects - 1) / g_shadows) == 0 && i / std::max(1, (kObjects - 1) / g_shadows) < g_shadows) {
            SceneObject& disc = scene.createObject("Toy Shadow");
            disc.setPosition({o.position().x, 0.03f, o.position().z});
            disc.setLocalScale({s * 1.1f, 0.01f, s * 1.1f});
            auto* outer = disc.addComponent<MeshRenderer>();
            outer->mesh = PrimitiveMesh::Cylinder;
            outer->color = {0.f, 0.f, 0.05f, 0.19f};
            SceneObject& core = scene.createObject("Core", &disc);
            // The parent's height scale of 0.01 turns this 0.5 into a lift of 0.005, which keeps
            // the two discs from sharing a top surface. Where they overlap, alphas of 0.19 and
            // 0.25 together cover about 39% of the ground.
            core.setLocalPosition({0.f, 0.5f, 0.f});
            core.setLocalScale({0.6f, 1.f, 0.6f});
            auto* inner = core.addComponent<MeshRenderer>();
            inner->mesh = PrimitiveMesh::Cylinder;
            inner->color = {0.f, 0.f, 0.05f, 0.25f};
        }
    }
    engine().getOrAddSystem<HudSystem>();
    engine().getOrAddSystem<RenderSystem>().setBackend(std::make_unique<GlRenderer>(g_profile));
    buildHud();
}

// Ends the frame on both sides, so polling and swapping cost each the same. The events go into a
// throwaway Input, so what is typed or clicked during a run does not reach the engine through it.
void frameDone() {
    Input ignored;
    g_window->pollEvents(ignored);
    g_window->swap();
}

// Draws the scene main has already built and does not reset it, so each repetition carries on from
// the last.
void BM_RenderSystemFrame(benchmark::State& state) {
    Clocks t0;
    for (auto _ : state) {
        engine().step(1.f / 60.f);
        frameDone();
    }
    record(state, t0, g_engineFps, g_engineCpu);
}

// The same meshes and shaders, driven by hand from matrices gathered once.
void BM_BareGlFrame(benchmark::State& state) {
    // Everything up to the clocks is setup and stays out of the timing. It needs the scene built
    // and one engine frame already drawn, because light and haze come from lastFrame(); main's
    // warm-up step provides that.
    const gl::Api& gl = *gl::api();
    std::string error;
    GLuint mesh = gl::buildProgram(gl, g_profile, gl::kMeshVertex, gl::kMeshFragment, &error);
    GLuint overlay = gl::buildProgram(gl, g_profile, gl::kOverlayVertex, gl::kOverlayFragment, &error);
    if (!mesh || !overlay) {
        state.SkipWithError(error.c_str());
        return;
    }
    Camera* cam = engine().scene().findFirst<Camera>();
    Mat4 view = cam->viewMatrix();
    Mat4 projection = cam->projectionMatrix(static_cast<float>(kWidth) / kHeight);
    Mat4 viewProjection = projection * view;

    // The same shapes at the same detail as the renderer draws (the camera does not move).
    constexpr int kBuckets = kPrimitiveMeshCount * kDetailLevels;
    std::array<gl::GlMesh, kBuckets> meshes;
    std::array<std::vector<gl::InstanceData>, kBuckets> byBucket;
    const float focalPx = focalLengthPx(projection, kHeight);
    const Frustum frustum(viewProjection);
    for (MeshRenderer* mr : engine().scene().findAll<MeshRenderer>()) {
        MeshInstance m{mr->mesh, mr->object().worldMatrix(), mr->color};
        // The fourth column of the model matrix is the shape's position. Scaling the radius by the
        // largest axis keeps the sphere around unevenly scaled shapes such as the ground, at 100
        // by 1 by 100.
        if (!frustum.intersectsSphere(Vec3(m.model[3]), boundingRadius(m.mesh) * maxScale(m.model))) continue;
        int level = detailLevel(m, view, focalPx);
        // Numbers each pair of kind and level without gaps. If kDetailLevels were 3, kind 2 at
        // level 1 would be bucket 7.
        int b = static_cast<int>(m.mesh) * kDetailLevels + level;
        // Uploads a mesh when the first shape falls into its bucket. Buckets without shapes keep a
        // zero vao, and the draw loop skips them by their count.
        if (!meshes[b].vao) meshes[b].upload(gl, buildPrimitive(m.mesh, kDetailSegments[level]));
        byBucket[b].push_back({m.model, m.color});
    }
    std::vector<gl::InstanceData> instances;
    std::array<size_t, kBuckets> first{}, count{};
    // Lays the buckets end to end so that one upload serves all the draws. Counts of 3, 0 and 5
    // give starts of 0, 3 and 3.
    for (int b = 0; b < kBuckets; ++b) {
        first[b] = instances.size();
        count[b] = byBucket[b].size();
        instances.insert(instances.end(), byBucket[b].begin(), byBucket[b].end());
    }
    const RenderFrame& drawn = engine().getOrAddSystem<RenderSystem>().lastFrame();
    const SceneLight light = drawn.light;
    const float hazeStart = drawn.hazeStart, hazeEnd = drawn.hazeEnd;
    const Vec3 half = gl::highlightHalfVector(light.direction, drawn.viewForward);
    Vec4 sky = cam->backgroundColor;

    struct V {
        Vec2 p, uv;
        Vec4 c;
    };
    std::vector<V> hud;
    std::vector<GLuint> hudTextures;
    // Stands in for quads without a texture, so that plain and textured quads go through the same
    // program and draw call.
    GLuint white = 0;
    const uint8_t whitePx[4] = {255, 255, 255, 255};
    gl.GenTextures(1, &white);
    gl.BindTexture(GL_TEXTURE_2D, white);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePx);
    for (const DrawQuad& q : g_hud) {
        const PixelRect &r = q.rect, &t = q.uv;
        V tl{{r.x, r.y}, {t.x, t.y}, q.color}, tr{{r.x + r.w, r.y}, {t.x + t.w, t.y}, q.color};
        V bl{{r.x, r.y + r.h}, {t.x, t.y + t.h}, q.color}, br{{r.x + r.w, r.y + r.h}, {t.x + t.w, t.y + t.h}, q.color};
        // Two triangles per quad, six vertices in all. The draw loop relies on this when it starts
        // quad q at vertex q * 6, and on hudTextures having one entry per quad.
        hud.insert(hud.end(), {tl, tr, bl, tr, br, bl});
        hudTextures.push_back(q.texture ? q.texture : white);
    }
    GLuint instanceBuffer = 0, hudVao = 0, hudBuffer = 0;
    gl.GenBuffers(1, &instanceBuffer);
    gl.GenVertexArrays(1, &hudVao);
    gl.GenBuffers(1, &hudBuffer);
    gl.BindVertexArray(hudVao);
    // VertexAttribPointer records whichever buffer is bound at the call, so this binding has to
    // come first. The buffer is still empty; the BufferData in each frame fills it without
    // disturbing the recorded layout.
    gl.BindBuffer(GL_ARRAY_BUFFER, hudBuffer);
    for (GLuint a = 0; a < 3; ++a) gl.EnableVertexAttribArray(a);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<const void*>(offsetof(V, p)));
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<const void*>(offsetof(V, uv)));
    gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<const void*>(offsetof(V, c)));
    // Looked up once, ahead of the timed loop, because locations stay fixed while a program is
    // linked. A name the program does not use gives -1, which the Uniform calls ignore.
    GLint uVp = gl.GetUniformLocation(mesh, "u_viewProjection"), uDir = gl.GetUniformLocation(mesh, "u_lightDirection"),
          uCol = gl.GetUniformLocation(mesh, "u_lightColor"), uAmb = gl.GetUniformLocation(mesh, "u_ambient"),
          uSky = gl.GetUniformLocation(mesh, "u_skyColor"), uHalf = gl.GetUniformLocation(mesh, "u_halfVector"),
          uHaze = gl.GetUniformLocation(mesh, "u_haze"),
          uScreen = gl.GetUniformLocation(overlay, "u_screen"), uTex = gl.GetUniformLocation(overlay, "u_texture");

    Clocks t0;
    for (auto _ : state) {
        gl.Viewport(0, 0, kWidth, kHeight);
        gl.ClearColor(sky.r, sky.g, sky.b, 1.f);
        // Clear obeys the depth mask, so with depth writes left off the old depth values would
        // survive into this frame.
        gl.DepthMask(GL_TRUE);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Set again each frame because the HUD pass below ends with depth test and culling off and
        // blending on, and because the engine's renderer draws in the same context between runs.
        gl.Enable(GL_DEPTH_TEST);
        gl.Enable(GL_CULL_FACE);
        gl.FrontFace(GL_CW);
        gl.Disable(GL_BLEND);
        gl.UseProgram(mesh);
        gl.UniformMatrix4fv(uVp, 1, GL_FALSE, glm::value_ptr(viewProjection));
        gl.Uniform3f(uDir, light.direction.x, light.direction.y, light.direction.z);
        gl.Uniform3f(uCol, light.color.r, light.color.g, light.color.b);
        gl.Uniform1f(uAmb, light.ambient);
        gl.Uniform3f(uSky, sky.r, sky.g, sky.b);
        gl.Uniform3f(uHalf, half.x, half.y, half.z);
        // Passes the start and one over the length of the haze: a haze from 40 to 90 would give 40
        // and 0.02. The two distances must differ.
        gl.Uniform2f(uHaze, hazeStart, 1.f / (hazeEnd - hazeStart));
        gl.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(gl::InstanceData)), instances.data(),
                      GL_STREAM_DRAW);
        for (int b = 0; b < kBuckets; ++b) {
            if (!count[b]) continue;
            gl.BindVertexArray(meshes[b].vao);
            // OpenGL 3.3 and ES 3.0 have no draw call with a base instance, so the instance
            // attributes are pointed at the bucket's byte offset before each draw.
            meshes[b].bindInstances(gl, instanceBuffer, first[b] * sizeof(gl::InstanceData));
            meshes[b].draw(gl, static_cast<GLsizei>(count[b]));
        }
        gl.Disable(GL_DEPTH_TEST);
        gl.Disable(GL_CULL_FACE);
        gl.Enable(GL_BLEND);
        gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl.UseProgram(overlay);
        gl.Uniform2f(uScreen, kWidth, kHeight);
        gl.Uniform1i(uTex, 0);
        gl.BindVertexArray(hudVao);
        gl.BindBuffer(GL_ARRAY_BUFFER, hudBuffer);
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(hud.size() * sizeof(V)), hud.data(), GL_STREAM_DRAW);
        for (size_t q = 0; q < hudTextures.size(); ++q) {
            gl.BindTexture(GL_TEXTURE_2D, hudTextures[q]);
            gl.DrawArrays(GL_TRIANGLES, static_cast<GLint>(q * 6), 6);
        }
        frameDone();
    }
    record(state, t0, g_bareFps, g_bareCpu);

    // The function runs anew for each sizing run and repetition and builds its own GL objects
    // every time, so they are released here, after the clocks have been read.
    for (auto& m : meshes) m.release(gl);
    gl.DeleteProgram(mesh);
    gl.DeleteProgram(overlay);
    gl.DeleteBuffers(1, &instanceBuffer);
    gl.DeleteBuffers(1, &hudBuffer);
    gl.DeleteVertexArrays(1, &hudVao);
    gl.DeleteTextures(1, &white);
    gl.BindVertexArray(0);
}

// Short repetitions of both, interleaved (see main), so load from other programs falls on both alike.
BENCHMARK(BM_RenderSystemFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5)->Repetitions(8)->ReportAggregatesOnly(true);
// Both registrations need the same settings for a fair comparison. UseRealTime makes wall time
// decide the length of a run, and the 0.5 s minimum lies well above the 0.25 s at which record
// starts keeping figures. Only aggregates are printed, but record still sees each repetition.
BENCHMARK(BM_BareGlFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5)->Repetitions(8)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    std::string screenshot;
    std::vector<char*> args;
    // Takes out this program's own options and hands the rest to the benchmark library. Starting
    // at 0 keeps the program name in args[0], where the library expects it.
    for (int i = 0; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--es") {
            g_profile = GlProfile::Es30;
        } else if (a.rfind("--shadows=", 0) == 0) {
            // The 10 is the length of "--shadows=". Text that is not a number gives 0, and
            // negative numbers are raised to 0.
            g_shadows = std::max(0, std::atoi(a.c_str() + 10));
        } else if (a.rfind("--screenshot=", 0) == 0) {
            screenshot = a.substr(13);
        } else {
            args.push_back(argv[i]);
        }
    }
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    // Placed right after the program name, ahead of the user's options, so that the same flag
    // given on the command line is parsed later and wins.
    args.insert(args.begin() + 1, interleave);
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());

    Window window;
    if (!window.open(kWidth, kHeight, "bench_render", g_profile)) {
        std::fprintf(stderr, "bench_render: %s\n", window.lastError().c_str());
        return 1;
    }
    // With vsync on, swap would wait for the display and cap the frame rates of both sides.
    window.setVsync(false);
    g_window = &window;
    std::printf("context: %s\n", window.contextDescription().c_str());
#ifndef NDEBUG
    std::printf("bench_render: built without optimisation; the engine side is several times slower than in a "
                "Release build (cmake --preset release)\n");
#endif
    buildScene();
    engine().step(1.f / 60.f);  // warm up: shaders compiled, buffers sized
    frameDone();

    benchmark::RunSpecifiedBenchmarks();

    // A benchmark filter may leave one side without runs; the ratio needs both, so the summary is
    // then left out.
    if (!g_engineFps.empty() && !g_bareFps.empty()) {
        double engineFps = median(g_engineFps), bareFps = median(g_bareFps);
        double engineCpu = median(g_engineCpu), bareCpu = median(g_bareCpu);
        std::printf("main-thread CPU per frame: RenderSystem %.3f ms, bare GL loop %.3f ms, ratio %.3f (goal <= 1.1)\n"
                    "frame rate: RenderSystem %.1f fps, bare GL loop %.1f fps\n"
                    "(medians of %zu and %zu runs; %d objects, %d blob shadows, %dx%d, %s)\n",
                    engineCpu, bareCpu, engineCpu / bareCpu, engineFps, bareFps, g_engineFps.size(), g_bareFps.size(), kObjects,
                    g_shadows, kWidth, kHeight, glProfileName(g_profile));
    }
    if (!screenshot.empty()) {
        engine().step(1.f / 60.f);
        // Taken between drawing and swapping, because the back buffer's contents are undefined
        // after a swap. The picture shows the engine's frame, not the bare loop's.
        bool ok = saveScreenshot(screenshot);
        frameDone();
        std::printf("screenshot %s: %s\n", screenshot.c_str(), ok ? "saved" : "failed");
    }
    // The backend is dropped before the window closes, while the GL context it was created for
    // still exists.
    engine().getOrAddSystem<RenderSystem>().setBackend(nullptr);
    window.close();
    benchmark::Shutdown();
    return 0;
}
