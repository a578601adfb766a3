#pragma once

#include <string>

namespace Tamrik
{

// The thin seam between the drawing code and OpenGL. Everything the renderer asks of GL
// goes through the current device, so the drawing logic can be checked without a context
// (tests install a recording device) and real GL stays in one file.
class GlDevice
{
public:
    enum class Primitive
    {
        Points,
        LineLoop,
        Quads
    };

    virtual ~GlDevice();

    // Start-up state: 2D texturing, alpha blending, no lighting, the three client arrays.
    virtual void SetupFixedFunction() = 0;
    // Starts GLEW; answers whether framebuffer objects can be used.
    virtual bool InitExtensions() = 0;

    // Identity, then an orthographic projection (depth -1 to 1).
    virtual void SetProjection(float left, float right, float bottom, float top) = 0;
    virtual void SetViewport(int x, int y, int width, int height) = 0;
    virtual void Clear(float r, float g, float b, float a) = 0;

    virtual void BindTexture(unsigned texture) = 0;
    virtual void UseProgram(unsigned program) = 0;

    // Immediate mode.
    virtual void Begin(Primitive primitive) = 0;
    virtual void End() = 0;
    virtual void Color(float r, float g, float b, float a) = 0;
    virtual void TexCoord(float u, float v) = 0;
    virtual void Vertex(float x, float y) = 0;

    // One quad draw from client arrays: two floats per position and texture coordinate,
    // four per colour; vertexCount vertices starting at vertex first.
    virtual void DrawQuadArrays(const float* positions, const float* texCoords, const float* colors,
                                int first, int vertexCount) = 0;
    // The same for several vertex ranges at once (one multi-draw call).
    virtual void DrawQuadArrayRanges(const float* positions, const float* texCoords, const float* colors,
                                     const int* firsts, const int* counts, int rangeCount) = 0;

    // Uploads pixels (channels as decoded: 1 to 4) with no mipmaps and no resizing; with a
    // reuse name the upload goes into that texture. Answers the texture name (0 on failure).
    virtual unsigned UploadTexture(const unsigned char* pixels, int width, int height, int channels,
                                   unsigned reuse) = 0;
    // Nearest filtering and GL_CLAMP on both axes.
    virtual void SetTextureSampling(unsigned texture) = 0;
    virtual void DeleteTexture(unsigned texture) = 0;

    // An RGB8 texture without data (nearest, clamped) and a framebuffer drawing into it.
    virtual unsigned CreateRenderTexture(int width, int height) = 0;
    virtual unsigned CreateFramebuffer(unsigned colorTexture) = 0;
    virtual void BindFramebuffer(unsigned framebuffer) = 0;
    virtual void DeleteFramebuffer(unsigned framebuffer) = 0;

    // Compiles both shaders and links them; statuses are not acted on. Answers the program.
    virtual unsigned BuildProgram(const std::string& vertexSource, const std::string& fragmentSource) = 0;
    virtual void DeleteProgram(unsigned program) = 0;

    virtual void SwapBuffers() = 0;

    // The device in use; the real GL one unless another was installed.
    static GlDevice& Current();
    // Installs a device (null restores the GL one) and answers the previous one.
    static GlDevice* Install(GlDevice* device);
};

// Real OpenGL through GLEW and SDL.
class OpenGlDevice : public GlDevice
{
public:
    void SetupFixedFunction() override;
    bool InitExtensions() override;
    void SetProjection(float left, float right, float bottom, float top) override;
    void SetViewport(int x, int y, int width, int height) override;
    void Clear(float r, float g, float b, float a) override;
    void BindTexture(unsigned texture) override;
    void UseProgram(unsigned program) override;
    void Begin(Primitive primitive) override;
    void End() override;
    void Color(float r, float g, float b, float a) override;
    void TexCoord(float u, float v) override;
    void Vertex(float x, float y) override;
    void DrawQuadArrays(const float* positions, const float* texCoords, const float* colors, int first,
                        int vertexCount) override;
    void DrawQuadArrayRanges(const float* positions, const float* texCoords, const float* colors,
                             const int* firsts, const int* counts, int rangeCount) override;
    unsigned UploadTexture(const unsigned char* pixels, int width, int height, int channels,
                           unsigned reuse) override;
    void SetTextureSampling(unsigned texture) override;
    void DeleteTexture(unsigned texture) override;
    unsigned CreateRenderTexture(int width, int height) override;
    unsigned CreateFramebuffer(unsigned colorTexture) override;
    void BindFramebuffer(unsigned framebuffer) override;
    void DeleteFramebuffer(unsigned framebuffer) override;
    unsigned BuildProgram(const std::string& vertexSource, const std::string& fragmentSource) override;
    void DeleteProgram(unsigned program) override;
    void SwapBuffers() override;

private:
    bool glewReady_ = false;
};

// Does nothing and hands out fresh names: for running the drawing logic without a context.
class NullGlDevice : public GlDevice
{
public:
    void SetupFixedFunction() override {}
    bool InitExtensions() override { return false; }
    void SetProjection(float, float, float, float) override {}
    void SetViewport(int, int, int, int) override {}
    void Clear(float, float, float, float) override {}
    void BindTexture(unsigned) override {}
    void UseProgram(unsigned) override {}
    void Begin(Primitive) override {}
    void End() override {}
    void Color(float, float, float, float) override {}
    void TexCoord(float, float) override {}
    void Vertex(float, float) override {}
    void DrawQuadArrays(const float*, const float*, const float*, int, int) override {}
    void DrawQuadArrayRanges(const float*, const float*, const float*, const int*, const int*, int) override
    {
    }
    unsigned UploadTexture(const unsigned char*, int, int, int, unsigned reuse) override
    {
        return reuse != 0 ? reuse : ++lastName_;
    }
    void SetTextureSampling(unsigned) override {}
    void DeleteTexture(unsigned) override {}
    unsigned CreateRenderTexture(int, int) override { return ++lastName_; }
    unsigned CreateFramebuffer(unsigned) override { return ++lastName_; }
    void BindFramebuffer(unsigned) override {}
    void DeleteFramebuffer(unsigned) override {}
    unsigned BuildProgram(const std::string&, const std::string&) override { return ++lastName_; }
    void DeleteProgram(unsigned) override {}
    void SwapBuffers() override {}

private:
    unsigned lastName_ = 0;
};

} // namespace Tamrik
