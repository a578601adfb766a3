/*
 * Carries the renderer's drawing requests to OpenGL through a replaceable device. Current() gives
 * the installed device or, failing that, the one real OpenGlDevice. The real device needs a
 * current GL context, and GLEW must have started before shaders, framebuffers or multi-draw can
 * work, because their function pointers are null until then. Framebuffer calls choose between the
 * core and EXT entry points by the same test, so a name is created, bound and deleted through one
 * family. Texture set-up leaves texture 0 bound, so callers must bind again before drawing.
 */
#include "engine/world/render/GlDevice.h"

#include <GL/glew.h>
#include <SDL/SDL.h>

namespace Tamrik
{

namespace
{

// Built on first use, so it is ready even if another file's static initialiser asks for it.
OpenGlDevice& RealDevice()
{
    static OpenGlDevice device;
    return device;
}

// Null means the real device. Not owned: whoever installs a device must keep it alive until it is
// replaced.
GlDevice* g_installed = nullptr;

// GLEW exposes these entry points as pointers that stay null when the driver lacks them. All four
// are required, since creating, attaching, binding and deleting each need one.
bool HasCoreFramebuffers()
{
    return glGenFramebuffers != nullptr && glBindFramebuffer != nullptr &&
           glFramebufferTexture2D != nullptr && glDeleteFramebuffers != nullptr;
}

bool HasExtFramebuffers()
{
    return glGenFramebuffersEXT != nullptr && glBindFramebufferEXT != nullptr &&
           glFramebufferTexture2DEXT != nullptr && glDeleteFramebuffersEXT != nullptr;
}

} // namespace

GlDevice::~GlDevice() = default;

GlDevice& GlDevice::Current()
{
    if (g_installed != nullptr)
    {
        return *g_installed;
    }
    return RealDevice();
}

GlDevice* GlDevice::Install(GlDevice* device)
{
    // The answer is never null, so a caller can pass it back to Install to restore what was there
    // before, the real device included.
    GlDevice* previous = g_installed != nullptr ? g_installed : &RealDevice();
    g_installed = device;
    return previous;
}

void OpenGlDevice::SetupFixedFunction()
{
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // Ordinary alpha mixing: a source alpha of 0.25 gives a quarter of the new colour and three
    // quarters of the old.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_LIGHTING);
    // The array draws below set pointers but do not enable the arrays, so they rely on these three
    // staying on.
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
}

bool OpenGlDevice::InitExtensions()
{
    // A failed start leaves the flag false, so a later call tries again; after a success GLEW is
    // not started twice.
    if (!glewReady_)
    {
        glewReady_ = glewInit() == GLEW_OK;
    }
    return glewReady_ && (HasCoreFramebuffers() || HasExtFramebuffers());
}

void OpenGlDevice::SetProjection(float left, float right, float bottom, float top)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(left, right, bottom, top, -1.0, 1.0);
    // Leaves the modelview matrix selected and at identity, so vertices are given directly in the
    // projection's units.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void OpenGlDevice::SetViewport(int x, int y, int width, int height)
{
    glViewport(x, y, width, height);
}

void OpenGlDevice::Clear(float r, float g, float b, float a)
{
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void OpenGlDevice::BindTexture(unsigned texture)
{
    glBindTexture(GL_TEXTURE_2D, texture);
}

void OpenGlDevice::UseProgram(unsigned program)
{
    // The pointer is null without shader support or before GLEW has started; the call then does
    // nothing and fixed-function drawing goes on.
    if (glUseProgram != nullptr)
    {
        glUseProgram(program);
    }
}

void OpenGlDevice::Begin(Primitive primitive)
{
    switch (primitive)
    {
    case Primitive::Points:
        glBegin(GL_POINTS);
        break;
    case Primitive::LineLoop:
        glBegin(GL_LINE_LOOP);
        break;
    case Primitive::Quads:
        glBegin(GL_QUADS);
        break;
    }
}

void OpenGlDevice::End()
{
    glEnd();
}

void OpenGlDevice::Color(float r, float g, float b, float a)
{
    glColor4f(r, g, b, a);
}

void OpenGlDevice::TexCoord(float u, float v)
{
    glTexCoord2f(u, v);
}

void OpenGlDevice::Vertex(float x, float y)
{
    glVertex2f(x, y);
}

void OpenGlDevice::DrawQuadArrays(const float* positions, const float* texCoords, const float* colors,
                                  int first, int vertexCount)
{
    if (vertexCount <= 0)
    {
        return;
    }
    // Stride 0 means tightly packed. GL reads the caller's memory during the draw, so the arrays
    // need to last only until this returns. first counts vertices, not floats: first 4 skips 8
    // position floats and 16 colour floats.
    glVertexPointer(2, GL_FLOAT, 0, positions);
    glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
    glColorPointer(4, GL_FLOAT, 0, colors);
    glDrawArrays(GL_QUADS, first, vertexCount);
}

void OpenGlDevice::DrawQuadArrayRanges(const float* positions, const float* texCoords, const float* colors,
                                       const int* firsts, const int* counts, int rangeCount)
{
    if (rangeCount <= 0)
    {
        return;
    }
    glVertexPointer(2, GL_FLOAT, 0, positions);
    glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
    glColorPointer(4, GL_FLOAT, 0, colors);
    // Multi-draw may be missing; the loop below draws the same ranges in the same order, one call
    // each.
    if (glMultiDrawArrays != nullptr)
    {
        glMultiDrawArrays(GL_QUADS, firsts, counts, rangeCount);
        return;
    }
    for (int i = 0; i < rangeCount; ++i)
    {
        glDrawArrays(GL_QUADS, firsts[i], counts[i]);
    }
}

unsigned OpenGlDevice::UploadTexture(const unsigned char* pixels, int width, int height, int channels,
                                     unsigned reuse)
{
    // The channel check also guards the table below, which is indexed by channels - 1: 3 channels
    // pick GL_RGB.
    if (pixels == nullptr || width <= 0 || height <= 0 || channels < 1 || channels > 4)
    {
        return 0;
    }
    static const GLenum formats[] = {GL_LUMINANCE, GL_LUMINANCE_ALPHA, GL_RGB, GL_RGBA};
    // A reused name gets new storage from glTexImage2D, so the size or format may change while
    // holders of the name keep a valid one.
    GLuint name = reuse;
    if (name == 0)
    {
        glGenTextures(1, &name);
        if (name == 0)
        {
            return 0;
        }
    }
    glBindTexture(GL_TEXTURE_2D, name);
    // Our rows are packed; GL's default assumes each starts on 4 bytes, which only RGBA
    // rows always do.
    GLint alignment = 4;
    // An RGB row 5 pixels wide takes 15 bytes, but an alignment of 4 would step 16 and skew the
    // picture. The old setting is saved because it is global GL state and is put back after the
    // upload.
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLenum format = formats[channels - 1];
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format, GL_UNSIGNED_BYTE,
                 pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glBindTexture(GL_TEXTURE_2D, 0);
    return name;
}

// Needed after UploadTexture: GL's default minifying filter expects mipmaps, and without them the
// texture counts as incomplete and does not sample properly.
void OpenGlDevice::SetTextureSampling(unsigned texture)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void OpenGlDevice::DeleteTexture(unsigned texture)
{
    if (texture != 0)
    {
        GLuint name = texture;
        glDeleteTextures(1, &name);
    }
}

unsigned OpenGlDevice::CreateRenderTexture(int width, int height)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Null data reserves storage with undefined contents, so it must be cleared or drawn into
    // before it is sampled.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glBindTexture(GL_TEXTURE_2D, 0);
    return name;
}

unsigned OpenGlDevice::CreateFramebuffer(unsigned colorTexture)
{
    // Stays 0 when neither framebuffer family is present. Name 0 is the window's own framebuffer,
    // so callers must tell that answer from a real target.
    GLuint name = 0;
    if (HasCoreFramebuffers())
    {
        glGenFramebuffers(1, &name);
        glBindFramebuffer(GL_FRAMEBUFFER, name);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0);
        // Back to the window's framebuffer, so that later drawing does not land in the new texture
        // by accident.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    else if (HasExtFramebuffers())
    {
        glGenFramebuffersEXT(1, &name);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, name);
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, colorTexture,
                                  0);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    return name;
}

