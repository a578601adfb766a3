// Guards: a patrol walk in both directions, lantern held out in front; the
// mark a guard's alert throws up, and the door that lets more guards out.
#include "tools/make_art/Art.h"
#include "tools/make_art/Figure.h"
#include "tools/make_art/Sheet.h"

namespace Tools
{
namespace
{

const Point kWalkFoot[4] = {{10, 15}, {8, 15}, {5, 15}, {7, 14}};
const Point kWalkKnee[4] = {{9, 13}, {8, 13}, {6, 13}, {8, 12}};
const Point kWalkHand[4] = {{8, 10}, {7, 10}, {5, 10}, {6, 10}};

Pose WalkPose(int phase)
{
    Pose p;
    const int a = phase, b = (phase + 2) % 4;
    p.bob = phase % 2;
    p.frontFoot = kWalkFoot[a];
    p.frontKnee = kWalkKnee[a];
    p.backFoot = kWalkFoot[b];
    p.backKnee = kWalkKnee[b];
    p.backHand = kWalkHand[a];
    p.backHand.y += p.bob;
    p.frontHand = {10, 8 + p.bob}; // the lantern arm stays out
    return p;
}

// The alert mark: a red and yellow "!" that pops up and fades.
Canvas AlertMark(int age)
{
    Canvas c(8, 8);
    const uint8_t alpha[4] = {255, 255, 230, 130};
    const Rgba fill = WithAlpha({255, 226, 80, 255}, alpha[age]);
    const Rgba edge = WithAlpha({214, 40, 36, 255}, alpha[age]);
    const int top = age == 0 ? 2 : 1;
    c.FillRect(3, top, 2, 4 - (age == 0 ? 1 : 0), fill);
    c.FillRect(3, 6, 2, 1, fill);
    if (age >= 1)
    {
        // A red rim while it is big.
        c.Outline(edge);
    }
    return c;
}

// A heavy wooden door with iron bands and a barred, lamp-lit window, in a stone
// frame, 16 by 32: the guards' quarters behind it.
Canvas Door()
{
    Canvas c(16, 32);
    const Palette pal = {
        {'s', {128, 120, 136, 255}}, // frame stone
        {'S', {168, 160, 176, 255}},
        {'w', {130, 84, 46, 255}}, // planks
        {'W', {160, 108, 62, 255}},
        {'d', {86, 54, 32, 255}},
        {'i', {70, 70, 84, 255}}, // iron
        {'I', {130, 130, 146, 255}},
        {'g', {255, 204, 96, 255}}, // lamplight behind the bars
        {'G', {214, 140, 50, 255}},
    };
    c.Pattern(0, 1,
              {
                  "....SSSSSSSS....",
                  "..SSssssssssSS..",
                  ".Sss.dddddd.ssS.",
                  ".Ss.dWwwwWwd.sS.",
                  "Ss.dWwigiGwwd.sS",
                  "Ss.dWwgigiwwd.sS",
                  "Ss.dWwiGigwwd.sS",
                  "Ss.dWwwwwwwwd.sS",
                  "Ss.dIIIIIIIId.sS",
                  "Ss.dWwwdWwwwd.sS",
                  "Ss.dWwwdWwwwd.sS",
                  "Ss.dWwwdWwwwd.sS",
                  "Ss.dWwwdWwwwd.sS",
                  "Ss.dWwwdWwwwd.sS",
                  "Ss.dWwwdWwIwd.sS",
                  "Ss.dWwwdWwIwd.sS",
                  "Ss.dWwwdWwwwd.sS",
                  "Ss.dWwwdWwwwd.sS",
                  "Ss.dWwwdWwwwd.sS",
                  "Ss.dIIIIIIIId.sS",
                  "Ss.dWwwdWwwwd.sS",
                  "Ss.dWwwdWwwwd.sS",
                  "Ss.dWwwdWwwwd.sS",
                  "Ss.dWwwdWwwwd.sS",
                  "Ss.dWwwdWwwwd.sS",
                  "Ss.dWwwdWwwwd.sS",
                  "Ss.dIIIIIIIId.sS",
                  "Ss.dWwwdWwwwd.sS",
                  "Ss.dddddddddd.sS",
                  "SSSSSSSSSSSSSSSS",
                  "ssssssssssssssss",
              },
              pal);
    c.Outline({22, 16, 24, 255});
    return c;
}

} // namespace

void WriteGuard(Output& out)
{
    const Look look = GuardLook();
    Sheet sheet(4, 2, 16, 16);
    for (int i = 0; i < 4; ++i)
    {
        const Canvas frame = DrawFigure(look, WalkPose(i), View::Side);
        sheet.Put(i, frame);
        sheet.Put(4 + i, frame.MirroredX());
    }
    sheet.Write(out, "actors", "guard");
    WriteAnimation(out, "guard", "guard-walk-right.anim", "guard.ts", Run(0, 4, 150));
    WriteAnimation(out, "guard", "guard-walk-left.anim", "guard.ts", Run(4, 4, 150));

    Sheet alert(4, 1, 8, 8);
    for (int i = 0; i < 4; ++i)
    {
        alert.Put(i, AlertMark(i));
    }
    alert.Write(out, "objects", "guard-alert");
    WriteAnimation(out, "guard", "guard-alert.anim", "guard-alert.ts", {{0, 80}, {1, 220}, {2, 200}, {3, 160}});
    WriteImage(out, "objects", "guard-door.png", Door());
}

} // namespace Tools
