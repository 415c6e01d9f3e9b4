// Shader compilation with the driver's message kept for the log.
#include "engine/render/GlProgram.h"

#include <vector>

#include "engine/render/GlShaders.h"

namespace eng::gl {

namespace {
// Turns a vertex and a fragment shader body into a linked program, or gives 0 and the driver's
// log. buildProgram compiles the vertex stage first and stops at the first failure, deleting the
// objects it has made by then. The error text starts with the stage that failed, and a null error
// pointer is accepted.
GLuint compile(const Api& gl, GLenum kind, const std::string& source, std::string* error) {
    GLuint s = gl.CreateShader(kind);
    const char* text = source.c_str();
    gl.ShaderSource(s, 1, &text, nullptr);
    gl.CompileShader(s);
    GLint ok = 0;
    gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    GLint len = 0;
    gl.GetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // At least one zeroed char, so log.data() is a valid empty string even when the driver reports
    // no log.
    std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
    gl.GetShaderInfoLog(s, static_cast<GLsizei>(log.size()), nullptr, log.data());
    if (error) *error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
    gl.DeleteShader(s);
    return 0;
}
}  // namespace

GLuint buildProgram(const Api& gl, GlProfile profile, const char* vertexBody, const char* fragmentBody, std::string* error) {
    GLuint vs = compile(gl, GL_VERTEX_SHADER, shaderSource(profile, Stage::Vertex, vertexBody), error);
    if (!vs) return 0;
    GLuint fs = compile(gl, GL_FRAGMENT_SHADER, shaderSource(profile, Stage::Fragment, fragmentBody), error);
    if (!fs) {
        gl.DeleteShader(vs);
        return 0;
    }
    GLuint p = gl.CreateProgram();
    gl.AttachShader(p, vs);
    gl.AttachShader(p, fs);
    gl.LinkProgram(p);
    // Attached shaders are only marked for deletion and go when the program does, so a failed link
    // needs just DeleteProgram.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok) return p;
    GLint len = 0;
    gl.GetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
    gl.GetProgramInfoLog(p, static_cast<GLsizei>(log.size()), nullptr, log.data());
    if (error) *error = std::string("link: ") + log.data();
    gl.DeleteProgram(p);
    return 0;
}

}  // namespace eng::gl
