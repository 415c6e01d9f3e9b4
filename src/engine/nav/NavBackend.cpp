// Which navigation backend a new navigation service gets.
#include "engine/nav/NavBackend.h"

#include <cstdlib>

#include "engine/nav/PortableBackend.h"
#ifdef GAME_NAV_DETOUR
#include "engine/nav/DetourBackend.h"
#endif

namespace eng {

namespace {
// Shared by the whole process. It is read each time navBackendKind() runs, so a new value reaches
// only the services constructed afterwards, and nullopt hands the choice back to the environment.
std::optional<NavBackendKind> g_chosen;
}  // namespace

bool detourCompiledIn() {
#ifdef GAME_NAV_DETOUR
    return true;
#else
    return false;
#endif
}

std::unique_ptr<NavBackend> makeNavBackend(NavBackendKind kind) {
#ifdef GAME_NAV_DETOUR
    if (kind == NavBackendKind::Detour) return std::make_unique<DetourBackend>();
#else
    (void)kind;
#endif
    // Any kind not taken above ends here, so callers get a backend for either kind.
    return std::make_unique<PortableBackend>();
}

std::optional<NavBackendKind> parseNavBackendKind(std::string_view text) {
    if (text == "detour") return NavBackendKind::Detour;
    if (text == "portable") return NavBackendKind::Portable;
    return std::nullopt;
}

NavBackendKind navBackendKind() {
    if (g_chosen) return *g_chosen;
    // getenv gives null when the variable is unset. Text that does not match exactly, such as
    // "Detour" with a capital, falls through to the build's default.
    if (const char* env = std::getenv("GAME_NAV"))
        if (auto kind = parseNavBackendKind(env)) return *kind;
    return detourCompiledIn() ? NavBackendKind::Detour : NavBackendKind::Portable;
}

void setNavBackendKind(std::optional<NavBackendKind> kind) { g_chosen = kind; }

}  // namespace eng
