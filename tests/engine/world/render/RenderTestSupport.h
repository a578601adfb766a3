#pragma once

// Shared by the rendering tests: a GL device that records what the drawing asks for,
// a tiny PNG writer for image fixtures, and a fixture that runs in a fresh temporary folder.
#include "engine/world/render/GlDevice.h"

#include "tests/engine/core/ResTreeFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace RenderTest
{

struct Call
{
    std::string name;
    std::vector<float> args;
};

// Remembers every call in order; hands out texture, framebuffer and program names from 1.
class RecordingDevice : public Tamrik::GlDevice
{
public:
    RecordingDevice() : previous_(Tamrik::GlDevice::Install(this)) {}
    ~RecordingDevice() override { Tamrik::GlDevice::Install(previous_ == this ? nullptr : previous_); }

    void SetupFixedFunction() override { Add("SetupFixedFunction", {}); }
    bool InitExtensions() override
    {
        Add("InitExtensions", {});
        return framebuffers;
    }
    void SetProjection(float l, float r, float b, float t) override { Add("SetProjection", {l, r, b, t}); }
    void SetViewport(int x, int y, int w, int h) override
    {
        Add("SetViewport", {float(x), float(y), float(w), float(h)});
    }
    void Clear(float r, float g, float b, float a) override { Add("Clear", {r, g, b, a}); }
    void BindTexture(unsigned t) override { Add("BindTexture", {float(t)}); }
    void UseProgram(unsigned p) override { Add("UseProgram", {float(p)}); }
    void Begin(Primitive p) override { Add("Begin", {float(int(p))}); }
    void End() override { Add("End", {}); }
    void Color(float r, float g, float b, float a) override { Add("Color", {r, g, b, a}); }
    void TexCoord(float u, float v) override { Add("TexCoord", {u, v}); }
    void Vertex(float x, float y) override { Add("Vertex", {x, y}); }
    void DrawQuadArrays(const float*, const float*, const float*, int first, int count) override
    {
        Add("DrawQuadArrays", {float(first), float(count)});
    }
    void DrawQuadArrayRanges(const float*, const float*, const float*, const int* firsts, const int* counts,
                             int n) override
    {
        std::vector<float> args;
        for (int i = 0; i < n; ++i)
        {
            args.push_back(float(firsts[i]));
            args.push_back(float(counts[i]));
        }
        Add("DrawQuadArrayRanges", args);
    }
    unsigned UploadTexture(const unsigned char*, int w, int h, int c, unsigned reuse) override
    {
        Add("UploadTexture", {float(w), float(h), float(c), float(reuse)});
        return reuse != 0 ? reuse : ++lastName_;
    }
    void SetTextureSampling(unsigned t) override { Add("SetTextureSampling", {float(t)}); }
    void DeleteTexture(unsigned t) override { Add("DeleteTexture", {float(t)}); }
    unsigned CreateRenderTexture(int w, int h) override
    {
        Add("CreateRenderTexture", {float(w), float(h)});
        return ++lastName_;
    }
    unsigned CreateFramebuffer(unsigned t) override
    {
        Add("CreateFramebuffer", {float(t)});
        return ++lastName_;
    }
    void BindFramebuffer(unsigned f) override { Add("BindFramebuffer", {float(f)}); }
    void DeleteFramebuffer(unsigned f) override { Add("DeleteFramebuffer", {float(f)}); }
    unsigned BuildProgram(const std::string&, const std::string&) override
    {
        Add("BuildProgram", {});
        return ++lastName_;
    }
    void DeleteProgram(unsigned p) override { Add("DeleteProgram", {float(p)}); }
    void SwapBuffers() override { Add("SwapBuffers", {}); }

    void Reset() { calls.clear(); }
    int Count(const std::string& name) const
    {
        int n = 0;
        for (const Call& call : calls)
        {
            n += call.name == name ? 1 : 0;
        }
        return n;
    }
    // The calls of one name, in order.
    std::vector<Call> Named(const std::string& name) const
    {
        std::vector<Call> out;
        for (const Call& call : calls)
        {
            if (call.name == name)
            {
                out.push_back(call);
            }
        }
        return out;
    }
    // Index of the first call of that name at or after start; -1 when none.
    int Find(const std::string& name, int start = 0) const
    {
        for (int i = start; i < static_cast<int>(calls.size()); ++i)
        {
            if (calls[i].name == name)
            {
                return i;
            }
        }
        return -1;
    }

    std::vector<Call> calls;
    bool framebuffers = false;

private:
    void Add(const char* name, std::vector<float> args) { calls.push_back(Call{name, std::move(args)}); }

    Tamrik::GlDevice* previous_;
    unsigned lastName_ = 0;
};

// Writes an 8-bit RGBA PNG (uncompressed deflate blocks); pixels row by row, top first.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
// A width x height image of one colour.
bool WriteSolidPng(const std::string& path, int width, int height, uint8_t r, uint8_t g, uint8_t b,
                   uint8_t a = 255);

// Each test in a fresh temporary folder as the working directory (its own "res" tree,
// its own "ErrorLog.txt"), removed afterwards.
class InTempDir : public ResTreeTest::InTempDir
{
};

} // namespace RenderTest
