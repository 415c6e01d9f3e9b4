// The window and its OpenGL renderer, drawing for real: a lit cube under a sky with a text label on
// top, read back from the back buffer, for both context flavours; and the window's input translation.
// Needs a display (CI runs under xvfb-run) or SDL's offscreen driver; skipped when neither works.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include "engine/core/Engine.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/GlApi.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"

using namespace eng;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

// Opens a hidden window on the display, else on SDL's offscreen driver; the reason when neither works.
bool openTestWindow(Window& w, GlProfile profile, std::string& why) {
    if (std::getenv("DISPLAY") && w.open(kWidth, kHeight, "render test", profile, true)) return true;
    std::string first = std::getenv("DISPLAY") ? w.lastError() : "DISPLAY not set";
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (w.open(kWidth, kHeight, "render test", profile, true)) return true;
    why = std::string("no ") + glProfileName(profile) + " window: " + first + "; offscreen: " + w.lastError();
    unsetenv("SDL_VIDEODRIVER");
    return false;
}

struct Rgb {
    int r, g, b;
};
Rgb at(const PixelImage& img, int x, int y) {
    const uint8_t* p = img.pixel(x, y);
    return {p[0], p[1], p[2]};
}

class WindowDraws : public ::testing::TestWithParam<GlProfile> {
protected:
    void SetUp() override { resetAll(); }
    void TearDown() override {
        // The renderer frees its GPU objects while the context is still there.
        if (Engine::current().system<RenderSystem>()) engine().getOrAddSystem<RenderSystem>().setBackend(nullptr);
        window.close();
    }
    Window window;
};

// A text texture as the UI makes it: SDL_ttf's blended glyphs as RGBA rows, top first.
TextureId textTexture(const char* text, int& w, int& h) {
    if (TTF_Init() != 0) return 0;
    TTF_Font* font = TTF_OpenFont(GAME_FONT_FILE, 28);
    if (!font) return 0;
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255});
    SDL_Surface* rgba = glyphs ? SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
    TextureId id = 0;
    if (rgba) {
        w = rgba->w;
        h = rgba->h;
        std::vector<uint8_t> rows(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            std::memcpy(&rows[static_cast<size_t>(y) * w * 4], static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch, w * 4);
        id = textures().create(w, h, rows.data());
    }
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(glyphs);
    TTF_CloseFont(font);
    TTF_Quit();
    return id;
}

