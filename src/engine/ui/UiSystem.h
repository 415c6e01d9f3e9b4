// The UI service: lays out every canvas, turns pointer and key input into clicks, holds, drags and
// scrolls at the start of the frame, and appends every visible element to the overlay draw list
// when the frame renders. Canvases draw in sortOrder; inside one, parents before children and
// earlier siblings before later ones, so later is in front, and hit tests go front to back.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/System.h"
#include "engine/render/DrawList.h"

namespace eng {

class Button;
class ScrollView;
class Slider;
class UiRect;

class UiSystem final : public System {
public:
    // The pointer id of clicks made by pressButton (never a real mouse or finger).
    static constexpr int kScriptedPointer = 1000;
    // A press that moves further than this along a scroll view's axes drags it and is no click.
    static constexpr float kDragThresholdPx = 10.f;
    // Presses that go down this soon after a scene starts (real seconds) are ignored, so the second
    // tap of a double tap that changed the scene never reaches the new scene's controls.
    static constexpr float kSceneStartGuardSeconds = 0.3f;

    void beginFrame() override;
    void render() override;
    void sceneUnloading(Scene&) override;
    void sceneStarted(Scene&) override;
    int order() const override { return 50; }  // before the renderer (100) draws the list

    // Queues a pointer down and up at the centre of the named active button, for the next
    // frame's input: the click goes through hit testing as a finger's would. False when there
    // is no active, enabled button of that name.
    bool pressButton(const std::string& objectName);

    // The application lost focus (a call, the home button): every press in progress is dropped and
    // each active, usable button marked clickOnFocusLoss is clicked now. Called between frames.
    void applicationFocusLost();

    // Told of every click a player makes (pointer or key; not held buttons, focus loss or
    // scripted clicks of other code): the game's tap sound. One listener; empty clears it.
    void setClickListener(std::function<void(const Button&)> listener) { m_clickListener = std::move(listener); }

    // Lays out every canvas now and rebuilds the hit list (done at frame start and before drawing).
    void layout();
    // The topmost UI object that takes hits at this window pixel (null: none). Uses the last layout.
    SceneObject* hitTest(Vec2 pixel) const;

private:
    struct Hit {
        Ref<SceneObject> object;
        PixelRect rect;
        bool clipped = false;
        PixelRect clip;
    };
    struct Pointer {
        int id = 0;
        Ref<Button> button;
        Ref<ScrollView> scroll;
        Ref<Slider> slider;
        Vec2 start{0.f};
        bool dragging = false;
        bool cancelled = false;  // became a drag: no click, no hold
        bool over = false;       // still over its button
        bool acted = false;      // an actOnPress button already acted on the down: no click on release
    };
    struct ContentClip {
        const SceneObject* content;
        ScrollView* view;
    };

    void pass(DrawList* out);
    void walk(SceneObject& o, UiRect* parent, const Mat4& parentWorld, const DrawQuad& clip, DrawList* out);
    void prepareHidden();
    void pointerDown(int id, Vec2 p);
    void pointerMove(int id, Vec2 p);
    void pointerUp(int id, Vec2 p);
    Pointer* pointer(int id);
    void relayoutIfDirty();
    void clickedByPlayer(Button& b);

    std::vector<Hit> m_hits;  // back to front
    std::vector<Ref<Button>> m_keyed;
    std::vector<ContentClip> m_contentClips;
    std::vector<Pointer> m_pointers;
    std::vector<Ref<Button>> m_pressed;     // shown pressed since the last input pass
    std::vector<Ref<Button>> m_heldTapped;  // held buttons pressed during this frame's events
    bool m_dirty = false;                   // a click ran: the UI may have changed
    float m_sceneAge = 1e9f;                // real seconds since the scene started (none: no guard)
    std::function<void(const Button&)> m_clickListener;
    bool m_replacedControls = false;        // the scene being swapped in replaces one with buttons
    bool m_preparing = false;               // prepareHidden's walk: inactive objects too, nothing shown
};

}  // namespace eng
