// Run-time state of a component that a template copy must not take over: caches, texture ids, audio
// channels, drag and press state, puffs made at run time. A copy starts from T's own defaults (its
// default member initialisers), so a component keeps its defaulted copy constructor and lists no field
// twice. Group such state in one private struct: `RuntimeState<State> m_state;`, `m_state->channel`.
#pragma once

namespace eng {

template <class T>
class RuntimeState {
public:
    RuntimeState() = default;
    RuntimeState(const RuntimeState&) : m_value{} {}
    RuntimeState& operator=(const RuntimeState&) = delete;

    T& operator*() { return m_value; }
    const T& operator*() const { return m_value; }
    T* operator->() { return &m_value; }
    const T* operator->() const { return &m_value; }

private:
    T m_value{};
};

}  // namespace eng
