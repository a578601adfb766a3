#pragma once

#include "tools/common/Canvas.h"

namespace Tools
{

// The colours and headwear of a 16 by 16 character.
struct Look
{
    enum class Hat
    {
        Fedora,
        Helmet,
    };

    Hat hat = Hat::Fedora;
    Rgba outline, skin, skinShade, hair, eye;
    Rgba hatTop, hatBrim, hatBand;
    Rgba shirt, shirtShade, belt;
    Rgba pants, pantsShade, boots;
    bool mustache = false;
    bool lantern = false; // carried in the front hand
};

struct Point
{
    int x, y;
};

// Where the limbs go in one frame of a figure facing right, in frame pixels.
// Feet stand on row 15; the upper body sinks by bob.
struct Pose
{
    int bob = 0;
    Point backKnee{7, 13}, backFoot{6, 15};
    Point frontKnee{8, 13}, frontFoot{9, 15};
    Point backHand{6, 10}, frontHand{9, 10};
};

enum class View
{
    Side,  // facing right
    Back,  // climbing
    Front, // caught
};

// A character frame, outlined; mirror it for the left-facing frames.
Canvas DrawFigure(const Look& look, const Pose& pose, View view);

// The player's and a guard's look.
Look ExplorerLook();
Look GuardLook();

} // namespace Tools
