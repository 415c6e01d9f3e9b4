// Multicast parameterless events: listeners called in subscription order.
#pragma once

#include <functional>
#include <vector>

namespace eng {

class Event {
public:
    using Listener = std::function<void()>;

    Event() = default;
    // Listeners are run-time state: a copy (a template's component copied into the scene) starts with none.
    Event(const Event&) {}
    Event& operator=(const Event&) = delete;

    void subscribe(Listener l) { m_listeners.push_back(std::move(l)); }
    Event& operator+=(Listener l) {
        subscribe(std::move(l));
        return *this;
    }
    // Raising with no listener does nothing. Listeners added while raising wait for the next raise.
    void raise() const {
        auto snapshot = m_listeners;
        for (auto& l : snapshot) l();
    }
    void operator()() const { raise(); }
    size_t listenerCount() const { return m_listeners.size(); }
    void clear() { m_listeners.clear(); }

private:
    std::vector<Listener> m_listeners;
};

}  // namespace eng
