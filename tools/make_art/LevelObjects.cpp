// Level objects the player meets on the way: tall grass with raptors in it,
// whip targets, floor levers, checkpoint banners, tripwires and notice signs.
#include "tools/common/Random.h"
#include "tools/make_art/Art.h"
#include "tools/make_art/Sheet.h"

#include <cmath>

namespace Tools
{
namespace
{

const Rgba kOutline{22, 16, 24, 255};
const Rgba kGold{240, 196, 64, 255};
const Rgba kGoldLight{255, 236, 150, 255};
const Rgba kGoldDark{176, 120, 36, 255};
const Rgba kWood{136, 90, 50, 255};
const Rgba kWoodDark{90, 58, 34, 255};
const Rgba kWoodLight{176, 124, 72, 255};
const Rgba kIron{104, 104, 118, 255};
const Rgba kIronLight{160, 160, 176, 255};
const Rgba kIronDark{66, 66, 80, 255};
const Rgba kStone{178, 146, 104, 255};
const Rgba kStoneDark{128, 100, 70, 255};
const Rgba kStoneLight{214, 186, 140, 255};

struct Spot
{
    int x, y;
};

// Tall grass, 32 by 24, standing on the bottom row. Frame 0 stands still,
// frame 1 is the rustle (blades thrown about, seeds flying), frame 2 leans a
// little the other way, for the idle sway.
Canvas TallGrass(int frame)
{
    Canvas c(32, 24);
    const Rgba base{38, 70, 34, 255};
    const Rgba dark{56, 98, 42, 255};
    const Rgba mid{92, 140, 52, 255};
    const Rgba light{146, 176, 70, 255};
    const Rgba tip{204, 196, 104, 255};
    Random rng(0x7A11u);
    // Back blades first in the darker greens, then the front ones.
    for (int layer = 0; layer < 2; ++layer)
    {
        const int count = layer == 0 ? 13 : 11;
        for (int i = 0; i < count; ++i)
        {
            const int x0 = 1 + (i * 30) / (count - 1) + rng.Range(-1, 1);
            const int height = layer == 0 ? rng.Range(17, 23) : rng.Range(12, 19);
            // Lean in pixels at the tip; each blade has its own.
            double lean = rng.Signed() * 2.5;
            if (frame == 1)
            {
                lean = (i % 2 == 0 ? 4.5 : -4.0) + rng.Signed();
            }
            else if (frame == 2)
            {
                lean += 1.5;
            }
            else
            {
                rng.Next();
            }
            const Rgba body = layer == 0 ? dark : mid;
            const Rgba top = layer == 0 ? mid : light;
            for (int s = 0; s < height; ++s)
            {
                const double t = double(s) / double(height - 1);
                const int x = x0 + int(std::lround(lean * t * t));
                const int y = 23 - s;
                Rgba col = s < 3 ? base : (t > 0.7 ? top : body);
                if (s == height - 1)
                {
                    col = layer == 0 ? light : tip;
                }
                c.Set(x, y, col);
                // The lower part of each blade is two pixels wide.
                if (t < 0.45)
                {
                    c.Set(x + 1, y, s < 3 ? base : Shade(body, 0.85f));
                }
            }
        }
    }
    // A dark clump at the roots, so the patch sits on the floor.
    for (int x = 0; x < 32; ++x)
    {
        c.Set(x, 23, base);
        if (x > 1 && x < 30)
        {
            c.Set(x, 22, x % 3 == 0 ? dark : base);
        }
    }
    if (frame == 1)
    {
        // Seeds flicked out of the grass.
        const Spot seeds[5] = {{4, 2}, {12, 0}, {19, 3}, {26, 1}, {29, 5}};
        for (const Spot& p : seeds)
        {
            c.Set(p.x, p.y, tip);
        }
    }
    return c;
}

// A whip target: an iron ring hanging from a bracket set in the ceiling.
// The highlight frames light the ring up while the player is within reach.
Canvas WhipTarget(int frame)
{
    Canvas c(16, 16);
    const bool lit = frame > 0;
    // The bracket: a stone block with an iron plate.
    c.FillRect(4, 0, 8, 3, kStone);
    c.Line(4, 0, 11, 0, kStoneLight);
    c.Line(4, 2, 11, 2, kStoneDark);
    c.FillRect(6, 3, 4, 1, kIron);
    c.Set(7, 4, kIronLight);
    c.Set(8, 4, kIron);
    // The ring.
    const Rgba ring = lit ? kGold : kIron;
    const Rgba ringLight = lit ? kGoldLight : kIronLight;
    const Rgba ringDark = lit ? kGoldDark : kIronDark;
    c.Circle(8, 10, 4, ring);
    c.Circle(8, 10, 3, ringDark);
    c.FillCircle(8, 10, 2, kClear);
    c.Set(5, 8, ringLight);
    c.Set(6, 7, ringLight);
    c.Set(7, 6, ringLight);
    c.Outline(kOutline);
    if (lit)
    {
        // A glint that travels round the ring.
        const Spot glints[2] = {{11, 8}, {5, 12}};
        const Spot g = glints[frame - 1];
        c.Set(g.x, g.y, {255, 255, 240, 255});
        c.Set(g.x + 1, g.y, WithAlpha({255, 250, 220, 255}, 160));
        c.Set(g.x, g.y - 1, WithAlpha({255, 250, 220, 255}, 160));
        c.Set(2, 4 + frame * 3, WithAlpha(kGoldLight, 200));
        c.Set(13, 13 - frame * 3, WithAlpha(kGoldLight, 200));
    }
    return c;
}

// A floor lever on a stone plinth. Off: handle thrown to the left under a red
// lamp. On: thrown to the right under a green lamp, which pulses.
Canvas Lever(bool on, int glow)
{
    Canvas c(16, 16);
    // The plinth.
    c.FillRect(2, 11, 12, 5, kStone);
    c.Line(2, 11, 13, 11, kStoneLight);
    c.Line(2, 15, 13, 15, kStoneDark);
    c.Line(13, 12, 13, 15, kStoneDark);
    // The slot and the pivot.
    c.FillRect(5, 10, 6, 2, kIronDark);
    c.Set(8, 10, kIronLight);
    // The handle with its knob.
    const int tipX = on ? 12 : 3;
    c.Line(8, 10, tipX, 4, kWoodDark);
    c.Line(on ? 8 : 7, 10, on ? tipX - 1 : tipX + 1, 4, kWood);
    c.FillCircle(tipX, 3, 1, {190, 40, 36, 255});
    c.Set(tipX - 1, 2, {255, 150, 130, 255});
    // The lamp set in the plinth.
    const Rgba lamp =
        on ? (glow ? Rgba{150, 255, 150, 255} : Rgba{70, 210, 90, 255}) : Rgba{210, 50, 40, 255};
    c.FillRect(7, 13, 2, 2, lamp);
    if (on && glow)
    {
        c.Set(6, 13, WithAlpha(lamp, 150));
        c.Set(9, 14, WithAlpha(lamp, 150));
    }
    c.Outline(kOutline);
    return c;
}

// A checkpoint banner. Unchecked: a bare pole with a grey pennant hanging
// limp. Checked: the pennant is run up, red and gold, and flies.
Canvas Checkpoint(bool checked, int phase)
{
    Canvas c(16, 16);
    // The foot and the pole.
    c.FillRect(3, 14, 6, 2, kStone);
    c.Line(3, 14, 8, 14, kStoneLight);
    c.Line(5, 1, 5, 13, kWoodDark);
    c.Line(6, 1, 6, 13, kWood);
    c.FillRect(5, 0, 2, 1, kGold);
    if (!checked)
    {
        const Rgba cloth{132, 126, 118, 255};
        const Rgba clothDark{96, 92, 88, 255};
        // Limp, a little swing between the two frames.
        const int sway = phase;
        c.FillRect(7, 2, 2, 8, cloth);
        c.Set(9, 3 + sway, clothDark);
        c.Line(9, 4 + sway, 9, 8, clothDark);
        c.Set(7, 10, clothDark);
        c.Outline(kOutline);
        return c;
    }
    const Rgba red{206, 52, 44, 255};
    const Rgba redDark{140, 30, 36, 255};
    // A pennant that narrows to its tip, waving: per column a vertical offset.
    const int wave[4][8] = {{0, 0, 1, 1, 1, 0, 0, 0},
                            {0, 0, 0, 1, 1, 1, 0, 0},
                            {0, 0, 0, 0, 1, 1, 1, 0},
                            {0, 1, 1, 0, 0, 0, 1, 1}};
    for (int i = 0; i < 8; ++i)
    {
        const int x = 7 + i;
        const int half = 3 - (i * 3) / 8; // 3 at the pole, 1 at the tip
        const int cy = 4 + wave[phase][i];
        for (int y = cy - half; y <= cy + half; ++y)
        {
            Rgba col = (i + phase) % 4 == 0 ? redDark : red;
            if (y == cy)
            {
                col = i < 7 ? kGold : kGoldLight;
            }
            c.Set(x, y, col);
        }
    }
    c.Outline(kOutline);
    return c;
}

// A tripwire at knee height between two pegs, with a bell in the middle.
// The bell's glint comes and goes so the wire catches the eye.
Canvas Tripwire(int frame)
{
    Canvas c(16, 16);
    // Pegs driven into the floor, reaching up past the wire.
    for (int x : {1, 14})
    {
        c.Line(x, 6, x, 15, kWoodDark);
        c.Set(x, 6, kWoodLight);
    }
    // The wire sags by a pixel towards the bell.
    const Rgba wire{200, 200, 210, 255};
    c.Line(2, 7, 6, 8, wire);
    c.Line(9, 8, 13, 7, wire);
    c.Line(6, 8, 9, 8, wire);
    // The bell.
    c.FillRect(7, 9, 2, 2, kGold);
    c.Set(6, 10, kGoldDark);
    c.Set(9, 10, kGoldDark);
    c.Set(7, 11, kGoldDark);
    c.Set(8, 11, kGoldDark);
    c.Outline(kOutline);
    if (frame == 1)
    {
        c.Set(7, 9, {255, 255, 240, 255});
        c.Set(4, 7, {255, 255, 255, 255});
    }
    return c;
}

// A wooden notice board on a post, with a gold exclamation mark that blinks.
Canvas NoticeSign(int frame)
{
    Canvas c(16, 16);
    c.Line(7, 10, 7, 15, kWoodDark);
    c.Line(8, 10, 8, 15, kWood);
    c.FillRect(2, 2, 12, 9, kWood);
    c.Rect(2, 2, 12, 9, kWoodDark);
    c.Line(3, 3, 12, 3, kWoodLight);
    c.Line(3, 6, 12, 6, Shade(kWood, 0.85f));
    // Nail heads.
    c.Set(3, 4, kIronLight);
    c.Set(12, 4, kIronLight);
    const Rgba mark = frame == 0 ? kGold : kGoldLight;
    c.FillRect(7, 3, 2, 4, mark);
    c.FillRect(7, 8, 2, 1, mark);
    c.Outline(kOutline);
    return c;
}

} // namespace

void WriteLevelObjects(Output& out)
{
    Sheet grass(3, 1, 32, 24);
    for (int i = 0; i < 3; ++i)
    {
        grass.Put(i, TallGrass(i));
    }
    grass.Write(out, "objects", "tall-grass");
    // Frame 1 is the rustle: the grass plays its sound on it.
    WriteAnimation(out, "objects", "tall-grass.anim", "tall-grass.ts",
                   {{0, 900}, {2, 700}, {0, 600}, {1, 250}});

    Sheet whip(3, 1, 16, 16);
    for (int i = 0; i < 3; ++i)
    {
        whip.Put(i, WhipTarget(i));
    }
    whip.Write(out, "objects", "whip-target");
    WriteAnimation(out, "objects", "whip-target.anim", "whip-target.ts", {{0, 1000}});
    WriteAnimation(out, "objects", "whip-target-highlight.anim", "whip-target.ts", Run(1, 2, 180));

    Sheet lever(3, 1, 16, 16);
    lever.Put(0, Lever(false, 0));
    lever.Put(1, Lever(true, 0));
    lever.Put(2, Lever(true, 1));
    lever.Write(out, "objects", "switch-basic");
    WriteAnimation(out, "objects", "switch-basic-off.anim", "switch-basic.ts", {{0, 1000}});
    WriteAnimation(out, "objects", "switch-basic-on.anim", "switch-basic.ts", {{1, 500}, {2, 500}});

    Sheet flag(6, 1, 16, 16);
    flag.Put(0, Checkpoint(false, 0));
    flag.Put(1, Checkpoint(false, 1));
    for (int i = 0; i < 4; ++i)
    {
        flag.Put(2 + i, Checkpoint(true, i));
    }
    flag.Write(out, "objects", "checkpoint");
    WriteAnimation(out, "objects", "checkpoint.anim", "checkpoint.ts", {{0, 1200}, {1, 900}});
    WriteAnimation(out, "objects", "checkpoint-checked.anim", "checkpoint.ts", Run(2, 4, 120));

    Sheet wire(2, 1, 16, 16);
    wire.Put(0, Tripwire(0));
    wire.Put(1, Tripwire(1));
    wire.Write(out, "objects", "tripwire");
    WriteAnimation(out, "objects", "tripwire.anim", "tripwire.ts", {{0, 900}, {1, 150}});

    Sheet sign(2, 1, 16, 16);
    sign.Put(0, NoticeSign(0));
    sign.Put(1, NoticeSign(1));
    sign.Write(out, "objects", "notice-sign");
    WriteAnimation(out, "objects", "notice-sign.anim", "notice-sign.ts", {{0, 700}, {1, 300}});
}

} // namespace Tools
