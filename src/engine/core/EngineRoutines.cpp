// Resumable routines and timed calls of registered operations, both on the game clock (step 6).
#include "engine/core/Engine.h"

#include <algorithm>

#include <fmt/format.h>

namespace eng {

namespace {
// Bounds the catch-up of one timed call within one frame. Calls still owed after that stay due and
// go on in the next frame.
constexpr int kMaxRepeatsPerFrame = 100000;
}  // namespace

// ---------------------------------------------------------------------------------------------
// Routines

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    // The wait lives in the promise, where runRoutines reads it. It counts on the scaled clock, so
    // a time scale of 0 holds the routine.
    auto& p = h.promise();
    p.wait = Routine::promise_type::Wait::Seconds;
    p.resumeAtClock = engine().time().clock + static_cast<double>(seconds);
    // runRoutines passes over a routine suspended in the current frame, so even a wait of 0
    // seconds lasts until the next one.
    p.suspendedFrame = engine().time().frame;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::promise_type::Wait::Frame;
    p.suspendedFrame = engine().time().frame;
}

void Engine::startRoutine(Component& owner, std::string name, Routine r) {
    Routine::Handle h = r.release();
    if (!h) return;
    // Entered before the first resume, so a stop made from inside the routine's own body finds it.
    // That body may also start routines and grow the list, hence the index instead of a reference.
    m_routines.push_back({owner.ref(), std::move(name), h, false});
    size_t index = m_routines.size() - 1;
    // Runs up to its first wait inside this call.
    h.resume();
    if (h.promise().error) {
        auto err = h.promise().error;
        // Cleared so that neither the sweep in runRoutines nor the engine's destructor destroys
        // the handle again. The empty entry stays until that sweep, as erasing it here would shift
        // the indices of a loop in progress.
        m_routines[index].handle = nullptr;
        h.destroy();
        std::rethrow_exception(err);
    }
    if (h.done()) {
        m_routines[index].handle = nullptr;
        h.destroy();
    }
}

// Only flags the entry, so a routine can stop itself while it is running; runRoutines destroys the
// handle later.
void Engine::stopRoutine(Component& owner, std::string_view name) {
    for (auto& e : m_routines)
        if (e.owner.get() == &owner && e.name == name) e.stopped = true;
}

void Engine::stopAllRoutines(Component& owner) {
    for (auto& e : m_routines)
        if (e.owner.get() == &owner) e.stopped = true;
}

void Engine::runRoutines() {
    // Routines started during the loop lie past n and have already run to their first wait.
    size_t n = m_routines.size();
    for (size_t i = 0; i < n; ++i) {
        Routine::Handle h = m_routines[i].handle;
        if (!h || m_routines[i].stopped) continue;
        Component* owner = m_routines[i].owner.get();
        if (!owner || owner->isDestroyed() || owner->object().isDestroyed()) {
            m_routines[i].stopped = true;
            continue;
        }
        auto& p = h.promise();
        if (p.suspendedFrame >= m_time.frame) continue;
        if (p.wait == Routine::promise_type::Wait::Seconds && m_time.clock < p.resumeAtClock) continue;
        h.resume();  // may start routines: m_routines may grow, so only index it from here on
        if (h.promise().error) {
            // The routine ends; the rest of the frame goes on (or, with strict errors, stops here).
            auto err = h.promise().error;
            // Flagged before reporting, because with strict errors reportError throws and the
            // sweep below is not reached in this frame.
            m_routines[i].stopped = true;
            reportError(*owner, m_routines[i].name.empty() ? std::string("routine") : "routine " + m_routines[i].name, err);
        }
        if (h.done()) m_routines[i].stopped = true;
    }
    // Drop what ended or was stopped.
    std::erase_if(m_routines, [](RoutineEntry& e) {
        if (!e.stopped && e.handle && e.owner) return false;
        if (e.handle) e.handle.destroy();
        return true;
    });
}

// ---------------------------------------------------------------------------------------------
// Timed calls

void Engine::schedule(Component& owner, std::string_view op, float delay, float period, bool repeating) {
    TimedCall call;
    call.owner = owner.ref();
    call.op = std::string(op);
    call.due = m_time.clock + static_cast<double>(delay);
    call.period = period;
    call.repeating = repeating;
    // An unknown name is logged but still queued; runTimedCalls drops it when it comes due.
    if (!owner.type().findOp(op)) m_log.error(fmt::format("no operation \"{}\" on {} to call", op, owner.type().name));
    m_calls.push_back(std::move(call));
}

bool Engine::isScheduled(const Component& owner, std::string_view op) const {
    // An empty op matches any call waiting on this owner.
    for (auto& c : m_calls)
        if (!c.cancelled && c.owner.get() == &owner && (op.empty() || c.op == op)) return true;
    return false;
}

void Engine::cancel(const Component& owner, std::string_view op, bool all) {
    for (auto& c : m_calls)
        if (c.owner.get() == &owner && (all || c.op == op)) c.cancelled = true;
}

void Engine::runTimedCalls() {
    size_t n = m_calls.size();
    for (size_t i = 0; i < n; ++i) {
        int repeats = 0;
        // A repeating call catches up on missed periods: due at 1.0 with period 0.25 and the clock
        // at 1.5, it runs three times and is next due at 1.75.
        while (repeats++ < kMaxRepeatsPerFrame) {
            TimedCall& call = m_calls[i];
            Component* owner = call.owner.get();
            if (call.cancelled || !owner || owner->isDestroyed() || owner->object().isDestroyed()) {
                call.cancelled = true;
                break;
            }
            if (m_time.clock < call.due) break;
            // A period of zero or less would never move the due time forward, so such a call runs
            // once a frame instead.
            bool perFrame = call.repeating && call.period <= 0.f;
            if (perFrame && call.lastFrame == m_time.frame) break;
            const OpInfo* op = owner->type().findOp(call.op);
            if (!op) {
                call.cancelled = true;
                break;
            }
            // Settled before the operation runs, so one that throws under strict errors is not
            // repeated for the same due time.
            if (!call.repeating) call.cancelled = true;
            else if (perFrame) call.lastFrame = m_time.frame;
            else call.due += static_cast<double>(call.period);
            // Both may schedule or cancel, so m_calls may grow: `call` is not used after this.
            ensureFirstFrame(*owner);
            // The first frame may have destroyed the owner, so it is checked again.
            if (!owner->isDestroyed()) guarded(*owner, op->name, [&] { op->call(*owner, {}); });
            if (perFrame || !m_calls[i].repeating) break;
        }
    }
    std::erase_if(m_calls, [](const TimedCall& c) { return c.cancelled; });
}

}  // namespace eng
