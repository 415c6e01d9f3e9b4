// Loading the renderer's OpenGL entry points through SDL (no loader library).
#include "engine/render/GlApi.h"

#include <SDL.h>

namespace eng::gl {

namespace {
Api g_api;
void* g_loadedFor = nullptr;  // the context g_api was loaded from
const char* g_missing = nullptr;
unsigned long long g_generation = 0;
}  // namespace

const Api* api(const char** missing) {
    SDL_GLContext current = SDL_GL_GetCurrentContext();
    if (!current) {
        if (missing) *missing = "no current OpenGL context";
        return nullptr;
    }
    if (current != g_loadedFor) {
        g_api = Api{};
        g_missing = nullptr;
// Pastes each name into a string, so Clear looks up "glClear"; only the first one not found is
// kept for the report.
#define ENG_GL_LOAD(type, name)                                                                  \
    g_api.name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));                     \
    if (!g_api.name && !g_missing) g_missing = "gl" #name;
        ENG_GL_FUNCTIONS(ENG_GL_LOAD)
#undef ENG_GL_LOAD
        g_loadedFor = current;
        ++g_generation;
    }
    // A failed load stays recorded for its context, so later calls report the same name without
    // loading again.
    if (g_missing) {
        if (missing) *missing = g_missing;
        return nullptr;
    }
    return &g_api;
}

unsigned long long contextGeneration() {
    // Calling api() first counts a context switch before the number is read; a missing entry point
    // also gives 0.
    if (!api()) return 0;
    return g_generation;
}

void forgetContext() {
    // g_generation is not reset, so a new context at the same address still gets a higher number.
    g_loadedFor = nullptr;
    g_api = Api{};
}

}  // namespace eng::gl
