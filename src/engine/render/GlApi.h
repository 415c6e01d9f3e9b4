// Private to engine/render: the OpenGL / OpenGL ES 3.0 entry points the renderer uses, loaded through
// SDL from whichever context is current. Only the functions both flavours share are listed.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>  // the same PFNGL...PROC types, for WebGL 2
#else
#include <GL/glcorearb.h>
#endif

namespace eng::gl {

#define ENG_GL_FUNCTIONS(X)                                              \
    X(PFNGLGETSTRINGPROC, GetString)                                     \
    X(PFNGLGETERRORPROC, GetError)                                       \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                 \
    X(PFNGLVIEWPORTPROC, Viewport)                                       \
    X(PFNGLSCISSORPROC, Scissor)                                         \
    X(PFNGLCLEARPROC, Clear)                                             \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                   \
    X(PFNGLENABLEPROC, Enable)                                           \
    X(PFNGLDISABLEPROC, Disable)                                         \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                                     \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                     \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                     \
    X(PFNGLCULLFACEPROC, CullFace)                                       \
    X(PFNGLFRONTFACEPROC, FrontFace)                                     \
    X(PFNGLFINISHPROC, Finish)                                           \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                   \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                 \
    X(PFNGLCREATESHADERPROC, CreateShader)                               \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                               \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                             \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                 \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                       \
    X(PFNGLDELETESHADERPROC, DeleteShader)                               \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                             \
    X(PFNGLATTACHSHADERPROC, AttachShader)                               \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                 \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                               \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                     \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                             \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                   \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                   \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                     \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                     \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                     \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                     \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                     \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                       \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                         \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                         \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                   \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                   \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                   \
    X(PFNGLBUFFERDATAPROC, BufferData)                                   \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                             \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                             \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)         \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                 \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)                 \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                               \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)             \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                   \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                 \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                 \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                             \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                   \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                             \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                             \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)

struct Api {
#define ENG_GL_DECLARE(type, name) type name = nullptr;
    ENG_GL_FUNCTIONS(ENG_GL_DECLARE)
#undef ENG_GL_DECLARE
};

// The table of the current context, (re)loaded when the current context changed since the last call.
// Null when no context is current or an entry point is missing (the missing name is in `missing`).
const Api* api(const char** missing = nullptr);
// Rises each time the table is loaded for another context; 0 while no context is current. A
// renderer remembers it to know whether the context it made its objects in is still the current one.
unsigned long long contextGeneration();
// A context is going away: the next api() call loads afresh (a new context may reuse its address).
void forgetContext();

}  // namespace eng::gl
