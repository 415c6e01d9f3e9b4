// Component base: enabling, routines and timed calls route to the engine.
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace eng {

// Keeps a component's lifecycle flags in step with its callbacks and with the anchor its handles
// share, and hands routines and timed calls to the engine with itself as owner. Destruction clears
// the anchor's pointer before letting go of the block, so a handle that still holds it finds
// nothing.
Component::~Component() {
    releaseAnchor();
    detail::AnchorBlock::drop(m_anchor);
}

const std::shared_ptr<detail::Anchor>& Component::anchor() const {
    if (!m_anchor) {
        m_anchor = detail::AnchorBlock::make();
        // A late anchor starts from the remembered flags, so a handle first made after marking or
        // release reads the same state as an earlier one.
        m_anchor->anchor.component = m_anchorReleased ? nullptr : const_cast<Component*>(this);
        m_anchor->anchor.marked = m_anchorMarked;
    }
    return m_anchor->self;
}

void Component::markAnchor() {
    m_anchorMarked = true;
    if (m_anchor) m_anchor->anchor.marked = true;
}

void Component::releaseAnchor() {
    m_anchorReleased = true;
    if (m_anchor) m_anchor->anchor.component = nullptr;
}

void Component::setEnabled(bool on) {
    if (m_enabled == on) return;
    m_enabled = on;
    // Refreshed ahead of the early return, so the cached flag follows even when no callback is
    // due.
    refreshRunnable();
    if (!m_inScene || !m_created || m_destroyed || !m_object->activeInHierarchy()) return;
    if (on && !m_enabledCalled) {
        // Set before the call: if onEnable disables the component again, the nested call sees it
        // and runs onDisable.
        m_enabledCalled = true;
        engine().guarded(*this, "onEnable", [this] { onEnable(); });
    } else if (!on && m_enabledCalled) {
        m_enabledCalled = false;
        engine().guarded(*this, "onDisable", [this] { onDisable(); });
    }
}

void Component::onFrame() { m_noFrame = true; }
void Component::onPhysicsStep() { m_noPhysicsStep = true; }
void Component::onTriggerStay(const Contact&) { m_deafToStay = true; }

bool Component::isActiveAndEnabled() const {
    return m_enabled && !m_destroyed && m_object && m_object->activeInHierarchy() && !m_object->isDestroyed();
}

// The result is cached, so this must run again after a change to any of its inputs, including the
// owner's active state.
void Component::refreshRunnable() {
    m_runnable = m_started && m_inScene && isActiveAndEnabled();
}

void Component::startRoutine(std::string name, Routine routine) {
    engine().startRoutine(*this, std::move(name), std::move(routine));
}
void Component::stopRoutine(std::string_view name) { engine().stopRoutine(*this, name); }
void Component::stopAllRoutines() { engine().stopAllRoutines(*this); }

// Uses the same scheduling call as a repeating one, with a zero period and the last argument
// false.
void Component::callAfter(std::string_view op, float delaySeconds) { engine().schedule(*this, op, delaySeconds, 0.f, false); }
void Component::callRepeating(std::string_view op, float firstDelaySeconds, float periodSeconds) {
    engine().schedule(*this, op, firstDelaySeconds, periodSeconds, true);
}
bool Component::isCallScheduled(std::string_view op) const { return engine().isScheduled(*this, op); }
bool Component::isAnyCallScheduled() const { return engine().isScheduled(*this, {}); }
void Component::cancelCalls(std::string_view op) { engine().cancel(*this, op, false); }
void Component::cancelAllCalls() { engine().cancel(*this, {}, true); }

void throwDeadHandle(const char* what) { throw DeadHandleError(what); }

}  // namespace eng
