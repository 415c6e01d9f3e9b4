// A fresh engine with one 1280×720 canvas (scale 1, so UI units are window pixels) and helpers to
// build UI objects and feed pointer and key input frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace uitest {

using namespace eng;

inline constexpr float kFrame = 1.f / 60.f;

// Records the operations its bindings call, in order.
struct ClickProbe : Component {
    std::vector<std::string> calls;
    void Record(std::string who) { calls.push_back(who); }
    void Hit() { calls.push_back("hit"); }
    static void reflect(Reflector<ClickProbe>& r) { r.op("Record", &ClickProbe::Record).op("Hit", &ClickProbe::Hit); }
};

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        resetAll();
        setScreenSize(Vec2(1280.f, 720.f));
        overlayList().clear();
        canvasObj = &activeScene().createObject("Canvas");
        canvas = canvasObj->addComponent<Canvas>();
        probe = activeScene().createObject("Probe").addComponent<ClickProbe>();
    }
    void TearDown() override { setScreenSize(Vec2(1280.f, 720.f)); }

    // A rectangle under parent (the canvas by default), centred on its anchors unless set.
    SceneObject& rect(const std::string& name, Vec2 pos, Vec2 size, SceneObject* parent = nullptr) {
        SceneObject& o = activeScene().createObject(name, parent ? parent : canvasObj);
        UiRect* r = o.addComponent<UiRect>();
        r->setAnchoredPosition(pos);
        r->setSizeDelta(size);
        return o;
    }
    // A button with an image that records its own name on the probe.
    Button& button(const std::string& name, Vec2 pos, Vec2 size, SceneObject* parent = nullptr) {
        SceneObject& o = rect(name, pos, size, parent);
        o.addComponent<Image>();
        Button* b = o.addComponent<Button>();
        b->onClick.push_back(Binding{probe->ref(), "Record", OpArg{name}});
        return *b;
    }

    // Window pixel of the centre of an object's rectangle.
    static Vec2 centreOf(SceneObject& o) {
        PixelRect r = screenRectOf(o);
        return Vec2(r.x + r.w * 0.5f, r.y + r.h * 0.5f);
    }
    static void down(int pointer, Vec2 p) { engine().input().pushPointer({PointerEvent::Kind::Down, pointer, p}); }
    static void move(int pointer, Vec2 p) { engine().input().pushPointer({PointerEvent::Kind::Move, pointer, p}); }
    static void up(int pointer, Vec2 p) { engine().input().pushPointer({PointerEvent::Kind::Up, pointer, p}); }
    static void tap(int pointer, Vec2 p) {
        down(pointer, p);
        up(pointer, p);
    }
    // One frame; the overlay list then holds what this frame drew.
    static void frame(float dt = kFrame) {
        overlayList().clear();
        engine().step(dt);
    }
    static UiSystem& ui() { return engine().getOrAddSystem<UiSystem>(); }

    SceneObject* canvasObj = nullptr;
    Canvas* canvas = nullptr;
    ClickProbe* probe = nullptr;
};

inline void expectRect(const PixelRect& got, const PixelRect& want, float tol = 0.01f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.w, want.w, tol);
    EXPECT_NEAR(got.h, want.h, tol);
}

}  // namespace uitest
