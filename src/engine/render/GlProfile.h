// Which OpenGL flavour the window asks for: desktop 3.3 core, or ES 3.0 as phones have.
#pragma once

namespace eng {

enum class GlProfile { Core33, Es30 };

inline const char* glProfileName(GlProfile p) { return p == GlProfile::Core33 ? "OpenGL 3.3 core" : "OpenGL ES 3.0"; }

}  // namespace eng
