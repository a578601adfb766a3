/*
 * Paints one small character frame from a set of colours, a set of joint positions and a viewing
 * direction. DrawFigure lays the parts down from back to front, so each later part overwrites what
 * it overlaps, and outlines the result at the end. The head comes from rows of letters that
 * HeadRows picks and HeadPalette turns into colours, so the two must agree on the letters.
 * ExplorerLook and GuardLook supply the colours and extras.
 */
#include "tools/make_art/Figure.h"

#include <string>
#include <vector>

namespace Tools
{
namespace
{

Palette HeadPalette(const Look& l)
{
    return {{'h', l.hatTop},    {'H', l.hatBrim}, {'b', l.hatBand}, {'r', l.hair},     {'S', l.skin},
            {'s', l.skinShade}, {'e', l.eye},     {'m', l.hair},    {'o', l.skinShade}};
}

// Returns seven rows of seven letters, four of hat and then three of face; DrawFigure relies on
// that height to make the head meet the torso. A helmet has crown letters where the fedora has its
// band.
std::vector<std::string> HeadRows(const Look& look, View view)
{
    const bool helmet = look.hat == Look::Hat::Helmet;
    std::vector<std::string> top = helmet
                                       ? std::vector<std::string>{"..hhh..", ".hhhhh.", ".hhhhh.", "HHHHHHH"}
                                       : std::vector<std::string>{"..hhh..", ".hhhhh.", ".bbbbb.", "HHHHHHH"};
    std::vector<std::string> face;
    switch (view)
    {
    case View::Side:
        face = {"..rSSe.", "..rSSSs", look.mustache ? "..sSmm." : "...SSs."};
        break;
    case View::Back:
        face = {"..rrr..", "..rrr..", "...s..."};
        break;
    case View::Front:
        face = {".sSSSs.", ".SeSeS.", look.mustache ? "..mmm.." : "..SoS.."};
        break;
    }
    top.insert(top.end(), face.begin(), face.end());
    return top;
}

void Limb(Canvas& c, Point from, Point mid, Point to, Rgba color)
{
    c.Line(from.x, from.y, mid.x, mid.y, color);
    c.Line(mid.x, mid.y, to.x, to.y, color);
}

// Sleeve to the elbow, bare forearm to the hand.
void Arm(Canvas& c, Point shoulder, Point elbow, Point hand, Rgba sleeve, Rgba skin)
{
    c.Line(shoulder.x, shoulder.y, elbow.x, elbow.y, sleeve);
    c.Line(elbow.x, elbow.y, hand.x, hand.y, skin);
    // The forearm line starts on the elbow and paints it in skin colour, so the sleeve takes that
    // pixel back.
    c.Set(elbow.x, elbow.y, sleeve);
}

void Boot(Canvas& c, Point foot, Rgba color, bool sideView)
{
    c.Set(foot.x, foot.y, color);
    // In profile the boot gets a toe pixel on the right, the way the figure faces.
    if (sideView)
    {
        c.Set(foot.x + 1, foot.y, color);
    }
}

// Hangs to the right of the hand: a hand at (10, 8) puts the lantern in columns 11 and 12, rows 8
// to 10.
void Lantern(Canvas& c, Point hand)
{
    const Rgba frame{70, 56, 40, 255};
    const Rgba glow{255, 226, 120, 255};
    c.Set(hand.x + 1, hand.y, frame);
    c.Set(hand.x + 1, hand.y + 1, glow);
    c.Set(hand.x + 2, hand.y + 1, glow);
    c.Set(hand.x + 1, hand.y + 2, frame);
    c.Set(hand.x + 2, hand.y + 2, frame);
}

} // namespace

Canvas DrawFigure(const Look& look, const Pose& pose, View view)
{
    Canvas c(16, 16);
    // The bob moves only hips, shoulders, torso and head. Knees, feet and hands are used exactly
    // as the pose gives them, so a pose whose hands should sink too must add the bob itself.
    const int b = pose.bob;
    const bool side = view == View::Side;

    // Back limbs first, in the darker shade, so the body covers them.
    const Point backHip{side ? 7 : 6, 11 + b}, frontHip{side ? 8 : 9, 11 + b};
    const Point backShoulder{side ? 7 : 5, 7 + b}, frontShoulder{side ? 8 : 10, 7 + b};
    // Elbows are the midpoint in whole pixels: shoulder (8, 7) and hand (10, 8) give (9, 7).
    const Point backElbow{(backShoulder.x + pose.backHand.x) / 2, (backShoulder.y + pose.backHand.y) / 2};
    const Point frontElbow{(frontShoulder.x + pose.frontHand.x) / 2,
                           (frontShoulder.y + pose.frontHand.y) / 2};

    Limb(c, backHip, pose.backKnee, pose.backFoot, look.pantsShade);
    Boot(c, pose.backFoot, Shade(look.boots, 0.8f), side);
    if (side)
    {
        Arm(c, backShoulder, backElbow, pose.backHand, look.shirtShade, look.skinShade);
    }

    // Torso: four columns, a darker column at the back, a belt at the bottom.
    for (int y = 7 + b; y <= 10 + b; ++y)
    {
        for (int x = 6; x <= 9; ++x)
        {
            Rgba col = look.shirt;
            // In profile only column 6 is shaded, from behind both edge columns, from the front
            // none.
            if ((side && x == 6) || (!side && (x == 6 || x == 9) && view == View::Back))
            {
                col = look.shirtShade;
            }
            if (y == 10 + b)
            {
                col = look.belt;
            }
            c.Set(x, y, col);
        }
    }

    Limb(c, frontHip, pose.frontKnee, pose.frontFoot, look.pants);
    Boot(c, pose.frontFoot, look.boots, side);
    // Seen from the front or back, neither arm is hidden by the body, so this one waits until the
    // torso is drawn.
    if (!side)
    {
        Arm(c, backShoulder, backElbow, pose.backHand, look.shirtShade, look.skin);
    }
    Arm(c, frontShoulder, frontElbow, pose.frontHand, Shade(look.shirt, 0.82f), look.skin);
    if (look.lantern && side)
    {
        Lantern(c, pose.frontHand);
    }

    // Seven rows starting at b end at row 6 + b, right above the torso's first row.
    c.Pattern(side ? 4 : 5, b, HeadRows(look, view), HeadPalette(look));
    c.Outline(look.outline);
    return c;
}

Look ExplorerLook()
{
    Look l;
    l.hat = Look::Hat::Fedora;
    l.outline = {22, 16, 24, 255};
    l.skin = {236, 180, 130, 255};
    l.skinShade = {196, 132, 92, 255};
    l.hair = {92, 52, 30, 255};
    l.eye = {30, 22, 30, 255};
    l.hatTop = {138, 88, 46, 255};
    l.hatBrim = {108, 66, 34, 255};
    l.hatBand = {58, 34, 22, 255};
    l.shirt = {206, 178, 112, 255};
    l.shirtShade = {158, 130, 78, 255};
    l.belt = {86, 52, 30, 255};
    l.pants = {100, 84, 64, 255};
    l.pantsShade = {72, 60, 48, 255};
    l.boots = {64, 40, 26, 255};
    return l;
}

Look GuardLook()
{
    Look l;
    l.hat = Look::Hat::Helmet;
    l.outline = {16, 18, 28, 255};
    l.skin = {224, 168, 124, 255};
    l.skinShade = {180, 122, 86, 255};
    l.hair = {48, 36, 30, 255};
    l.eye = {24, 20, 28, 255};
    l.hatTop = {214, 204, 176, 255};
    l.hatBrim = {170, 160, 134, 255};
    l.hatBand = {120, 110, 90, 255};
    l.shirt = {66, 84, 140, 255};
    l.shirtShade = {44, 56, 100, 255};
    l.belt = {200, 168, 72, 255};
    l.pants = {48, 60, 104, 255};
    l.pantsShade = {34, 42, 76, 255};
    l.boots = {30, 26, 30, 255};
    l.mustache = true;
    l.lantern = true;
    return l;
}

} // namespace Tools
