// Guards: a patrol walk in both directions, lantern held out in front.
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
}

} // namespace Tools
