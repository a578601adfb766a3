// Spiders: a fire spider with a glowing back that walks over lava on high,
// arched legs.
#include "tools/make_art/Art.h"
#include "tools/make_art/Figure.h"
#include "tools/make_art/Sheet.h"

namespace Tools
{
namespace
{

const Rgba kOutline{22, 16, 24, 255};
const Rgba kShell{104, 54, 50, 255};
const Rgba kShellLight{150, 84, 70, 255};
const Rgba kLeg{170, 92, 70, 255};
const Rgba kLegFar{112, 60, 52, 255};
const Rgba kGlow{255, 140, 40, 255};
const Rgba kGlowHot{255, 224, 120, 255};
const Rgba kEye{255, 230, 90, 255};

// One leg: from the body up to an arched knee, then down to the floor (row 15).
void Leg(Canvas& c, Point hip, Point knee, int footX, Rgba color)
{
    c.Line(hip.x, hip.y, knee.x, knee.y, color);
    c.Line(knee.x, knee.y, footX, 15, color);
}

// Facing right. The legs on each side step in two alternating groups. They are
// thin lines without an outline, so they stay apart; only the body is outlined.
Canvas Spider(int phase)
{
    Canvas c(16, 16);
    const int shift[4] = {1, 0, -1, 0};
    const int a = shift[phase], b = shift[(phase + 2) % 4];
    const int bob = phase % 2;

    // Far legs, darker, behind the body.
    Leg(c, {6, 10 + bob}, {4, 5 + bob}, 3 + b, kLegFar);
    Leg(c, {9, 10 + bob}, {11, 5 + bob}, 12 + a, kLegFar);

    Canvas body(16, 16);
    // Abdomen behind, head in front; the abdomen glows in a cross.
    body.FillEllipse(6, 10 + bob, 3, 2, kShell);
    body.FillEllipse(11, 11 + bob, 2, 1, kShell);
    body.Line(4, 9 + bob, 7, 9 + bob, kShellLight);
    body.Set(6, 10 + bob, kGlowHot);
    body.Set(5, 10 + bob, kGlow);
    body.Set(7, 10 + bob, kGlow);
    body.Set(6, 11 + bob, kGlow);
    body.Set(4, 11 + bob, kGlow);
    body.Set(12, 11 + bob, kEye);
    body.Set(13, 11 + bob, kEye);
    body.Set(13, 12 + bob, {220, 220, 210, 255}); // fang
    body.Outline(kOutline);
    c.Blit(body, 0, 0);

    // Near legs on top: two arching back, two arching forward.
    Leg(c, {4, 11 + bob}, {1, 6 + bob}, 0 + a, kLeg);
    Leg(c, {6, 12 + bob}, {3, 8 + bob}, 2 + b, kLeg);
    Leg(c, {9, 12 + bob}, {12, 8 + bob}, 13 + a, kLeg);
    Leg(c, {10, 11 + bob}, {14, 6 + bob}, 15 + b, kLeg);
    return c;
}

} // namespace

void WriteSpider(Output& out)
{
    Sheet sheet(4, 2, 16, 16);
    for (int i = 0; i < 4; ++i)
    {
        const Canvas frame = Spider(i);
        sheet.Put(i, frame);
        sheet.Put(4 + i, frame.MirroredX());
    }
    sheet.Write(out, "actors", "spider");
    WriteAnimation(out, "spider", "spider-walk-right.anim", "spider.ts", Run(0, 4, 160));
    WriteAnimation(out, "spider", "spider-walk-left.anim", "spider.ts", Run(4, 4, 160));
}

} // namespace Tools