void OpenGlDevice::BindFramebuffer(unsigned framebuffer)
{
    if (HasCoreFramebuffers())
    {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    }
    else if (HasExtFramebuffers())
    {
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
    }
}

void OpenGlDevice::DeleteFramebuffer(unsigned framebuffer)
{
    if (framebuffer == 0)
    {
        return;
    }
    GLuint name = framebuffer;
    if (HasCoreFramebuffers())
    {
        glDeleteFramebuffers(1, &name);
    }
    else if (HasExtFramebuffers())
    {
        glDeleteFramebuffersEXT(1, &name);
    }
}

unsigned OpenGlDevice::BuildProgram(const std::string& vertexSource, const std::string& fragmentSource)
{
    // Also started here, so programs can be built without a call to InitExtensions first.
    if (!glewReady_)
    {
        glewReady_ = glewInit() == GLEW_OK;
    }
    if (glCreateShader == nullptr || glCreateProgram == nullptr)
    {
        // Zero is also the value that selects fixed-function drawing in UseProgram.
        return 0;
    }
    GLuint vertex = glCreateShader(GL_VERTEX_SHADER);
    GLuint fragment = glCreateShader(GL_FRAGMENT_SHADER);
    GLint status = 0;

    const char* vertexText = vertexSource.c_str();
    // With null lengths GL reads up to the terminator. It copies the text, so the strings need not
    // outlive the call.
    glShaderSource(vertex, 1, &vertexText, nullptr);
    glCompileShader(vertex);
    glGetShaderiv(vertex, GL_COMPILE_STATUS, &status);

    const char* fragmentText = fragmentSource.c_str();
    glShaderSource(fragment, 1, &fragmentText, nullptr);
    glCompileShader(fragment);
    glGetShaderiv(fragment, GL_COMPILE_STATUS, &status);

    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    GLint attached = 0;
    glGetProgramiv(program, GL_ATTACHED_SHADERS, &attached);
    glGetProgramiv(program, GL_LINK_STATUS, &status);

    // The program keeps what it needs; flagging the shader objects lets GL free them with it.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return program;
}

void OpenGlDevice::DeleteProgram(unsigned program)
{
    // The pointer test covers a driver without shaders, where BuildProgram has handed out nothing
    // but 0.
    if (program != 0 && glDeleteProgram != nullptr)
    {
        glDeleteProgram(program);
    }
}

void OpenGlDevice::SwapBuffers()
{
    SDL_GL_SwapBuffers();
}

} // namespace Tamrik
