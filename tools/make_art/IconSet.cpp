// The game's icon for desktop menus: the window icon's art in the hicolor theme's sizes.
#include "tools/make_art/IconSet.h"

#include "tools/common/PngWriter.h"

#include <numeric>
#include <string>

namespace Tools
{

const std::vector<int>& IconSizes()
{
    static const std::vector<int> sizes{16, 24, 32, 48, 64, 128, 256};
    return sizes;
}

Canvas ResizeIcon(const Canvas& art, int size)
{
    // Only the width is read, so the art is taken to be square.
    const int side = art.Width();
    if (side <= 0 || size <= 0)
    {
        return Canvas();
    }
    // The smallest enlargement whose side is a multiple of size. For 32 to 48 the gcd is 16, so up
    // is 3, the enlarged side 96 and down 2: each output pixel averages a 2 by 2 block.
    const int up = size / std::gcd(size, side);
    const Canvas big = art.Scaled(up);
    const int down = side * up / size;
    if (down == 1)
    {
        return big;
    }
    Canvas out(size, size);
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            double r = 0, g = 0, b = 0, a = 0;
            for (int j = 0; j < down; ++j)
            {
                for (int i = 0; i < down; ++i)
                {
                    const Rgba p = big.Get(x * down + i, y * down + j);
                    // Weighting by alpha keeps the colour of transparent pixels from tinting the
                    // edges.
                    r += p.r * p.a;
                    g += p.g * p.a;
                    b += p.b * p.a;
                    a += p.a;
                }
            }
            Rgba c;
            // A fully transparent block would divide by zero, so it keeps the default colour.
            if (a > 0)
            {
                c.r = static_cast<uint8_t>(r / a + 0.5);
                c.g = static_cast<uint8_t>(g / a + 0.5);
                c.b = static_cast<uint8_t>(b / a + 0.5);
                // Alpha is averaged over the whole block, transparent pixels included; adding 0.5
                // rounds to nearest.
                c.a = static_cast<uint8_t>(a / (down * down) + 0.5);
            }
            out.Set(x, y, c);
        }
    }
    return out;
}

void WriteIconSet(Output& out)
{
    const Canvas art = IconArt();
    for (int size : IconSizes())
    {
        const std::string n = std::to_string(size);
        out.Binary("icons/hicolor/" + n + "x" + n + "/apps/brellomar.png", EncodePng(ResizeIcon(art, size)));
    }
}

} // namespace Tools
