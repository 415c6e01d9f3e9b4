// Drawing a cannon's picture: a scene of a camera, a sun and one copy of the template.
#include "store/CannonPortrait.h"

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "profile/GameManager.h"

namespace game {

using namespace eng;

namespace {

// A colour no cannon wears: what is left of it after drawing is the background, made transparent.
constexpr Vec4 kKey{1.f, 0.f, 1.f, 1.f};

void fill(Scene& scene) {
    SceneObject& cam = scene.createObject("Portrait Camera");
    // Every cannon stands at the origin under the same camera, so a bigger cannon looks bigger.
    cam.setPosition({0.3f, 1.9f, -5.7f});
    cam.setRotation(lookRotation(Vec3(0.3f, 0.85f, 0.f) - cam.position()));
    auto* camera = cam.addComponent<Camera>();
    camera->fieldOfView = 23.f;
    camera->backgroundColor = kKey;
    SceneObject& sun = scene.createObject("Portrait Sun");
    sun.setEulerAngles({45.f, -35.f, 0.f});
    auto* light = sun.addComponent<DirectionalLight>();
    light->ambient = 0.45f;
}

// The card's colour, given to fully transparent pixels so filtering at the edges draws no fringe.
constexpr uint8_t kCard[3] = {30, 34, 52};

// Each 2 × 2 block of `in` becomes one pixel: colours weighted by their alpha, so a half-covered
// edge keeps the cannon's colour and only its coverage fades.
PixelImage halved(const PixelImage& in) {
    PixelImage out;
    out.width = in.width / 2;
    out.height = in.height / 2;
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            unsigned weighted[3] = {0, 0, 0}, alpha = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const uint8_t* p = in.pixel(2 * x + dx, 2 * y + dy);
                    for (int c = 0; c < 3; ++c) weighted[c] += p[c] * unsigned{p[3]};
                    alpha += p[3];
                }
            uint8_t* q = &out.rgba[(static_cast<size_t>(y) * out.width + x) * 4];
            for (int c = 0; c < 3; ++c) q[c] = alpha ? static_cast<uint8_t>((weighted[c] + alpha / 2) / alpha) : kCard[c];
            q[3] = static_cast<uint8_t>((alpha + 2) / 4);
        }
    return out;
}

}  // namespace

PortraitStudio::PortraitStudio() : m_window(std::make_unique<Window>()) {}

PortraitStudio::~PortraitStudio() {
    // The renderer frees its GPU objects while the context is still there.
    if (m_window->isOpen() && Engine::current().system<RenderSystem>())
        engine().getOrAddSystem<RenderSystem>().setBackend(nullptr);
    m_window->close();
}

bool PortraitStudio::open(std::string& why) {
    const int w = CannonPortrait::kWidth, h = CannonPortrait::kHeight;
    // The display first, then SDL's offscreen driver.
    std::string first = "DISPLAY not set";
    bool opened = std::getenv("DISPLAY") && m_window->open(w, h, "cannon pictures", GlProfile::Core33, true);
    if (!opened) {
        if (std::getenv("DISPLAY")) first = m_window->lastError();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        opened = m_window->open(w, h, "cannon pictures", GlProfile::Core33, true);
    }
    if (!opened) {
        why = "no OpenGL window: " + first + "; offscreen: " + m_window->lastError();
        return false;
    }
    if (m_window->drawableSize() != Vec2(static_cast<float>(w), static_cast<float>(h))) {
        why = "the window's drawable is not " + std::to_string(w) + " x " + std::to_string(h);
        return false;
    }
    if (!engine().getOrAddSystem<RenderSystem>().setBackend(std::make_unique<GlRenderer>(*m_window))) {
        why = "cannot start the OpenGL renderer on " + m_window->contextDescription();
        return false;
    }
    return true;
}

std::string CannonPortrait::assetPath(int cannon) { return "cannons/" + GameManager::ownershipKey(cannon) + ".png"; }

bool CannonPortrait::render(const Template& cannon, PixelImage& out) {
    engine().loadSceneNow(std::make_unique<CodeScene>("Cannon Portrait", -1, fill));
    // At the origin, turned so the muzzle points right and a little toward the viewer (on top of the root's own
    // turn, which its model undoes: a turret's root faces its target along +z, the model faces +x).
    instantiate(cannon, Vec3(0.f), eulerDeg({0.f, 32.f, 0.f}) * cannon.root().localRotation());
    engine().step(1.f / 60.f);  // draws the frame (step 8)
    PixelImage drawn;
    if (!readBackBuffer(drawn)) return false;
    for (size_t i = 0; i + 3 < drawn.rgba.size(); i += 4) {
        uint8_t* p = &drawn.rgba[i];
        if (p[0] == 255 && p[1] == 0 && p[2] == 255) p[0] = kCard[0], p[1] = kCard[1], p[2] = kCard[2], p[3] = 0;
    }
    out = halved(drawn);
    return true;
}

CannonPortrait::Difference CannonPortrait::compare(const PixelImage& a, const PixelImage& b) {
    if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size() || a.rgba.empty())
        return {255.0, 1.0};
    double sum = 0;
    size_t far = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        int worst = 0;
        for (int c = 0; c < 4; ++c) {
            int d = std::abs(static_cast<int>(a.rgba[i + c]) - static_cast<int>(b.rgba[i + c]));
            sum += d;
            if (d > worst) worst = d;
        }
        if (worst > 24) ++far;
    }
    const double pixels = static_cast<double>(a.rgba.size() / 4);
    return {sum / (pixels * 4.0), static_cast<double>(far) / pixels};
}

}  // namespace game
