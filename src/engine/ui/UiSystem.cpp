// The UI frame: layout, input (per pointer: press, drag past the threshold, release; keys), the
// spring and glide of scroll views on unscaled time, then drawing into the overlay list.
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"

namespace eng {

namespace {

PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return PixelRect{x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// The first active, enabled component of T on the object or its ancestors.
template <class T>
T* inParents(SceneObject* o) {
    for (; o; o = o->parent()) {
        if (o->isDestroyed()) return nullptr;
        for (T* c : o->getComponents<T>())
            if (c->isActiveAndEnabled()) return c;
    }
    return nullptr;
}

template <class T>
void addUnique(std::vector<Ref<T>>& list, T* item) {
    for (auto& r : list)
        if (r.get() == item) return;
    list.push_back(Ref<T>(item));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Layout and drawing

void UiSystem::layout() { pass(nullptr); }

void UiSystem::render() { pass(&overlayList()); }

void UiSystem::pass(DrawList* out) {
    m_hits.clear();
    m_keyed.clear();
    m_contentClips.clear();
    Scene& scene = activeScene();
    for (ScrollView* v : scene.findAll<ScrollView>(m_preparing))
        if (SceneObject* c = v->content.get()) m_contentClips.push_back({c, v});

    std::vector<Canvas*> canvases;
    for (Canvas* c : scene.findAll<Canvas>(m_preparing)) {
        SceneObject* up = c->object().parent();
        if (up && up->getComponentInParent<Canvas>()) continue;  // drawn in place inside its parent canvas
        canvases.push_back(c);
    }
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    for (Canvas* c : canvases) {
        SceneObject* up = c->object().parent();
        walk(c->object(), nullptr, up ? up->worldMatrix() : Mat4(1.f), DrawQuad{}, out);
    }
    m_dirty = false;
}

namespace {

// The components of one object the walk cares about (all UI types are final, so the exact type
// stands for a dynamic_cast, at a fraction of its cost on a per-frame path).
struct UiParts {
    UiRect* rect = nullptr;
    Image* image = nullptr;
    Label* label = nullptr;
    Button* button = nullptr;
    Slider* slider = nullptr;
    ScrollView* scroll = nullptr;
    HorizontalLayout* row = nullptr;
};

template <class T>
void take(T*& slot, Component* c, const TypeInfo& t) {
    if (!slot && &t == &typeOf<T>()) slot = static_cast<T*>(c);
}

UiParts partsOf(const SceneObject& o) {
    UiParts p;
    for (auto& owned : o.components()) {
        Component* c = owned.get();
        if (c->isDestroyed()) continue;
        const TypeInfo& t = c->type();
        take(p.rect, c, t);
        take(p.image, c, t);
        take(p.label, c, t);
        take(p.button, c, t);
        take(p.slider, c, t);
        take(p.scroll, c, t);
        take(p.row, c, t);
    }
    return p;
}

}  // namespace

void UiSystem::walk(SceneObject& o, UiRect* parent, const Mat4& parentWorld, const DrawQuad& inherited, DrawList* out) {
    if ((!o.activeInHierarchy() && !m_preparing) || o.isDestroyed()) return;
    UiParts parts = partsOf(o);
    if (m_preparing) {
        // Every panel as it will look when shown: its rectangle, its text made, its corner mask.
        if (UiRect* rect = parts.rect) {
            rect->syncFrom(parent);
            const Mat4 world = parentWorld * o.localMatrix();
            PixelRect pr = rect->pixelRect(world);
            float pixelScale = glm::length(Vec3(world[1]));
            if (parts.image) parts.image->draw(*out, pr, inherited, pixelScale, nullptr);
            if (parts.label) parts.label->prepare(pr, pixelScale);
            for (SceneObject* ch : o.children()) walk(*ch, rect, world, inherited, out);
        } else {
            const Mat4 world = parentWorld * o.localMatrix();
            for (SceneObject* ch : o.children()) walk(*ch, nullptr, world, inherited, out);
        }
        return;
    }
    // Gameplay controls step aside while the game stands still: the pause menu has the screen.
    if (parts.button && parts.button->pausable && parts.button->isActiveAndEnabled() && timeScale() == 0.f) return;
    UiRect* rect = parts.rect;
    if (rect) rect->syncFrom(parent);
    const Mat4 world = parentWorld * o.localMatrix();

    DrawQuad clip = inherited;
    for (auto& cc : m_contentClips)
        if (cc.content == &o) {
            UiRect* vr = cc.view->object().getComponent<UiRect>();
            if (!vr) continue;
            PixelRect view = vr->pixelRect();
            clip.clip = clip.clipped ? intersect(clip.clip, view) : view;
            clip.clipped = true;
        }

    Slider* slider = parts.slider && parts.slider->isActiveAndEnabled() ? parts.slider : nullptr;
    if (slider) slider->applyFill();
    if (rect && parts.row && parts.row->isActiveAndEnabled()) parts.row->apply(*rect);

    if (rect) {
        PixelRect pr = rect->pixelRect(world);
        float pixelScale = glm::length(Vec3(world[1]));  // window pixels per unit of this object, vertically
        Image* image = parts.image && parts.image->isActiveAndEnabled() ? parts.image : nullptr;
        Label* label = parts.label && parts.label->isActiveAndEnabled() ? parts.label : nullptr;
        Button* button = parts.button && parts.button->isActiveAndEnabled() ? parts.button : nullptr;
        bool takesHits = false;
        size_t firstQuad = out ? out->quads.size() : 0;
        if (image) {
            if (out) image->draw(*out, pr, clip, pixelScale, parts.button);
            takesHits |= image->raycastTarget;
        }
        if (label) {
            if (out) label->draw(*out, pr, clip, pixelScale);
            takesHits |= label->raycastTarget;
        }
        // Quads scrolled wholly out of their view are dropped here rather than scissored away.
        if (out && clip.clipped)
            out->quads.erase(std::remove_if(out->quads.begin() + static_cast<std::ptrdiff_t>(firstQuad), out->quads.end(),
                                            [](const DrawQuad& q) {
                                                PixelRect i = intersect(q.rect, q.clip);
                                                return i.w <= 0.f || i.h <= 0.f;
                                            }),
                             out->quads.end());
        // Controls without a picture still take hits on their rectangle.
        if (button) {
            takesHits |= image == nullptr;
            if (button->shortcut() != Key::Unknown) m_keyed.push_back(Ref<Button>(button));
        }
        if (parts.scroll && parts.scroll->isActiveAndEnabled()) takesHits = true;
        if (slider && slider->interactable) takesHits = true;
        if (takesHits) m_hits.push_back({o.ref(), pr, clip.clipped, clip.clip});
    }

    // The walk changes transforms only, never the hierarchy, so the child list stays valid.
    for (SceneObject* ch : o.children()) walk(*ch, rect, world, clip, out);
}

SceneObject* UiSystem::hitTest(Vec2 p) const {
    for (auto it = m_hits.rbegin(); it != m_hits.rend(); ++it) {
        SceneObject* o = it->object.get();
        if (!o || o->isDestroyed() || !o->activeInHierarchy()) continue;
        if (!it->rect.contains(p)) continue;
        if (it->clipped && !it->clip.contains(p)) continue;
        return o;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Input

UiSystem::Pointer* UiSystem::pointer(int id) {
    for (auto& p : m_pointers)
        if (p.id == id) return &p;
    return nullptr;
}

void UiSystem::relayoutIfDirty() {
    if (m_dirty) layout();
}

void UiSystem::pointerDown(int id, Vec2 p) {
    // A second down without an up (a lost release) starts over.
    std::erase_if(m_pointers, [id](const Pointer& s) { return s.id == id; });
    if (m_sceneAge < kSceneStartGuardSeconds) return;  // its release finds no press either
    relayoutIfDirty();
    Pointer s;
    s.id = id;
    s.start = p;
    SceneObject* hit = hitTest(p);
    if (Button* b = inParents<Button>(hit); b && b->usable()) {
        s.button = Ref<Button>(b);
        s.over = true;
        if (b->held) {
            addUnique(m_heldTapped, b);
        } else if (b->actOnPress) {
            s.acted = true;
            clickedByPlayer(*b);
        }
    }
    if (ScrollView* v = inParents<ScrollView>(hit)) s.scroll = Ref<ScrollView>(v);
    if (Slider* sl = inParents<Slider>(hit); sl && sl->interactable) {
        s.slider = Ref<Slider>(sl);
        PixelRect r = screenRectOf(sl->object());
        if (r.w > 0.f) sl->setNormalizedValue((p.x - r.x) / r.w);
    }
    m_pointers.push_back(s);
}

void UiSystem::pointerMove(int id, Vec2 p) {
    Pointer* s = pointer(id);
    if (!s) return;  // hovering
    if (Slider* sl = s->slider.get(); sl && sl->isActiveAndEnabled()) {
        PixelRect r = screenRectOf(sl->object());
        if (r.w > 0.f) sl->setNormalizedValue((p.x - r.x) / r.w);
    }
    ScrollView* v = s->scroll.get();
    if (v && v->isActiveAndEnabled() && !s->dragging && !v->isDragging()) {
        Vec2 d = p - s->start;
        float along = std::hypot(v->horizontal ? d.x : 0.f, v->vertical ? d.y : 0.f);
        if (along > kDragThresholdPx) {
            s->dragging = true;
            s->cancelled = true;
            v->beginDrag(s->start);  // the content catches up with the finger at once
        }
    }
    if (s->dragging && v) v->dragTo(p);
    if (Button* b = s->button.get(); b && !s->cancelled) {
        relayoutIfDirty();
        s->over = inParents<Button>(hitTest(p)) == b;
    }
}

void UiSystem::pointerUp(int id, Vec2 p) {
    Pointer* s = pointer(id);
    if (!s) return;
    Pointer done = *s;
    std::erase_if(m_pointers, [id](const Pointer& q) { return q.id == id; });
    if (done.dragging) {
        if (ScrollView* v = done.scroll.get()) v->endDrag();
        return;
    }
    Button* b = done.button.get();
    if (!b || done.cancelled || done.acted || b->held) return;
    relayoutIfDirty();
    if (inParents<Button>(hitTest(p)) != b || !b->usable()) return;
    clickedByPlayer(*b);
}

void UiSystem::clickedByPlayer(Button& b) {
    Ref<Button> keep(&b);
    b.click();
    m_dirty = true;
    if (m_clickListener && keep) m_clickListener(b);
}

void UiSystem::beginFrame() {
    layout();
    Input& input = engine().input();
    m_heldTapped.clear();
    for (const PointerEvent& e : input.pointerEvents()) {
        switch (e.kind) {
            case PointerEvent::Kind::Down: pointerDown(e.pointer, e.position); break;
            case PointerEvent::Kind::Move: pointerMove(e.pointer, e.position); break;
            case PointerEvent::Kind::Up: pointerUp(e.pointer, e.position); break;
        }
    }

    // Shortcuts: a key that went down clicks; a held button acts while its key is held.
    relayoutIfDirty();
    std::vector<Ref<Button>> keyed = m_keyed;
    std::vector<Ref<Button>> holding;
    std::vector<Ref<Button>> pressedNow;
    for (auto& ref : keyed) {
        Button* b = ref.get();
        if (!b || !b->isActiveAndEnabled() || !b->usable()) continue;
        Key k = b->shortcut();
        if (b->held) {
            if (input.keyHeld(k) || input.keyDown(k)) addUnique(holding, b);
        } else if (input.keyDown(k)) {
            clickedByPlayer(*b);
        }
        if (input.keyHeld(k)) addUnique(pressedNow, b);
    }

    // Held buttons act once per frame while any pointer or key holds them, and once for a tap
    // that went down and up inside this frame.
    for (auto& s : m_pointers) {
        Button* b = s.button.get();
        if (!b || s.cancelled) continue;
        if (b->held) {
            addUnique(holding, b);
            addUnique(pressedNow, b);
        } else if (s.over) {
            addUnique(pressedNow, b);
        }
    }
    for (auto& ref : m_heldTapped)
        if (Button* b = ref.get()) addUnique(holding, b);
    for (auto& ref : holding) {
        Button* b = ref.get();
        if (!b || !b->isActiveAndEnabled() || !b->usable()) continue;
        b->click();
        m_dirty = true;
    }

    for (auto& ref : m_pressed)
        if (Button* b = ref.get()) b->setPressed(false);
    m_pressed.clear();
    for (auto& ref : pressedNow)
        if (Button* b = ref.get(); b && b->isActiveAndEnabled()) {
            b->setPressed(true);
            m_pressed.push_back(ref);
        }

    // Scroll views spring and glide on real time, so a paused game still scrolls.
    float dt = engine().time().unscaledDeltaTime;
    m_sceneAge += dt;
    for (ScrollView* v : activeScene().findAll<ScrollView>()) v->advance(dt);
}

bool UiSystem::pressButton(const std::string& objectName) {
    layout();
    SceneObject* o = activeScene().find(objectName);
    if (!o) return false;
    Button* b = o->getComponent<Button>();
    if (!b || !b->isActiveAndEnabled()) return false;
    PixelRect r = screenRectOf(*o);
    Vec2 centre(r.x + r.w * 0.5f, r.y + r.h * 0.5f);
    Input& input = engine().input();
    input.pushPointer({PointerEvent::Kind::Down, kScriptedPointer, centre});
    input.pushPointer({PointerEvent::Kind::Up, kScriptedPointer, centre});
    return true;
}

void UiSystem::applicationFocusLost() {
    m_pointers.clear();
    layout();
    std::vector<Ref<Button>> marked;
    for (Button* b : activeScene().findAll<Button>())
        if (b->clickOnFocusLoss) marked.emplace_back(b);
    for (auto& ref : marked) {
        Button* b = ref.get();
        if (!b || !b->isActiveAndEnabled() || !b->object().activeInHierarchy() || !b->usable()) continue;
        b->click();
        m_dirty = true;
    }
}

// Only a scene that replaces one with controls is guarded: the first scene has no tap to carry over.
void UiSystem::sceneStarted(Scene&) {
    if (m_replacedControls) m_sceneAge = 0.f;
    m_replacedControls = false;
    prepareHidden();
}

// While the scene loads, everything it can show is made ready: the fonts at the sizes its labels use
// (with their common glyphs), the text of every label, shown or hidden, and the corner masks of its
// panels. A panel shown later (the end of a level, the pause menu) then costs its frame no more than
// an ordinary one, unless its text changes.
void UiSystem::prepareHidden() {
    DrawList scratch;
    m_preparing = true;
    pass(&scratch);
    m_preparing = false;
    layout();  // the hit list of what is shown
}

void UiSystem::sceneUnloading(Scene& old) {
    m_replacedControls = !old.findAll<Button>().empty();
    m_pointers.clear();
    m_hits.clear();
    m_keyed.clear();
    m_contentClips.clear();
    m_pressed.clear();
    m_heldTapped.clear();
}

}  // namespace eng
