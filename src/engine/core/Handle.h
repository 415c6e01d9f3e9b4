// Handles: references to scene objects and components that know when their target is gone.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace eng {

class SceneObject;
class Component;

namespace detail {
// One per live object or component. The engine sets `marked` when the target is marked for
// destruction and clears the pointer when its memory goes; every handle sharing it reads "not
// present" from the mark on.
struct Anchor {
    SceneObject* object = nullptr;
    Component* component = nullptr;
    bool marked = false;
};

// An anchor with the reference its target keeps to it, in one block, so the target holds one
// word: `self` shares the block's ownership like any handle's. The target makes it with its first
// handle and lets go of it (drop) when its memory goes; the block lives on while handles do.
struct AnchorBlock {
    Anchor anchor;
    std::shared_ptr<Anchor> self;

    static AnchorBlock* make() {
        auto block = std::make_shared<AnchorBlock>();
        block->self = std::shared_ptr<Anchor>(block, &block->anchor);
        return block.get();
    }
    static void drop(AnchorBlock*& block) {
        if (!block) return;
        std::shared_ptr<Anchor> last = std::move(block->self);
        block = nullptr;
    }
};
}  // namespace detail

// Touching a handle whose target is gone is a programmer's mistake, reported, never undefined.
class DeadHandleError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

[[noreturn]] void throwDeadHandle(const char* what);

template <class T>
class Ref {
    static constexpr bool kIsObject = std::is_same_v<std::remove_const_t<T>, SceneObject>;

public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // From a live target (the target hands out its anchor).
    Ref(T* target);
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : m_anchor(other.anchorShared()) {}

    // "Present": set, and the target has not been marked for destruction (destroy(), its scene
    // unloading). From the mark on the handle reads as none, in the same frame.
    bool present() const { return get() != nullptr; }
    explicit operator bool() const { return present(); }

    // The target while it is present, else null.
    T* get() const { return m_anchor && !m_anchor->marked ? target() : nullptr; }
    // The target while its memory is there, marked or not (until step 7 of the frame, or the swap):
    // the engine's teardown, and onDisable/onDestroy of a tree reaching its own parts.
    T* target() const {
        if (!m_anchor) return nullptr;
        if constexpr (kIsObject) {
            return m_anchor->object;
        } else {
            return m_anchor->component ? static_cast<T*>(m_anchor->component) : nullptr;
        }
    }
    // Reaches the target until its memory goes (see target()); then throws DeadHandleError.
    T* operator->() const {
        T* p = target();
        if (!p) throwDeadHandle(m_anchor ? "handle to a destroyed target" : "empty handle");
        return p;
    }
    T& operator*() const { return *operator->(); }

    // A destroyed target compares equal to none.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a.present(); }

    // Checked downcast: none when the target is not a U.
    template <class U>
    Ref<U> as() const {
        U* p = dynamic_cast<U*>(get());
        return p ? Ref<U>(p) : Ref<U>();
    }

    void reset() { m_anchor.reset(); }
    const std::shared_ptr<detail::Anchor>& anchorShared() const { return m_anchor; }
    static Ref fromAnchor(std::shared_ptr<detail::Anchor> a) {
        Ref r;
        r.m_anchor = std::move(a);
        return r;
    }

private:
    std::shared_ptr<detail::Anchor> m_anchor;
};

}  // namespace eng
