// Resumable routines as C++20 coroutines: `co_await waitSeconds(3)` waits in scaled game time,
// `co_await nextFrame()` until the next frame's routine pass.
#pragma once

#include "engine/core/Coroutine.h"
#include <exception>
#include <utility>

namespace eng {

// Owns a coroutine through its handle and destroys the coroutine's frame, unless release() has
// handed it over. Calling a function that returns a Routine runs none of its body: it starts
// suspended and waits for someone to resume the handle. The two awaitables below never report
// ready, so each co_await on them suspends and passes the handle to await_suspend, through which
// the promise's wait fields can be reached.
class Routine {
public:
    struct promise_type {
        enum class Wait { None, Seconds, Frame };
        Wait wait = Wait::None;
        double resumeAtClock = 0;  // game clock for Seconds
        uint64_t suspendedFrame = 0;
        std::exception_ptr error;

        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Suspending at the end keeps the frame, and `error` in it, readable after the body has
        // finished; destroying it is left to the handle's owner.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (m_handle) m_handle.destroy();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (m_handle) m_handle.destroy();
    }

    // The caller takes over destroying the frame; this Routine is left empty and its destructor
    // does nothing.
    Handle release() { return std::exchange(m_handle, {}); }

private:
    Handle m_handle;
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

inline WaitSeconds waitSeconds(float s) { return WaitSeconds{s}; }
inline NextFrame nextFrame() { return NextFrame{}; }

}  // namespace eng