TEST_P(WindowDraws, LitCubeUnderTheSkyWithATextLabelOnTop) {
    std::string why;
    if (!openTestWindow(window, GetParam(), why)) GTEST_SKIP() << why;
    RenderSystem& rs = engine().getOrAddSystem<RenderSystem>();
    ASSERT_TRUE(rs.setBackend(std::make_unique<GlRenderer>(GetParam()))) << window.contextDescription();
    ASSERT_EQ(screenSize(), Vec2(kWidth, kHeight));

    // A corner of a level: a crate on the lawn, the orb, coins, a spike, a turret beaming at the orb.
    Scene& scene = engine().scene();
    SceneObject& camObj = scene.createObject("Main Camera");
    camObj.setPosition({0.f, 2.4f, -5.f});
    camObj.setRotation(lookRotation(Vec3(0.f, 0.6f, 1.f) - camObj.position()));
    auto* cam = camObj.addComponent<Camera>();
    SceneObject& sun = scene.createObject("Sun");
    sun.setRotation(lookRotation({-0.4f, -1.f, 0.5f}));
    sun.addComponent<DirectionalLight>()->color = {1.f, 0.96f, 0.88f, 1.f};

    auto shape = [&](const char* name, PrimitiveMesh mesh, Vec3 position, Vec3 scale, Vec4 color) -> SceneObject& {
        SceneObject& o = scene.createObject(name);
        o.setPosition(position);
        o.setLocalScale(scale);
        auto* mr = o.addComponent<MeshRenderer>();
        mr->mesh = mesh;
        mr->color = color;
        return o;
    };
    shape("Ground", PrimitiveMesh::Plane, {0.f, -0.5f, 10.f}, {100.f, 1.f, 100.f}, {0.42f, 0.72f, 0.36f, 1.f});
    shape("Path", PrimitiveMesh::Box, {0.f, -0.48f, 8.f}, {3.f, 0.04f, 24.f}, {0.86f, 0.78f, 0.6f, 1.f});
    SceneObject& cube = shape("Crate", PrimitiveMesh::Box, {0.f, 0.1f, 0.f}, {1.2f, 1.2f, 1.2f}, {0.95f, 0.45f, 0.18f, 1.f});
    cube.setEulerAngles({0.f, 35.f, 0.f});
    shape("Orb", PrimitiveMesh::Sphere, {-1.7f, 0.f, 1.2f}, Vec3(1.f), {0.3f, 0.55f, 0.95f, 1.f});
    shape("Spike", PrimitiveMesh::Cone, {-2.8f, 0.f, 3.8f}, Vec3(1.f), {0.75f, 0.4f, 0.85f, 1.f});
    shape("Player", PrimitiveMesh::Capsule, {2.9f, 0.5f, 4.5f}, Vec3(1.f), {0.95f, 0.95f, 0.95f, 1.f});
    shape("Turret", PrimitiveMesh::Cylinder, {2.f, -0.1f, 1.6f}, {0.8f, 0.4f, 0.8f}, {0.45f, 0.5f, 0.58f, 1.f});
    for (int i = 0; i < 3; ++i) {
        float k = static_cast<float>(i - 1);
        SceneObject& coin = shape("Coin", PrimitiveMesh::Cylinder, {0.9f * k, 1.65f - 0.1f * k * k, -0.6f}, {0.5f, 0.05f, 0.5f},
                                  {1.f, 0.8f, 0.2f, 1.f});
        coin.setEulerAngles({90.f, 25.f * k, 0.f});
    }
    shape("Glass", PrimitiveMesh::Box, {-1.2f, 0.3f, 6.f}, {1.6f, 1.6f, 0.2f}, {0.6f, 0.85f, 1.f, 0.35f});
    for (float x : {-6.f, 6.f})
        for (int i = 0; i < 4; ++i)
            shape("Wall", PrimitiveMesh::Box, {x, 0.5f, 4.f + 5.f * static_cast<float>(i)}, {1.f, 2.f, 4.f}, {0.72f, 0.7f, 0.78f, 1.f});
    auto* beam = scene.createObject("Beam").addComponent<LineRenderer>();
    beam->start = {2.f, 0.2f, 1.6f};
    beam->end = {-1.7f, 0.f, 1.2f};
    beam->width = 0.08f;
    beam->color = {1.f, 0.25f, 0.3f, 0.9f};

    int tw = 0, th = 0;
    TextureId text = textTexture("SCORE 42", tw, th);
    ASSERT_NE(text, 0u);
    const PixelRect label{12.f, 10.f, static_cast<float>(tw), static_cast<float>(th)};
    DrawQuad panel;
    panel.rect = {label.x - 6.f, label.y - 2.f, label.w + 12.f, label.h + 4.f};
    panel.color = {0.05f, 0.07f, 0.12f, 0.7f};
    DrawQuad glyphs;
    glyphs.rect = label;
    glyphs.texture = text;
    // A quad clipped to its left half (a scroll view's edge): its right half must not show.
    DrawQuad clipped;
    clipped.rect = {kWidth - 90.f, kHeight - 50.f, 80.f, 40.f};
    clipped.color = {0.98f, 0.55f, 0.2f, 1.f};
    clipped.clipped = true;
    clipped.clip = {kWidth - 90.f, kHeight - 50.f, 40.f, 40.f};
    overlayList().quads = {panel, glyphs, clipped};

    engine().step(1.f / 60.f);
    // No call of the frame was refused by the driver (an ES-only or desktop-only call would be).
    EXPECT_EQ(gl::api()->GetError(), static_cast<GLenum>(GL_NO_ERROR));
    PixelImage img;
    ASSERT_TRUE(readBackBuffer(img));
    window.swap();
    ASSERT_EQ(img.width, kWidth);
    ASSERT_EQ(img.height, kHeight);
    std::string path = std::string("render-") + (GetParam() == GlProfile::Core33 ? "core33" : "es30") + ".png";
    ASSERT_TRUE(savePng(img, path));

    // The file holds the same picture.
    int fw = 0, fh = 0, fc = 0;
    uint8_t* file = stbi_load(path.c_str(), &fw, &fh, &fc, 4);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(fw, kWidth);
    EXPECT_EQ(fh, kHeight);
    EXPECT_EQ(std::memcmp(file, img.rgba.data(), img.rgba.size()), 0);
    stbi_image_free(file);

    // Sky in the top right corner, exactly the camera's background.
    Rgb sky = at(img, kWidth - 3, 3);
    EXPECT_NEAR(sky.r, cam->backgroundColor.r * 255.f, 1.5f);
    EXPECT_NEAR(sky.g, cam->backgroundColor.g * 255.f, 1.5f);
    EXPECT_NEAR(sky.b, cam->backgroundColor.b * 255.f, 1.5f);

    // The cube is where the camera says, orange, and shaded: its faces are not all one colour.
    Vec3 c = cam->worldToScreenPoint(cube.position(), screenSize());
    int cx = static_cast<int>(c.x), cy = static_cast<int>(c.y);
    int lightest = 0, darkest = 255 * 3, orange = 0;
    for (int dy = -25; dy <= 25; dy += 5)
        for (int dx = -25; dx <= 25; dx += 5) {
            Rgb p = at(img, cx + dx, cy + dy);
            if (p.r > p.g && p.g > p.b && p.r >= 2 * p.b && p.r > 50) ++orange;
            lightest = std::max(lightest, p.r + p.g + p.b);
            darkest = std::min(darkest, p.r + p.g + p.b);
        }
    EXPECT_GT(orange, 100) << "of 121 samples around the cube's centre at " << cx << ", " << cy;
    EXPECT_GT(lightest - darkest, 60) << "lit and shaded faces";

    // The label: white glyph pixels on the dark panel, inside the label's rectangle only.
    int bright = 0, dark = 0;
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            Rgb p = at(img, static_cast<int>(label.x) + x, static_cast<int>(label.y) + y);
            if (p.r > 200 && p.g > 200 && p.b > 200) ++bright;
            if (p.r + p.g + p.b < 250) ++dark;  // the sky is about 530
        }
    EXPECT_GT(bright, tw * th / 20) << "text pixels";
    EXPECT_GT(dark, tw * th / 3) << "panel pixels between the letters";

    Rgb inside = at(img, kWidth - 70, kHeight - 30), outside = at(img, kWidth - 30, kHeight - 30);
    auto isButton = [](Rgb p) { return p.r > 230 && p.g > 110 && p.g < 160 && p.b < 70; };
    EXPECT_TRUE(isButton(inside)) << inside.r << "," << inside.g << "," << inside.b;
    EXPECT_FALSE(isButton(outside)) << "drawn past its clip rectangle";
}

