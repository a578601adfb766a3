// Raptors: a small green hunter, 24 by 16, that sprints on two legs and leaps
// out of the tall grass claws first.
#include "tools/make_art/Art.h"
#include "tools/make_art/Figure.h"
#include "tools/make_art/Sheet.h"

namespace Tools
{
namespace
{

const Rgba kOutline{22, 16, 24, 255};
const Rgba kSkin{104, 156, 72, 255};
const Rgba kSkinDark{62, 104, 52, 255};
const Rgba kBelly{196, 204, 122, 255};
const Rgba kStripe{46, 76, 40, 255};
const Rgba kClaw{236, 230, 210, 255};

struct RaptorPose
{
    int rise = 0;     // the body and head lift by this many rows
    int tailLift = 0; // the tail tip rises by this many rows
    Point backKnee{9, 13}, backFoot{8, 15};
    Point frontKnee{12, 13}, frontFoot{13, 15};
    Point hand{16, 11};
    bool jawOpen = false;
};

void Leg(Canvas& c, Point hip, Point knee, Point foot, Rgba color)
{
    // A strong thigh, a thin shin and a clawed foot pointing forward.
    c.Line(hip.x, hip.y, knee.x, knee.y, color);
    c.Line(hip.x + 1, hip.y, knee.x + 1, knee.y, color);
    c.Line(knee.x, knee.y, foot.x, foot.y, color);
    c.Set(foot.x + 1, foot.y, color);
    c.Set(foot.x + 2, foot.y, kClaw);
}

Canvas DrawRaptor(const RaptorPose& p)
{
    Canvas c(24, 16);
    const int r = -p.rise;
    Canvas far(24, 16);
    Leg(far, {9, 11 + r}, p.backKnee, p.backFoot, kSkinDark);
    far.Outline(kOutline);
    c.Blit(far, 0, 0);

    Canvas body(24, 16);
    // The tail tapers from the hips back to a point.
    body.Line(1, 6 + r - p.tailLift, 6, 8 + r, kSkin);
    body.Line(2, 7 + r - p.tailLift, 7, 9 + r, kSkin);
    body.Line(4, 8 + r, 8, 10 + r, kSkin);
    body.FillEllipse(11, 9 + r, 4, 2, kSkin);
    // The neck rises to the head.
    body.Line(14, 8 + r, 16, 5 + r, kSkin);
    body.Line(15, 8 + r, 17, 5 + r, kSkin);
    body.Line(13, 9 + r, 15, 7 + r, kSkin);
    const Palette pal = {{'g', kSkin}, {'d', kSkinDark}, {'e', {250, 220, 70, 255}},
                         {'k', {20, 14, 18, 255}}, {'t', kClaw}, {'m', {200, 70, 70, 255}}};
    body.Pattern(15, 2 + r,
                 p.jawOpen ? std::vector<std::string>{"..ggg...", ".ggekgg.", "gggggggg", "gg.mttt.", "ggggg..."}
                           : std::vector<std::string>{"..ggg...", ".ggekgg.", "gggggggg", "gggggtt.", ".gggg..."},
                 pal);
    // Belly and stripes.
    body.Line(9, 11 + r, 13, 11 + r, kBelly);
    body.Line(14, 9 + r, 15, 8 + r, kBelly);
    for (int x : {8, 11, 14})
    {
        body.Set(x, 7 + r, kStripe);
        body.Set(x - 1, 8 + r, kStripe);
    }
    body.Set(4, 7 + r - p.tailLift / 2, kStripe);
    body.Outline(kOutline);
    c.Blit(body, 0, 0);

    Canvas near(24, 16);
    Leg(near, {11, 11 + r}, p.frontKnee, p.frontFoot, kSkin);
    // A small clawed arm under the neck.
    near.Line(15, 9 + r, p.hand.x, p.hand.y + r, kSkinDark);
    near.Set(p.hand.x + 1, p.hand.y + r, kClaw);
    near.Outline(kOutline);
    c.Blit(near, 0, 0);
    return c;
}

// A sprint: long strides, the body low and level.
RaptorPose RunPose(int phase)
{
    const Point foot[4] = {{15, 15}, {11, 14}, {5, 15}, {9, 13}};
    const Point knee[4] = {{14, 13}, {12, 12}, {8, 13}, {11, 12}};
    RaptorPose p;
    p.rise = phase % 2 == 1 ? 1 : 0;
    const int a = phase, b = (phase + 2) % 4;
    p.frontFoot = foot[a];
    p.frontKnee = knee[a];
    p.backFoot = foot[b];
    p.backKnee = knee[b];
    if (p.rise == 1)
    {
        p.frontKnee.y -= 1;
        p.backKnee.y -= 1;
    }
    p.tailLift = phase % 2;
    p.jawOpen = phase >= 2;
    return p;
}

} // namespace

void WriteRaptor(Output& out)
{
    std::vector<Canvas> right;
    for (int i = 0; i < 4; ++i)
    {
        right.push_back(DrawRaptor(RunPose(i)));
    }
    // Leaping: pushing off with both legs back, then in the air with the claws out.
    RaptorPose push;
    push.rise = 2;
    push.tailLift = 2;
    push.backKnee = {8, 12};
    push.backFoot = {5, 15};
    push.frontKnee = {10, 12};
    push.frontFoot = {7, 15};
    push.hand = {17, 9};
    push.jawOpen = true;
    right.push_back(DrawRaptor(push));
    RaptorPose air;
    air.rise = 2;
    air.tailLift = 3;
    air.backKnee = {12, 11};
    air.backFoot = {13, 13};
    air.frontKnee = {14, 11};
    air.frontFoot = {16, 12};
    air.hand = {18, 8};
    air.jawOpen = true;
    right.push_back(DrawRaptor(air));

    const int n = static_cast<int>(right.size());
    Sheet sheet(n, 2, 24, 16);
    for (int i = 0; i < n; ++i)
    {
        sheet.Put(i, right[i]);
        sheet.Put(n + i, right[i].MirroredX());
    }
    sheet.Write(out, "actors", "raptor");

    const std::string ts = "raptor.ts";
    const char* sides[2] = {"right", "left"};
    for (int s = 0; s < 2; ++s)
    {
        const int o = s * n;
        const std::string side = sides[s];
        WriteAnimation(out, "raptor", "raptor-walk-" + side + ".anim", ts, Run(o, 4, 90));
        // Pushing off, then in the air for as long as the leap lasts.
        WriteAnimation(out, "raptor", "raptor-leap-" + side + ".anim", ts, {{o + 4, 160}, {o + 5, 4000}});
    }
}

} // namespace Tools
