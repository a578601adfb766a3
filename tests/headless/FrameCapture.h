#pragma once

// Reads back what the window shows: a listener of "OnSceneComplete", which graphics
// sends once the world is in the window's back buffer and before the buffers swap.
#include "engine/core/IInvocable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Headless
{

struct Rgb
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float Luminance() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

// One picture as glReadPixels gives it: rows from the bottom of the window up, RGBA.
struct Frame
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool Empty() const { return rgba.empty(); }
    // Average colour of the window pixels x in [x0, x1), rows counted from the top in
    // [y0, y1), clipped to the picture; black when nothing is left.
    Rgb Average(int x0, int y0, int x1, int y1) const;
    const uint8_t* PixelFromTop(int x, int y) const;
};

// Pixels whose colours differ by more than tolerance in any channel, counted inside and
// outside a rectangle (window pixels, rows from the top).
struct Difference
{
    int inside = 0;
    int insideTotal = 0;
    int outside = 0;
};
Difference Compare(const Frame& a, const Frame& b, int x0, int y0, int x1, int y1, int tolerance);

// An 8-bit RGBA PNG with stored (uncompressed) deflate blocks, top row first.
bool WritePng(const std::string& path, const Frame& frame);

class FrameCapture : public Tamrik::IInvocable
{
public:
    // The next "OnSceneComplete" reads the window's size of pixels into the frame.
    void Arm(int width, int height);
    const Frame& Last() const { return frame_; }
    int Captures() const { return captures_; }

    bool Invoke(const char* name, const Tamrik::ArgList& args, Tamrik::Variant& result) override;
    bool Invoke(const char* name, const Tamrik::ArgList& args) override;
    bool Invoke(const char* name, Tamrik::Variant& result) override;
    bool Invoke(const char* name) override;

private:
    bool Handle(const char* name);

    bool armed_ = false;
    int width_ = 0;
    int height_ = 0;
    int captures_ = 0;
    Frame frame_;
};

} // namespace Headless