INSTANTIATE_TEST_SUITE_P(Profiles, WindowDraws, ::testing::Values(GlProfile::Core33, GlProfile::Es30),
                         [](const auto& info) { return info.param == GlProfile::Core33 ? "Core33" : "Es30"; });

SDL_Event fingerEvent(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST_F(WindowDraws, EventsBecomeKeysAndOnePointerPerFingerWithoutTouchEchoes) {
    std::string why;
    if (!openTestWindow(window, GlProfile::Core33, why)) GTEST_SKIP() << why;
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    const Uint32 id = SDL_GetWindowID(SDL_GL_GetCurrentWindow());

    std::vector<SDL_Event> events;
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = id;
    key.key.keysym.sym = SDLK_r;
    events.push_back(key);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.windowID = id;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 10;
    click.button.y = 20;
    events.push_back(click);
    SDL_Event echo = click;  // the same touch, echoed by SDL as a mouse click
    echo.button.which = SDL_TOUCH_MOUSEID;
    events.push_back(echo);
    events.push_back(fingerEvent(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
    events.push_back(fingerEvent(SDL_FINGERDOWN, 99, 0.25f, 0.75f));
    events.push_back(fingerEvent(SDL_FINGERUP, 77, 0.5f, 0.5f));
    events.push_back(fingerEvent(SDL_FINGERDOWN, 55, 1.f, 0.f));  // takes the freed pointer 1
    events.push_back(fingerEvent(SDL_FINGERMOTION, 99, 0.5f, 0.75f));
    SDL_Event mouseFinger = fingerEvent(SDL_FINGERDOWN, 5, 0.1f, 0.1f);
    mouseFinger.tfinger.touchId = SDL_MOUSE_TOUCHID;  // the mouse again, as a finger
    events.push_back(mouseFinger);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.windowID = id;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    events.push_back(focus);
    for (SDL_Event& e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();

    Input input;
    window.pollEvents(input);
    input.latch();
    EXPECT_TRUE(input.keyDown(Key::R));
    EXPECT_TRUE(window.focusLost());
    EXPECT_FALSE(window.quitRequested());

    using K = PointerEvent::Kind;
    struct Expected {
        K kind;
        int pointer;
        Vec2 position;
    };
    const Expected expected[] = {
        {K::Down, 0, {10.f, 20.f}},
        {K::Down, 1, {kWidth * 0.5f, kHeight * 0.5f}},
        {K::Down, 2, {kWidth * 0.25f, kHeight * 0.75f}},
        {K::Up, 1, {kWidth * 0.5f, kHeight * 0.5f}},
        {K::Down, 1, {static_cast<float>(kWidth), 0.f}},
        {K::Move, 2, {kWidth * 0.5f, kHeight * 0.75f}},
    };
    const auto& got = input.pointerEvents();
    ASSERT_EQ(got.size(), std::size(expected));
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].kind, expected[i].kind);
        EXPECT_EQ(got[i].pointer, expected[i].pointer);
        EXPECT_EQ(got[i].position, expected[i].position);
    }

    // The flag is this poll's: the next poll without the event clears it.
    window.pollEvents(input);
    EXPECT_FALSE(window.focusLost());
}

}  // namespace
