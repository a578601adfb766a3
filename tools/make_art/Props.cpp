// Level objects: the wall torch and its flame particles, the swinging lamp,
// the crate, coins, the goal artifact, the collectible arti-fact and the
// hide-spot icon.
#include "tools/make_art/Art.h"
#include "tools/make_art/Sheet.h"

#include <cmath>
#include <cstdlib>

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
const Rgba kIron{104, 104, 118, 255};
const Rgba kIronLight{160, 160, 176, 255};

// A wall torch: an iron bracket holding a wooden shaft with a bowl of embers.
// The flame particles should start about 5 pixels above the centre.
Canvas Torch()
{
    Canvas c(16, 16);
    c.FillRect(7, 7, 2, 8, kWood);
    c.Line(8, 7, 8, 14, kWoodDark);
    c.FillRect(6, 10, 4, 2, kIron);
    c.Line(6, 10, 9, 10, kIronLight);
    // A cup, wider at the top.
    c.FillRect(3, 4, 10, 1, kIronLight);
    c.FillRect(4, 5, 8, 1, kIron);
    c.FillRect(5, 6, 6, 1, Shade(kIron, 0.75f));
    // Embers in the cup.
    c.Set(4, 3, {230, 90, 30, 255});
    c.Set(6, 3, {255, 200, 80, 255});
    c.Set(7, 3, {255, 150, 50, 255});
    c.Set(9, 3, {255, 120, 40, 255});
    c.Set(11, 3, {230, 90, 30, 255});
    c.Outline(kOutline);
    return c;
}

// Flame particles, 8 by 8: each frame is one moment of a particle's life,
// from a bright tongue of flame to a wisp of smoke.
Canvas Flame(int age)
{
    struct Step
    {
        int rx, ry;
        Rgba outer, inner;
    };
    const Step steps[8] = {
        {2, 3, {255, 200, 70, 255}, {255, 250, 220, 255}}, {2, 3, {255, 180, 50, 255}, {255, 240, 170, 255}},
        {2, 3, {250, 140, 40, 255}, {255, 220, 110, 255}}, {2, 2, {240, 110, 30, 255}, {255, 190, 80, 255}},
        {2, 2, {220, 70, 24, 235}, {250, 150, 50, 235}},   {1, 1, {180, 50, 24, 210}, {220, 100, 40, 210}},
        {1, 1, {90, 70, 70, 150}, {120, 100, 96, 150}},    {1, 1, {110, 104, 104, 90}, {130, 124, 124, 90}},
    };
    const Step& s = steps[age];
    Canvas c(8, 8);
    c.FillEllipse(4, 5, s.rx, s.ry, s.outer);
    // A pointed tip above the body while the particle is young.
    if (age < 5)
    {
        c.Set(4, 5 - s.ry - 1, s.outer);
        if (age < 3)
        {
            c.Set(4, 5 - s.ry - 2, WithAlpha(s.outer, 180));
        }
    }
    if (s.rx > 1)
    {
        c.FillEllipse(4, 6, s.rx - 1, s.ry - 1, s.inner);
    }
    else
    {
        c.Set(4, 5, s.inner);
    }
    return c;
}

// The swinging lamp turns with its light, so it is drawn lying along +x:
// the pivot ring at the centre, the chain, then the lantern whose glass faces
// away from the pivot. Its light starts about 12 pixels out along x.
Canvas SwingingLamp()
{
    Canvas c(32, 32);
    const Rgba glass{255, 230, 140, 255};
    const Rgba glassLight{255, 250, 220, 255};
    c.Circle(16, 16, 2, kIronLight);
    for (int x = 19; x <= 23; x += 2)
    {
        c.Set(x, 16, kIronLight);
        c.Set(x + 1, 15, kIron);
        c.Set(x + 1, 17, kIron);
    }
    c.FillRect(24, 13, 2, 7, kIron); // cap
    c.FillRect(26, 12, 4, 9, glass); // glass
    c.FillRect(27, 14, 2, 5, glassLight);
    c.Line(26, 12, 26, 20, kIron);
    c.Line(29, 12, 29, 20, kIron);
    c.FillRect(30, 13, 2, 7, kIron); // base
    c.Line(24, 13, 24, 19, kIronLight);
    c.Outline(kOutline);
    return c;
}

Canvas Crate()
{
    Canvas c(16, 16);
    c.FillRect(1, 1, 14, 14, kWood);
    for (int y = 4; y < 15; y += 4)
    {
        c.Line(2, y, 13, y, kWoodDark);
    }
    c.Rect(1, 1, 14, 14, kWoodDark);
    c.Rect(2, 2, 12, 12, Shade(kWood, 1.2f));
    c.Line(3, 3, 12, 12, Shade(kWood, 1.25f));
    c.Line(3, 4, 11, 12, kWoodDark);
    c.Set(2, 2, kIronLight);
    c.Set(13, 2, kIronLight);
    c.Set(2, 13, kIronLight);
    c.Set(13, 13, kIronLight);
    c.Outline(kOutline);
    return c;
}

