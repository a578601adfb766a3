// Lava: the glowing ball a spawner or a spider throws, with its splash on stone,
// and the bubbling vent in a lava pit that marks a spawner.
#include "tools/make_art/Art.h"
#include "tools/make_art/Sheet.h"

namespace Tools
{
namespace
{

const Rgba kWhiteHot{255, 250, 214, 255};
const Rgba kYellow{255, 206, 70, 255};
const Rgba kOrange{244, 118, 34, 255};
const Rgba kRed{186, 44, 26, 255};
const Rgba kCooled{96, 40, 34, 255};
const Rgba kSmoke{110, 100, 104, 150};

// The ball in flight (frame 0) centred in the frame, then its splash on the
// floor: the ball's box is 12 high, so the floor it lands on is row 14.
Canvas Ball(int frame)
{
    Canvas c(16, 16);
    switch (frame)
    {
    case 0:
        c.FillCircle(8, 8, 4, WithAlpha(kOrange, 90)); // glow
        c.FillCircle(8, 8, 3, kRed);
        c.FillCircle(8, 8, 2, kOrange);
        c.FillRect(7, 7, 2, 2, kYellow);
        c.Set(7, 7, kWhiteHot);
        break;
    case 1:
        c.FillEllipse(8, 13, 4, 1, kRed);
        c.FillEllipse(8, 12, 3, 1, kOrange);
        c.Line(7, 12, 9, 12, kYellow);
        c.Set(8, 11, kYellow);
        c.Set(4, 10, kOrange);
        c.Set(12, 10, kOrange);
        break;
    case 2:
        c.FillEllipse(8, 13, 6, 1, kRed);
        c.Line(5, 13, 11, 13, kOrange);
        c.Line(7, 12, 9, 12, kYellow);
        c.Set(3, 9, kYellow);
        c.Set(13, 8, kYellow);
        c.Set(8, 8, kOrange);
        c.Set(5, 7, kOrange);
        c.Set(11, 10, kOrange);
        break;
    case 3:
        c.Line(2, 13, 14, 13, kRed);
        c.Line(5, 13, 10, 13, kOrange);
        c.Set(2, 8, kOrange);
        c.Set(14, 7, kOrange);
        c.Set(8, 6, kRed);
        c.Set(5, 5, kRed);
        c.Set(12, 10, kRed);
        break;
    case 4:
        c.Line(3, 13, 13, 13, kCooled);
        c.Set(7, 13, kRed);
        c.Set(1, 10, kRed);
        c.Set(14, 10, kCooled);
        c.Set(8, 5, kCooled);
        break;
    default:
        c.Set(5, 12, kSmoke);
        c.Set(6, 11, kSmoke);
        c.Set(10, 11, kSmoke);
        c.Set(11, 10, kSmoke);
        c.Set(8, 9, WithAlpha(kSmoke, 100));
        break;
    }
    return c;
}

// A ring of dark rock round a hole in the lava surface (which lies about five
// rows down the lava tile), with a bubble swelling and bursting in it.
Canvas Vent(int frame)
{
    Canvas c(16, 16);
    const Rgba rock{70, 50, 52, 255};
    const Rgba rockLight{118, 86, 78, 255};
    const Rgba outline{22, 16, 24, 255};
    Canvas rim(16, 16);
    rim.FillRect(1, 6, 4, 2, rock);
    rim.FillRect(11, 6, 4, 2, rock);
    rim.Line(2, 5, 4, 5, rockLight);
    rim.Line(11, 5, 13, 5, rockLight);
    rim.Set(5, 7, rock);
    rim.Set(10, 7, rock);
    rim.Outline(outline);
    switch (frame)
    {
    case 0:
        c.FillEllipse(8, 7, 2, 1, kOrange);
        c.Set(8, 6, kYellow);
        break;
    case 1:
        c.FillEllipse(8, 6, 3, 2, kOrange);
        c.FillEllipse(8, 6, 2, 1, kYellow);
        c.Set(7, 5, kWhiteHot);
        break;
    case 2:
        c.FillEllipse(8, 5, 3, 3, kRed);
        c.FillEllipse(8, 5, 2, 2, kOrange);
        c.Set(7, 4, kYellow);
        c.Set(7, 3, kWhiteHot);
        break;
    default:
        c.FillEllipse(8, 7, 3, 1, kOrange);
        c.Set(5, 3, kYellow);
        c.Set(11, 2, kYellow);
        c.Set(8, 1, kOrange);
        c.Set(6, 5, kOrange);
        c.Set(10, 4, kRed);
        break;
    }
    c.Blit(rim, 0, 0);
    return c;
}

} // namespace

void WriteLava(Output& out)
{
    Sheet ball(6, 1, 16, 16);
    for (int i = 0; i < 6; ++i)
    {
        ball.Put(i, Ball(i));
    }
    ball.Write(out, "objects", "lavaball");
    // Frame 0 shows while the ball flies (the sprite stands paused); the rest is
    // the splash, played once when it lands.
    WriteAnimation(out, "objects", "lavaball.anim", "lavaball.ts",
                   {{0, 60}, {1, 60}, {2, 70}, {3, 80}, {4, 100}, {5, 120}});

    Sheet vent(4, 1, 16, 16);
    for (int i = 0; i < 4; ++i)
    {
        vent.Put(i, Vent(i));
    }
    vent.Write(out, "objects", "lava-vent");
    WriteAnimation(out, "objects", "lava-vent.anim", "lava-vent.ts", {{0, 300}, {1, 260}, {2, 220}, {3, 140}});
}

} // namespace Tools
