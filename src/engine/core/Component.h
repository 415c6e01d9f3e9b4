// The base of every behaviour: the engine calls the moments it overrides, in the documented frame order.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Contact.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace eng {

class SceneObject;
class Scene;
struct TypeInfo;

class Component {
public:
    Component() = default;
    // A copy (templates) takes the values, never the identity: owner, anchor and lifecycle stay fresh.
    Component(const Component& other) : m_enabled(other.m_enabled) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    // --- moments (see the frame order in docs/engine.md) ---
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onFirstFrame() {}
    // The defaults do nothing and note that this component's class does not use the moment, so
    // the frame walks pass it by from then on (an override must not call them).
    virtual void onFrame();
    virtual void onPhysicsStep();
    virtual void onDestroy() {}
    virtual void onTriggerEnter(const Contact&) {}
    // Called for every step a trigger pair keeps touching. The default does nothing and notes that
    // this component does not listen, so later stays pass it by (hearsTriggerStay).
    virtual void onTriggerStay(const Contact&);
    virtual void onTriggerLeave(const Contact&) {}
    virtual void onCollisionEnter(const Contact&) {}
    virtual void onTrigger2DEnter(const Contact2D&) {}
    virtual void onTrigger2DStay(const Contact2D&) {}

    SceneObject& object() const { return *m_object; }
    const TypeInfo& type() const { return *m_type; }
    bool enabled() const { return m_enabled; }
    void setEnabled(bool on);
    // Enabled, its object active in the hierarchy, and not marked for destruction.
    bool isActiveAndEnabled() const;
    // False once the default onTriggerStay has run: its class does not handle stays.
    bool hearsTriggerStay() const { return !m_deafToStay; }
    bool isDestroyed() const { return m_destroyed; }
    bool hadFirstFrame() const { return m_started; }
    uint64_t serial() const { return m_serial; }  // creation order in its scene

    template <class T> T* getComponent() const;
    Ref<Component> ref() const { return Ref<Component>::fromAnchor(anchor()); }
    // Whether a handle to it was ever made (its anchor exists): copies map only such parts.
    bool hasAnchor() const { return m_anchor != nullptr; }

    // --- resumable routines: owned by this component, end with it ---
    // Runs the routine up to its first wait inside this call.
    void startRoutine(std::string name, Routine routine);
    void startRoutine(Routine routine) { startRoutine({}, std::move(routine)); }
    void stopRoutine(std::string_view name);
    void stopAllRoutines();

    // --- timed calls of this component's registered operations, in scaled seconds ---
    void callAfter(std::string_view op, float delaySeconds);
    void callRepeating(std::string_view op, float firstDelaySeconds, float periodSeconds);
    bool isCallScheduled(std::string_view op) const;
    bool isAnyCallScheduled() const;
    void cancelCalls(std::string_view op);
    void cancelAllCalls();

private:
    friend class SceneObject;
    friend class Scene;
    friend class Engine;
    friend class Template;

    void refreshRunnable();
    // The anchor its handles share, made by the first handle: most components never get one.
    const std::shared_ptr<detail::Anchor>& anchor() const;
    void markAnchor();     // marked for destruction: its handles read none from now on
    void releaseAnchor();  // its memory goes: its handles reach nothing

    SceneObject* m_object = nullptr;
    const TypeInfo* m_type = nullptr;
    mutable detail::AnchorBlock* m_anchor = nullptr;  // none until a handle is made
    // One bit each: every component of a level carries them.
    bool m_enabled : 1 = true;
    bool m_created : 1 = false;     // onCreate ran
    bool m_started : 1 = false;     // onFirstFrame ran
    bool m_destroyed : 1 = false;   // marked; gets no more moments
    bool m_enabledCalled : 1 = false;  // onEnable was the last of onEnable/onDisable
    bool m_runnable : 1 = false;    // cached: started, enabled, active in hierarchy, not destroyed
    bool m_inScene : 1 = false;     // belongs to a scene (not to a template)
    bool m_pending : 1 = false;     // listed in its scene's first-frame queue
    bool m_deafToStay : 1 = false;  // its class keeps the default onTriggerStay
    bool m_noFrame : 1 = false;       // its class keeps the default onFrame
    bool m_noPhysicsStep : 1 = false; // its class keeps the default onPhysicsStep
    bool m_anchorMarked : 1 = false;    // what an anchor made from now on starts with
    bool m_anchorReleased : 1 = false;
    uint32_t m_slot = 0;        // in its scene's component list
    uint64_t m_serial = 0;      // creation order
};

// A listener that calls `fn` on `self` while `self` is present and does nothing once it is gone or
// marked for destruction: for events whose source may outlive the subscriber.
//   player->OnHitSpike += bindMethod(*this, &GameSceneManager::OnGameOver);
template <class T>
std::function<void()> bindMethod(T& self, void (T::*fn)()) {
    Ref<Component> handle = self.ref();
    return [handle, fn] {
        if (Component* c = handle.get()) (static_cast<T*>(c)->*fn)();
    };
}

}  // namespace eng