// A coin turning about its vertical axis; half widths per frame.
Canvas Coin(int frame)
{
    const int halfWidths[6] = {4, 3, 1, 0, 1, 3};
    const int w = halfWidths[frame];
    Canvas c(16, 16);
    c.FillEllipse(8, 8, w, 4, w == 0 ? kGoldDark : kGold);
    if (w >= 3)
    {
        c.FillEllipse(8, 8, w - 2, 2, kGoldDark);
        c.FillEllipse(8, 8, w - 3, 1, kGold);
        c.Set(8 - w + 1, 6, kGoldLight);
        c.Set(8 - w + 1, 7, kGoldLight);
    }
    else if (w > 0)
    {
        c.Line(8, 5, 8, 11, kGoldLight);
    }
    c.Outline(kOutline);
    return c;
}

void Sparkle(Canvas& c, int x, int y, int size)
{
    const Rgba white{255, 255, 240, 255};
    c.Set(x, y, white);
    for (int i = 1; i <= size; ++i)
    {
        const Rgba fade = WithAlpha(white, static_cast<uint8_t>(220 - 60 * i));
        c.Set(x - i, y, fade);
        c.Set(x + i, y, fade);
        c.Set(x, y - i, fade);
        c.Set(x, y + i, fade);
    }
}

// The goal artifact: a golden idol head with ruby eyes, glinting.
Canvas GoalArtifact(int frame)
{
    Canvas c(16, 16);
    const Palette pal = {{'g', kGold},
                         {'G', kGoldDark},
                         {'l', kGoldLight},
                         {'r', {210, 30, 50, 255}},
                         {'k', {90, 60, 20, 255}}};
    c.Pattern(3, 1,
              {
                  "...ggggg..",
                  "..gllgggg.",
                  ".gglgggggG",
                  ".gg.rg.rgG",
                  ".ggggggggG",
                  ".gggglgggG",
                  "..gkkkkgG.",
                  "..ggggggG.",
                  "...gggGG..",
                  "..GggggGG.",
                  ".GGGGGGGGG",
                  ".kkkkkkkkk",
              },
              pal);
    c.Outline(kOutline);
    const int spots[4][3] = {{5, 3, 2}, {12, 6, 1}, {6, 11, 1}, {11, 2, 2}};
    Sparkle(c, spots[frame][0], spots[frame][1], spots[frame][2]);
    return c;
}

// The collectible arti-fact: a small blue scarab gem with a shimmer.
Canvas Relic(int frame)
{
    Canvas c(16, 16);
    const Rgba blue{60, 130, 230, 255};
    const Palette pal = {
        {'b', blue}, {'B', Shade(blue, 0.65f)}, {'l', {170, 220, 255, 255}}, {'g', kGold}, {'G', kGoldDark}};
    c.Pattern(4, 4,
              {
                  "..gggg..",
                  ".gbbbbG.",
                  "gbllbbBG",
                  "gblbbbBG",
                  "gbbbbbBG",
                  "gbbbbBBG",
                  ".gBBBBG.",
                  "..GGGG..",
              },
              pal);
    c.Outline(kOutline);
    // The shimmer runs diagonally across the gem.
    const int d = frame * 2;
    for (int i = 0; i < 2; ++i)
    {
        const int x = 5 + d + i, y = 9 - d + i;
        if (c.Get(x, y) == blue)
        {
            c.Set(x, y, {200, 236, 255, 255});
        }
    }
    return c;
}

// A small arrow bobbing over a hide spot.
Canvas HideIcon(int frame)
{
    Canvas c(16, 16);
    const Rgba white{240, 240, 255, 255};
    const int dy = frame == 1 ? 1 : 0;
    c.Pattern(4, 3 + dy, {"..###...", "..###...", "..###...", "#######.", ".#####..", "..###...", "...#...."},
              {{'#', white}});
    c.Outline(kOutline);
    return c;
}

} // namespace

void WriteProps(Output& out)
{
    WriteImage(out, "objects", "torch.png", Torch());
    Sheet flame(8, 1, 8, 8);
    for (int i = 0; i < 8; ++i)
    {
        flame.Put(i, Flame(i));
    }
    flame.Write(out, "objects", "flame");
    WriteAnimation(out, "objects", "flame.anim", "flame.ts", Run(0, 8, 80));

    WriteImage(out, "objects", "swinging-lamp.png", SwingingLamp());
    WriteImage(out, "objects", "crate.png", Crate());

    Sheet coin(6, 1, 16, 16);
    for (int i = 0; i < 6; ++i)
    {
        coin.Put(i, Coin(i));
    }
    coin.Write(out, "objects", "coin");
    WriteAnimation(out, "objects", "coin.anim", "coin.ts", Run(0, 6, 100));

    Sheet goal(4, 1, 16, 16);
    Sheet relic(4, 1, 16, 16);
    for (int i = 0; i < 4; ++i)
    {
        goal.Put(i, GoalArtifact(i));
        relic.Put(i, Relic(i));
    }
    goal.Write(out, "objects", "goal-artifact");
    WriteAnimation(out, "objects", "goal-artifact.anim", "goal-artifact.ts", Run(0, 4, 200));
    relic.Write(out, "objects", "arti-fact");
    WriteAnimation(out, "objects", "arti-fact.anim", "arti-fact.ts", Run(0, 4, 150));

    Sheet hide(2, 1, 16, 16);
    hide.Put(0, HideIcon(0));
    hide.Put(1, HideIcon(1));
    hide.Write(out, "objects", "hide-icon");
    WriteAnimation(out, "objects", "hide-icon.anim", "hide-icon.ts", Run(0, 2, 300));
}

} // namespace Tools
