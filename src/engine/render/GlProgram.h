// Private to engine/render: compiling and linking one of the renderer's shader programs.
#pragma once

#include <string>

#include "engine/render/GlApi.h"
#include "engine/render/GlProfile.h"

namespace eng::gl {

// 0 on failure, with the compiler's message in *error.
GLuint buildProgram(const Api& gl, GlProfile profile, const char* vertexBody, const char* fragmentBody, std::string* error);

}  // namespace eng::gl
