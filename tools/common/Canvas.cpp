/*
 * Draws on a row-major buffer of four bytes per pixel, in the order r, g, b, a. Pixel access goes
 * through Get and Set, which check the bounds: a read outside gives kClear and a write outside
 * does nothing, so the shapes need no clipping of their own. Lines, filled shapes, patterns and
 * Blit go through Blend and respect alpha, while Fill, Circle and Copy overwrite with Set. Crop,
 * MirroredX and Scaled return new canvases; Outline, Recolor and Fade change this one.
 */
#include "tools/common/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Tools
{
namespace
{

// Limits before casting, so that large values stop at 255 instead of wrapping, and rounds to
// nearest: 127.5 gives 128.
uint8_t Clamp8(float v)
{
    if (v <= 0.0f)
    {
        return 0;
    }
    if (v >= 255.0f)
    {
        return 255;
    }
    return static_cast<uint8_t>(std::lround(v));
}

} // namespace

Rgba Shade(Rgba c, float f)
{
    return {Clamp8(c.r * f), Clamp8(c.g * f), Clamp8(c.b * f), c.a};
}

Rgba Mix(Rgba a, Rgba b, float t)
{
    // The channel differences are ints and may be negative: from 200 to 100 at t = 0.25 gives 175.
    // A t outside 0 to 1 extrapolates until Clamp8 stops it.
    return {Clamp8(a.r + (b.r - a.r) * t), Clamp8(a.g + (b.g - a.g) * t), Clamp8(a.b + (b.b - a.b) * t),
            Clamp8(a.a + (b.a - a.a) * t)};
}

Rgba WithAlpha(Rgba c, uint8_t a)
{
    c.a = a;
    return c;
}

Canvas::Canvas(int width, int height, Rgba fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height * 4)
{
    Fill(fill);
}

Rgba Canvas::Get(int x, int y) const
{
    if (!Inside(x, y))
    {
        return kClear;
    }
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Canvas::Set(int x, int y, Rgba c)
{
    if (!Inside(x, y))
    {
        return;
    }
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

// Clear colours return early, which also keeps oa above zero for the division. Over a clear pixel
// da is 0 and the colour is stored unchanged. White at alpha 128 over opaque black gives da = 127,
// oa = 255 and channels of (255 * 128 + 127) / 255 = 128.
void Canvas::Blend(int x, int y, Rgba c)
{
    if (!Inside(x, y) || c.a == 0)
    {
        return;
    }
    if (c.a == 255)
    {
        Set(x, y, c);
        return;
    }
    // Integer source-over so the result is the same on every machine.
    const Rgba d = Get(x, y);
    const int sa = c.a;
    const int da = d.a * (255 - sa) / 255;
    const int oa = sa + da;
    auto channel = [&](int s, int t) { return static_cast<uint8_t>((s * sa + t * da + oa / 2) / oa); };
    Set(x, y, {channel(c.r, d.r), channel(c.g, d.g), channel(c.b, d.b), static_cast<uint8_t>(oa)});
}

void Canvas::Fill(Rgba c)
{
    for (int y = 0; y < height_; ++y)
    {
        for (int x = 0; x < width_; ++x)
        {
            Set(x, y, c);
        }
    }
}

void Canvas::FillRect(int x, int y, int w, int h, Rgba c)
{
    for (int j = y; j < y + h; ++j)
    {
        for (int i = x; i < x + w; ++i)
        {
            Blend(i, j, c);
        }
    }
}

void Canvas::Rect(int x, int y, int w, int h, Rgba c)
{
    if (w <= 0 || h <= 0)
    {
        return;
    }
    // The vertical sides leave out the corner rows, so from 2 by 3 pixels upwards a translucent
    // colour is blended once per border pixel.
    Line(x, y, x + w - 1, y, c);
    Line(x, y + h - 1, x + w - 1, y + h - 1, c);
    Line(x, y + 1, x, y + h - 2, c);
    Line(x + w - 1, y + 1, x + w - 1, y + h - 2, c);
}

// Bresenham's line for all directions, with both end points drawn; equal end points give one
// pixel. Both tests use the e2 taken before either update, so one step can move on both axes: (0,
// 0) to (2, 1) visits (0, 0), (1, 1) and (2, 1).
void Canvas::Line(int x0, int y0, int x1, int y1, Rgba c)
{
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    while (true)
    {
        Blend(x0, y0, c);
        if (x0 == x1 && y0 == y1)
        {
            break;
        }
        const int e2 = 2 * err;
        if (e2 >= dy)
        {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx)
        {
            err += dx;
            y0 += sy;
        }
    }
}

void Canvas::FillCircle(int cx, int cy, int r, Rgba c)
{
    FillEllipse(cx, cy, r, r, c);
}

// Walks one eighth of the circle and mirrors it into the other seven. The mirrored points coincide
// at y = 0 and at x = y, which Set makes harmless: a translucent colour is stored as it is, not
// blended twice.
void Canvas::Circle(int cx, int cy, int r, Rgba c)
{
    int x = r, y = 0, err = 1 - r;
    while (x >= y)
    {
        const int pts[8][2] = {{x, y}, {y, x}, {-y, x}, {-x, y}, {-x, -y}, {-y, -x}, {y, -x}, {x, -y}};
        for (const auto& p : pts)
        {
            Set(cx + p[0], cy + p[1], c);
        }
        ++y;
        if (err < 0)
        {
            err += 2 * y + 1;
        }
        else
        {
            --x;
            err += 2 * (y - x) + 1;
        }
    }
}

void Canvas::FillEllipse(int cx, int cy, int rx, int ry, Rgba c)
{
    // Pixel centres inside the ellipse of radii rx + 0.5 and ry + 0.5, in integers.
    const long ax = 2L * rx + 1, ay = 2L * ry + 1;
    for (int y = -ry; y <= ry; ++y)
    {
        for (int x = -rx; x <= rx; ++x)
        {
            // The ellipse equation multiplied out to avoid division. For radii of 2, offset (2, 1)
            // gives 500 <= 625 and is drawn, while (2, 2) gives 800 and is not.
            if (4L * x * x * ay * ay + 4L * y * y * ax * ax <= ax * ax * ay * ay)
            {
                Blend(cx + x, cy + y, c);
            }
        }
    }
}

void Canvas::Pattern(int x, int y, const std::vector<std::string>& rows, const Palette& palette)
{
    for (size_t j = 0; j < rows.size(); ++j)
    {
        for (size_t i = 0; i < rows[j].size(); ++i)
        {
            const char ch = rows[j][i];
            if (ch == ' ' || ch == '.')
            {
                continue;
            }
            auto it = palette.find(ch);
            // Characters missing from the palette are skipped, just like the clear ones.
            if (it != palette.end())
            {
                Blend(x + static_cast<int>(i), y + static_cast<int>(j), it->second);
            }
        }
    }
}

void Canvas::Blit(const Canvas& src, int x, int y)
{
    for (int j = 0; j < src.height_; ++j)
    {
        for (int i = 0; i < src.width_; ++i)
        {
            Blend(x + i, y + j, src.Get(i, j));
        }
    }
}

void Canvas::Copy(const Canvas& src, int x, int y)
{
    for (int j = 0; j < src.height_; ++j)
    {
        for (int i = 0; i < src.width_; ++i)
        {
            // Clear source pixels erase the target here, whereas Blit leaves it untouched under
            // them.
            Set(x + i, y + j, src.Get(i, j));
        }
    }
}

Canvas Canvas::Crop(int x, int y, int w, int h) const
{
    Canvas out(w, h);
    for (int j = 0; j < h; ++j)
    {
        for (int i = 0; i < w; ++i)
        {
            // Parts of the rectangle beyond this canvas come out clear.
            out.Set(i, j, Get(x + i, y + j));
        }
    }
    return out;
}

Canvas Canvas::MirroredX() const
{
    Canvas out(width_, height_);
    for (int j = 0; j < height_; ++j)
    {
        for (int i = 0; i < width_; ++i)
        {
            out.Set(width_ - 1 - i, j, Get(i, j));
        }
    }
    return out;
}

Canvas Canvas::Scaled(int factor) const
{
    Canvas out(width_ * factor, height_ * factor);
    for (int j = 0; j < out.height_; ++j)
    {
        for (int i = 0; i < out.width_; ++i)
        {
            // Integer division repeats each source pixel: with factor 3, columns 3 to 5 all read
            // column 1.
            out.Set(i, j, Get(i / factor, j / factor));
        }
    }
    return out;
}

void Canvas::Outline(Rgba c)
{
    // Neighbours are read from a snapshot; otherwise freshly drawn outline pixels would count as
    // picture and the outline would spread across the canvas.
    const Canvas before = *this;
    for (int j = 0; j < height_; ++j)
    {
        for (int i = 0; i < width_; ++i)
        {
            if (before.Get(i, j).a != 0)
            {
                continue;
            }
            // Neighbours need an alpha above 128, so faint edge pixels get no outline.
            if (before.Get(i - 1, j).a > 128 || before.Get(i + 1, j).a > 128 ||
                before.Get(i, j - 1).a > 128 || before.Get(i, j + 1).a > 128)
            {
                Set(i, j, c);
            }
        }
    }
}

void Canvas::Recolor(Rgba c)
{
    for (int j = 0; j < height_; ++j)
    {
        for (int i = 0; i < width_; ++i)
        {
            const Rgba p = Get(i, j);
            if (p.a != 0)
            {
                Set(i, j, WithAlpha(c, p.a));
            }
        }
    }
}

void Canvas::Fade(float f)
{
    for (int j = 0; j < height_; ++j)
    {
        for (int i = 0; i < width_; ++i)
        {
            Rgba p = Get(i, j);
            // The colour bytes stay even when alpha drops to 0; factors above 1 stop at 255.
            p.a = Clamp8(p.a * f);
            Set(i, j, p);
        }
    }
}

} // namespace Tools
