// Run-time state of a UI component that a template copy must not take over (caches, texture ids,
// drag state): copying gives a fresh value, so components keep their defaulted copy constructors.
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
