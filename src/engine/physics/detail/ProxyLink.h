// A component's link to its record inside the physics backend. Copies start unlinked, so a copied
// template never shares (or frees) the original's library state.
#pragma once

namespace eng::detail {

template <class T>
struct ProxyLink {
    T* proxy = nullptr;  // owned by the backend; cleared by it when the record goes

    ProxyLink() = default;
    ProxyLink(const ProxyLink&) {}
    ProxyLink& operator=(const ProxyLink&) { return *this; }
    explicit operator bool() const { return proxy != nullptr; }
};

}  // namespace eng::detail
