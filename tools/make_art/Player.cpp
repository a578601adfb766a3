// The player character "kv": one 16 by 16 sheet for walking, jumping,
// climbing, looking, whipping and being caught, and a 32 by 32 sheet for
// hiding (drawn twice as large, shifted by the hide offset).
#include "tools/make_art/Art.h"
#include "tools/make_art/Figure.h"
#include "tools/make_art/Sheet.h"

#include <utility>

namespace Tools
{
namespace
{

// Leg and arm positions of the six-step run, one entry per phase.
const Point kRunFoot[6] = {{11, 15}, {9, 15}, {6, 15}, {4, 14}, {6, 13}, {9, 13}};
const Point kRunKnee[6] = {{10, 13}, {8, 13}, {7, 13}, {6, 13}, {8, 12}, {10, 12}};
const Point kRunHand[6] = {{10, 9}, {9, 10}, {7, 10}, {5, 9}, {6, 10}, {8, 10}};
const int kRunBob[6] = {0, 1, 1, 0, 1, 1};

Pose RunPose(int phase)
{
    Pose p;
    const int a = phase, b = (phase + 3) % 6;
    p.bob = kRunBob[phase];
    p.frontFoot = kRunFoot[a];
    p.frontKnee = kRunKnee[a];
    p.backFoot = kRunFoot[b];
    p.backKnee = kRunKnee[b];
    p.frontHand = kRunHand[b];
    p.backHand = kRunHand[a];
    p.frontHand.y += p.bob;
    p.backHand.y += p.bob;
    return p;
}

Pose IdlePose(int breath)
{
    Pose p;
    p.bob = breath;
    p.backKnee = {7, 13};
    p.backFoot = {6, 15};
    p.frontKnee = {9, 13};
    p.frontFoot = {9, 15};
    p.backHand = {6, 10 + breath};
    p.frontHand = {9, 10 + breath};
    return p;
}

Pose JumpPose(bool falling)
{
    Pose p;
    if (!falling)
    {
        p.frontKnee = {10, 12};
        p.frontFoot = {9, 14};
        p.backKnee = {6, 13};
        p.backFoot = {5, 14};
        p.frontHand = {10, 5};
        p.backHand = {5, 6};
    }
    else
    {
        p.frontKnee = {9, 13};
        p.frontFoot = {10, 15};
        p.backKnee = {7, 13};
        p.backFoot = {5, 15};
        p.frontHand = {11, 7};
        p.backHand = {4, 7};
    }
    return p;
}

// Side view holding a ladder in front of the character.
Pose LookPose(int step)
{
    Pose p;
    p.frontKnee = {9, 12 + step};
    p.frontFoot = {9, 14 + step / 2};
    p.backKnee = {7, 13};
    p.backFoot = {7, 15};
    p.frontHand = {10, 6 + step};
    p.backHand = {10, 9};
    return p;
}

Pose WhipPose(int step)
{
    Pose p = IdlePose(0);
    p.frontKnee = {10, 13};
    p.frontFoot = {11, 15};
    p.backKnee = {6, 13};
    p.backFoot = {5, 15};
    const Point hands[4] = {{5, 4}, {8, 4}, {11, 6}, {11, 8}};
    p.frontHand = hands[step];
    p.backHand = {5, 9};
    return p;
}

Canvas WhipFrame(int step)
{
    Canvas frame = DrawFigure(ExplorerLook(), WhipPose(step), View::Side);
    const Rgba whip{122, 78, 42, 255};
    const Point hand = WhipPose(step).frontHand;
    switch (step)
    {
    case 0:
        frame.Line(hand.x, hand.y, 2, 2, whip);
        break;
    case 1:
        frame.Line(hand.x, hand.y, 5, 0, whip);
        break;
    case 2:
        frame.Line(hand.x, hand.y, 15, 5, whip);
        break;
    default:
        frame.Line(hand.x, hand.y, 15, 8, whip);
        frame.Set(15, 7, {255, 240, 200, 255}); // the crack
        break;
    }
    return frame;
}

// Back view, hands and feet on the rungs in turn.
Pose ClimbPose(int step)
{
    Pose p;
    const bool even = step % 2 == 0;
    p.bob = step == 1 || step == 3 ? 1 : 0;
    p.backHand = even ? Point{4, 3} : Point{4, 6};
    p.frontHand = even ? Point{11, 6} : Point{11, 3};
    p.backKnee = even ? Point{5, 12} : Point{6, 13};
    p.backFoot = even ? Point{5, 14} : Point{6, 15};
    p.frontKnee = even ? Point{10, 13} : Point{10, 12};
    p.frontFoot = even ? Point{9, 15} : Point{10, 14};
    return p;
}

Pose CaughtPose(int step)
{
    Pose p;
    p.backKnee = {6, 13};
    p.backFoot = {6, 15};
    p.frontKnee = {9, 13};
    p.frontFoot = {9, 15};
    switch (step)
    {
    case 0:
        p.backHand = {3, 5};
        p.frontHand = {12, 5};
        break;
    case 1:
        p.backHand = {4, 2};
        p.frontHand = {11, 2};
        break;
    case 2:
        p.bob = 2;
        p.backKnee = {5, 13};
        p.frontKnee = {10, 13};
        p.backFoot = {6, 15};
        p.frontFoot = {9, 15};
        p.backHand = {4, 4};
        p.frontHand = {11, 4};
        break;
    default:
        p.bob = 3;
        p.backKnee = {4, 14};
        p.frontKnee = {11, 14};
        p.backFoot = {6, 15};
        p.frontFoot = {9, 15};
        p.backHand = {5, 11};
        p.frontHand = {10, 11};
        break;
    }
    return p;
}

// The figure breaking up into a puff of dust: every other pixel of it gone, the rest
// faded, and clouds of grey-tan dust over it.
Canvas Vanishing(const Canvas& figure)
{
    Canvas c(16, 16);
    for (int y = 0; y < 16; ++y)
    {
        for (int x = 0; x < 16; ++x)
        {
            const Rgba p = figure.Get(x, y);
            if (p.a != 0 && (x + y) % 2 == 0)
            {
                c.Set(x, y, WithAlpha(p, 150));
            }
        }
    }
    const Rgba dust{196, 182, 156, 170};
    c.FillCircle(5, 9, 3, WithAlpha(dust, 120));
    c.FillCircle(10, 7, 3, WithAlpha(dust, 140));
    c.FillCircle(8, 12, 2, WithAlpha(dust, 110));
    for (const auto& mote : {std::pair<int, int>{2, 4}, {13, 3}, {1, 12}, {14, 11}, {7, 2}})
    {
        c.Set(mote.first, mote.second, dust);
    }
    return c;
}

void WriteMainSheet(Output& out)
{
    const Look look = ExplorerLook();
    Sheet sheet(16, 3, 16, 16);
    std::vector<Canvas> right;
    right.push_back(DrawFigure(look, IdlePose(0), View::Side));
    right.push_back(DrawFigure(look, IdlePose(1), View::Side));
    for (int i = 0; i < 6; ++i)
    {
        right.push_back(DrawFigure(look, RunPose(i), View::Side));
    }
    right.push_back(DrawFigure(look, JumpPose(false), View::Side));
    right.push_back(DrawFigure(look, JumpPose(true), View::Side));
    right.push_back(DrawFigure(look, LookPose(0), View::Side));
    right.push_back(DrawFigure(look, LookPose(1), View::Side));
    for (int i = 0; i < 4; ++i)
    {
        right.push_back(WhipFrame(i));
    }
    for (int i = 0; i < 16; ++i)
    {
        sheet.Put(i, right[i]);
        sheet.Put(16 + i, right[i].MirroredX());
    }
    for (int i = 0; i < 4; ++i)
    {
        sheet.Put(32 + i, DrawFigure(look, ClimbPose(i), View::Back));
    }
    // Caught: startled, thrown up, then gone in a puff of dust before the fall takes
    // him back down past the floor he stood on (the last frame is empty).
    sheet.Put(36, DrawFigure(look, CaughtPose(0), View::Front));
    sheet.Put(37, DrawFigure(look, CaughtPose(1), View::Front));
    sheet.Put(38, Vanishing(DrawFigure(look, CaughtPose(2), View::Front)));
    sheet.Put(39, Canvas(16, 16));
    sheet.Write(out, "actors", "kv");

    const std::string ts = "kv.ts";
    const char* sides[2] = {"right", "left"};
    for (int s = 0; s < 2; ++s)
    {
        const int o = s * 16;
        const std::string side = sides[s];
        WriteAnimation(out, "kv", "kv-idle-" + side + ".anim", ts, {{o + 0, 700}, {o + 1, 500}});
        WriteAnimation(out, "kv", "kv-run-" + side + ".anim", ts, Run(o + 2, 6, 80));
        // Rising, then falling for as long as the jump lasts.
        WriteAnimation(out, "kv", "kv-jump-" + side + ".anim", ts, {{o + 8, 250}, {o + 9, 4000}});
        WriteAnimation(out, "kv", "kv-look-" + side + ".anim", ts, {{o + 10, 500}, {o + 11, 500}});
        WriteAnimation(out, "kv", "kv-whip-" + side + ".anim", ts, Run(o + 12, 4, 60));
    }
    WriteAnimation(out, "kv", "kv-climb.anim", ts, Run(32, 4, 120));
    WriteAnimation(out, "kv", "kv-caught.anim", ts, {{36, 150}, {37, 350}, {38, 300}, {39, 2000}});
}

// Hiding: the 32 by 32 frame is centred 10 pixels ahead of and 8 above the
// character, so its normal body stands at columns -2 to 13, rows 16 to 31
// (facing right). It ducks and slips forward into the dark.
void WriteHideSheet(Output& out)
{
    const Look look = ExplorerLook();
    Sheet sheet(6, 2, 32, 32);
    const Canvas standing = DrawFigure(look, IdlePose(0), View::Side);
    const Canvas crouch = DrawFigure(look, CaughtPose(2), View::Side);
    const Rgba shadow{18, 14, 26, 255};
    for (int i = 0; i < 6; ++i)
    {
        Canvas frame(32, 32);
        if (i == 0)
        {
            frame.Blit(standing, -2, 16);
        }
        else if (i < 5)
        {
            Canvas body = crouch;
            const float dark[5] = {1.0f, 0.8f, 0.55f, 0.35f, 0.0f};
            if (i >= 2)
            {
                Canvas silhouette = body;
                silhouette.Recolor(shadow);
                silhouette.Fade(1.0f - dark[i]);
                body.Fade(dark[i]);
                body.Blit(silhouette, 0, 0);
            }
            body.Fade(i == 4 ? 0.6f : 1.0f);
            frame.Blit(body, -2 + i * 3, 16 - (i >= 3 ? i - 2 : 0));
        }
        // Eyes glint in the dark while the body fades.
        if (i >= 3)
        {
            const int ex = -2 + i * 3 + 9, ey = 16 - (i - 2) + 4 + 2;
            const uint8_t alpha = i == 5 ? 140 : 220;
            frame.Set(ex, ey, {250, 240, 200, alpha});
            frame.Set(ex - 2, ey, {250, 240, 200, alpha});
        }
        sheet.Put(i, frame);
        sheet.Put(6 + i, frame.MirroredX());
    }
    sheet.Write(out, "actors", "kv-hide");

    const std::string ts = "kv-hide.ts";
    auto reversed = [](int first)
    {
        std::vector<AnimFrame> f;
        for (int i = 5; i >= 0; --i)
        {
            f.push_back({first + i, 80});
        }
        return f;
    };
    WriteAnimation(out, "kv", "kv-hide-right.anim", ts, Run(0, 6, 80));
    WriteAnimation(out, "kv", "kv-hide-left.anim", ts, Run(6, 6, 80));
    WriteAnimation(out, "kv", "kv-unhide-right.anim", ts, reversed(0));
    WriteAnimation(out, "kv", "kv-unhide-left.anim", ts, reversed(6));
}

} // namespace

void WritePlayer(Output& out)
{
    WriteMainSheet(out);
    WriteHideSheet(out);
}

} // namespace Tools
