// Mummies: a tall bandaged figure, 16 by 24, that shuffles with its arms out,
// lurches at a run and stands dazed when a chase ends.
#include "tools/make_art/Art.h"
#include "tools/make_art/Figure.h"
#include "tools/make_art/Sheet.h"

#include <cstdlib>

namespace Tools
{
namespace
{

const Rgba kOutline{22, 16, 24, 255};
const Rgba kWrapLight{226, 216, 180, 255};
const Rgba kWrapMid{186, 174, 134, 255};
const Rgba kWrapDark{134, 120, 90, 255};
const Rgba kMask{255, 0, 255, 255}; // any colour: replaced by the wrapping
const Rgba kEye{150, 255, 120, 255};

// Where the limbs go in one frame, facing right; feet stand on row 23.
struct MummyPose
{
    Point head{8, 4};
    int lean = 0; // the shoulders' shift towards the facing side
    int bob = 0;
    Point backHand{13, 10}, frontHand{14, 9};
    Point backKnee{7, 19}, backFoot{6, 23};
    Point frontKnee{9, 19}, frontFoot{10, 23};
};

void Thick(Canvas& c, Point a, Point b, Rgba color)
{
    c.Line(a.x, a.y, b.x, b.y, color);
    c.Line(a.x, a.y + 1, b.x, b.y + 1, color);
}

void Leg(Canvas& c, Point hip, Point knee, Point foot, Rgba color)
{
    c.Line(hip.x, hip.y, knee.x, knee.y, color);
    c.Line(hip.x + 1, hip.y, knee.x + 1, knee.y, color);
    c.Line(knee.x, knee.y, foot.x, foot.y, color);
    c.Line(knee.x + 1, knee.y, foot.x + 1, foot.y, color);
}

// Bandage strips wind round the body, slanting a little; the far side is in shadow.
void Wrap(Canvas& c, bool far)
{
    for (int y = 0; y < c.Height(); ++y)
    {
        for (int x = 0; x < c.Width(); ++x)
        {
            if (c.Get(x, y).a == 0)
            {
                continue;
            }
            const int band = (2 * y + x / 2) % 6;
            Rgba color = band == 0 ? kWrapDark : band == 1 || band == 5 ? kWrapMid : kWrapLight;
            if (far)
            {
                color = Shade(color, 0.7f);
            }
            c.Set(x, y, color);
        }
    }
}

// Wraps and outlines one part of the figure on its own before it goes on, so
// that a limb in front of the body keeps a dark edge against it.
void Finish(Canvas& target, Canvas& part, bool far)
{
    Wrap(part, far);
    part.Outline(kOutline);
    target.Blit(part, 0, 0);
}

Canvas DrawMummy(const MummyPose& pose)
{
    Canvas c(16, 24);
    const int b = pose.bob;
    const Point backHip{7, 16 + b}, frontHip{8, 16 + b};
    const Point backShoulder{6 + pose.lean, 9 + b}, frontShoulder{8 + pose.lean, 9 + b};

    Canvas far(16, 24);
    Leg(far, backHip, pose.backKnee, pose.backFoot, kMask);
    Thick(far, backShoulder, pose.backHand, kMask);
    Finish(c, far, true);

    // Torso, narrowing to the hips, and the head a little forward of the neck.
    Canvas body(16, 24);
    for (int y = 8 + b; y <= 17 + b; ++y)
    {
        const int shift = pose.lean * (17 + b - y) / 9;
        const bool hips = y >= 15 + b;
        body.FillRect(5 + shift + (hips ? 1 : 0), y, hips ? 4 : 5, 1, kMask);
    }
    const Point h{pose.head.x, pose.head.y + b};
    body.FillEllipse(h.x, h.y, 2, 3, kMask);
    body.FillRect(h.x - 1, h.y + 3, 2, 1, kMask);
    Wrap(body, false);
    // A dark gap in the wrapping with a glowing eye in it.
    body.Set(h.x + 1, h.y, {50, 40, 36, 255});
    body.Set(h.x + 2, h.y, kEye);
    body.Set(h.x + 1, h.y + 1, {50, 40, 36, 255});
    body.Set(h.x + 2, h.y + 1, {50, 40, 36, 255});
    // A loose strip trails from the back of the head.
    body.Set(h.x - 3, h.y + 2, kWrapMid);
    body.Set(h.x - 4, h.y + 3, kWrapDark);
    body.Outline(kOutline);
    c.Blit(body, 0, 0);

    Canvas leg(16, 24);
    Leg(leg, frontHip, pose.frontKnee, pose.frontFoot, kMask);
    Finish(c, leg, false);
    Canvas arm(16, 24);
    Thick(arm, frontShoulder, pose.frontHand, kMask);
    Finish(c, arm, false);
    return c;
}

// A slow shuffle: stiff legs in short steps, arms held out in front.
MummyPose WalkPose(int phase)
{
    const int foot[4] = {11, 9, 6, 8};
    const int knee[4] = {10, 9, 7, 8};
    MummyPose p;
    p.bob = phase % 2;
    const int a = phase, o = (phase + 2) % 4;
    p.frontFoot = {foot[a], 23};
    p.frontKnee = {knee[a], 19 + p.bob};
    p.backFoot = {foot[o] - 1, 23};
    p.backKnee = {knee[o] - 1, 19 + p.bob};
    p.frontHand = {14, 9 + p.bob + (phase == 1 ? 1 : 0)};
    p.backHand = {13, 10 + p.bob + (phase == 3 ? 1 : 0)};
    return p;
}

// A lurching run: leaning in, long strides, arms flailing.
MummyPose RunPose(int phase)
{
    const Point foot[4] = {{13, 23}, {10, 22}, {4, 23}, {7, 21}};
    const Point knee[4] = {{11, 19}, {10, 18}, {6, 19}, {9, 18}};
    const Point hand[4] = {{14, 6}, {14, 9}, {13, 12}, {14, 9}};
    MummyPose p;
    p.lean = 2;
    p.head = {10, 5};
    p.bob = phase % 2;
    const int a = phase, o = (phase + 2) % 4;
    p.frontFoot = foot[a];
    p.frontKnee = knee[a];
    p.backFoot = foot[o];
    p.backKnee = knee[o];
    p.frontHand = hand[a];
    p.backHand = hand[o];
    p.frontHand.y += p.bob;
    p.backHand.y += p.bob;
    return p;
}

// Dazed: arms hanging, head lolling from side to side, a star circling above.
Canvas Stunned(int phase)
{
    MummyPose p;
    p.head = phase == 0 ? Point{7, 5} : Point{9, 5};
    p.lean = phase == 0 ? -1 : 0;
    p.frontHand = {10, 15};
    p.backHand = {5, 15};
    p.frontKnee = {9, 19};
    p.frontFoot = {10, 23};
    p.backKnee = {6, 19};
    p.backFoot = {5, 23};
    Canvas c = DrawMummy(p);
    const Rgba star{255, 230, 90, 255};
    const Point at = phase == 0 ? Point{11, 1} : Point{4, 1};
    c.Set(at.x, at.y, star);
    c.Set(at.x - 1, at.y, WithAlpha(star, 150));
    c.Set(at.x + 1, at.y, WithAlpha(star, 150));
    c.Set(at.x, at.y - 1, WithAlpha(star, 150));
    c.Set(at.x, at.y + 1, WithAlpha(star, 150));
    return c;
}

} // namespace

void WriteMummy(Output& out)
{
    // Facing right: 0-3 walk, 4-7 run, 8-9 stunned.
    std::vector<Canvas> right;
    for (int i = 0; i < 4; ++i)
    {
        right.push_back(DrawMummy(WalkPose(i)));
    }
    for (int i = 0; i < 4; ++i)
    {
        right.push_back(DrawMummy(RunPose(i)));
    }
    right.push_back(Stunned(0));
    right.push_back(Stunned(1));
    const int n = static_cast<int>(right.size());
    Sheet sheet(n, 2, 16, 24);
    for (int i = 0; i < n; ++i)
    {
        sheet.Put(i, right[i]);
        sheet.Put(n + i, right[i].MirroredX());
    }
    sheet.Write(out, "actors", "mummy");

    const std::string ts = "mummy.ts";
    const char* sides[2] = {"right", "left"};
    for (int s = 0; s < 2; ++s)
    {
        const int o = s * n;
        const std::string side = sides[s];
        WriteAnimation(out, "mummy", "mummy-walk-" + side + ".anim", ts, Run(o + 0, 4, 220));
        WriteAnimation(out, "mummy", "mummy-run-" + side + ".anim", ts, Run(o + 4, 4, 110));
        WriteAnimation(out, "mummy", "mummy-stun-" + side + ".anim", ts, Run(o + 8, 2, 400));
    }
}

} // namespace Tools
