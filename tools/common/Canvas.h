#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Tools
{

struct Rgba
{
    uint8_t r = 0, g = 0, b = 0, a = 0;

    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Rgba& o) const { return !(*this == o); }
};

constexpr Rgba kClear{0, 0, 0, 0};

// Same hue, brightness scaled by f (alpha kept).
Rgba Shade(Rgba c, float f);
// Linear blend from a (t = 0) to b (t = 1), alpha included.
Rgba Mix(Rgba a, Rgba b, float t);
Rgba WithAlpha(Rgba c, uint8_t a);

// A character -> colour table for pixel patterns; ' ' and '.' are always clear.
using Palette = std::map<char, Rgba>;

// An RGBA picture with the drawing helpers of the art tools. Every operation
// clips at the edges, so callers may draw partly outside.
class Canvas
{
public:
    Canvas() = default;
    Canvas(int width, int height, Rgba fill = kClear);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }

    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    Rgba Get(int x, int y) const;
    void Set(int x, int y, Rgba c);
    // Source-over blending of c onto the pixel.
    void Blend(int x, int y, Rgba c);

    void Fill(Rgba c);
    void FillRect(int x, int y, int w, int h, Rgba c);
    void Rect(int x, int y, int w, int h, Rgba c);
    void Line(int x0, int y0, int x1, int y1, Rgba c);
    void FillCircle(int cx, int cy, int r, Rgba c);
    void Circle(int cx, int cy, int r, Rgba c);
    void FillEllipse(int cx, int cy, int rx, int ry, Rgba c);

    // Rows of characters looked up in the palette, drawn with their top left at (x, y).
    void Pattern(int x, int y, const std::vector<std::string>& rows, const Palette& palette);

    // Blends all of src at (x, y).
    void Blit(const Canvas& src, int x, int y);
    // Copies src exactly (alpha too) at (x, y).
    void Copy(const Canvas& src, int x, int y);
    Canvas Crop(int x, int y, int w, int h) const;
    Canvas MirroredX() const;
    // Every pixel scaled by a whole factor (for previews and big text).
    Canvas Scaled(int factor) const;
    // A one-pixel outline of colour c round every non-clear pixel (4-neighbourhood).
    void Outline(Rgba c);
    // Replaces every opaque pixel's colour, keeping alpha (silhouettes, tints).
    void Recolor(Rgba c);
    // Multiplies every alpha by f.
    void Fade(float f);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

} // namespace Tools
