// What the page and its browser test may ask the running game (web build only): the scene shown and
// where a named control is, so a test taps the real button wherever the layout puts it.
#include <emscripten.h>

#include <string>

#include "engine/app/Runner.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

extern "C" {

// The active scene's name; empty before the first scene loads.
EMSCRIPTEN_KEEPALIVE const char* orb_scene_name() {
    static std::string name;
    name = eng::activeScene().name();
    return name.c_str();
}

// Writes the centre of the named control, in drawable pixels, to xy[0..1]; 0 when there is none.
EMSCRIPTEN_KEEPALIVE int orb_control_centre(const char* name, float* xy) {
    eng::Vec2 centre{};
    if (!name || !eng::locateControl(name, centre)) return 0;
    xy[0] = centre.x;
    xy[1] = centre.y;
    return 1;
}

}  // extern "C"
