// Eyeballs: a flying eye trailing its nerve, and the carved eye on the wall that
// marks where they come from.
#include "tools/make_art/Art.h"
#include "tools/make_art/Figure.h"
#include "tools/make_art/Sheet.h"

#include <cmath>

namespace Tools
{
namespace
{

const Rgba kOutline{22, 16, 24, 255};
const Rgba kWhite{240, 234, 222, 255};
const Rgba kWhiteShade{196, 182, 176, 255};
const Rgba kVein{206, 48, 58, 255};
const Rgba kIris{236, 120, 40, 255};
const Rgba kIrisLight{255, 200, 90, 255};
const Rgba kPupil{20, 12, 18, 255};
const Rgba kNerve{176, 70, 84, 255};
const Rgba kNerveDark{124, 44, 60, 255};

// Flying to the right: the ball looks ahead, the nerve trails behind in a wave.
// The last frame of the four is a blink.
Canvas Eyeball(int phase)
{
    Canvas c(16, 16);
    // The nerve: a wave behind the ball that travels backwards frame by frame.
    for (int x = 0; x <= 5; ++x)
    {
        const double wave = std::sin((x + phase * 1.5) * 1.1);
        const int y = 8 + static_cast<int>(std::lround(wave * (6 - x) * 0.45));
        c.Set(x, y, x % 2 == 0 ? kNerve : kNerveDark);
        if (x >= 4)
        {
            c.Set(x, y + 1, kNerveDark);
        }
    }
    c.FillCircle(10, 8, 4, kWhite);
    // Shade on the lower back, veins running towards the iris.
    for (const Point p : {Point{7, 10}, Point{8, 11}, Point{9, 12}, Point{7, 9}, Point{6, 8}, Point{8, 12}})
    {
        c.Set(p.x, p.y, kWhiteShade);
    }
    c.Set(7, 6, kVein);
    c.Set(8, 7, kVein);
    c.Set(7, 11, kVein);
    c.Set(8, 10, kVein);
    if (phase == 3)
    {
        // The lid closes over the eye.
        c.FillRect(7, 8, 8, 1, kWhiteShade);
        c.FillRect(11, 7, 3, 3, kWhite);
        c.Line(9, 8, 14, 8, kPupil);
    }
    else
    {
        c.FillRect(11, 6, 3, 5, kIris);
        c.FillRect(12, 5, 1, 7, kIris);
        c.FillRect(10, 7, 1, 3, kIris);
        c.Set(11, 6, kIrisLight);
        c.FillRect(12, 7, 2, 3, kPupil);
        c.Set(12, 7, {250, 250, 250, 255}); // glint
    }
    c.Outline(kOutline);
    return c;
}

// An eye carved into the wall stone, its hollow lit from inside.
Canvas Sigil(int phase)
{
    Canvas c(16, 16);
    const Rgba stone{120, 112, 128, 255};
    const Rgba stoneLight{168, 160, 176, 255};
    const Rgba glow = phase == 0 ? Rgba{220, 90, 40, 255} : Rgba{255, 150, 60, 255};
    c.Pattern(2, 4,
              {
                  "....ssss....",
                  "..ssLLLLss..",
                  ".sLL.gg.LLs.",
                  "sL..gppg..Ls",
                  ".sLL.gg.LLs.",
                  "..ssLLLLss..",
                  "....ssss....",
              },
              {{'s', stone}, {'L', stoneLight}, {'g', glow}, {'p', kPupil}});
    c.Outline(kOutline);
    return c;
}

} // namespace

void WriteEyeball(Output& out)
{
    Sheet sheet(4, 2, 16, 16);
    for (int i = 0; i < 4; ++i)
    {
        const Canvas frame = Eyeball(i);
        sheet.Put(i, frame);
        sheet.Put(4 + i, frame.MirroredX());
    }
    sheet.Write(out, "actors", "eyeball");
    WriteAnimation(out, "eyeball", "eyeball-right.anim", "eyeball.ts",
                   {{0, 110}, {1, 110}, {2, 110}, {0, 110}, {1, 110}, {2, 110}, {3, 90}});
    WriteAnimation(out, "eyeball", "eyeball-left.anim", "eyeball.ts",
                   {{4, 110}, {5, 110}, {6, 110}, {4, 110}, {5, 110}, {6, 110}, {7, 90}});

    Sheet sigil(2, 1, 16, 16);
    sigil.Put(0, Sigil(0));
    sigil.Put(1, Sigil(1));
    sigil.Write(out, "objects", "eye-sigil");
    WriteAnimation(out, "objects", "eye-sigil.anim", "eye-sigil.ts", {{0, 900}, {1, 600}});
}

} // namespace Tools
