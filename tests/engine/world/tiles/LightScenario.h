#pragma once

// A fixed level for the light recast, shared by its test (golden hash) and its benchmark:
// 200 x 50 collision tiles of 16 units with walls, a light layer of 4-unit tiles over it,
// and 20 emitters with full circles and 90-degree cones of radius 64 to 96.

#include "engine/world/tiles/LightRaycaster.h"
#include "engine/world/tiles/TileLayer.h"

#include <cstdint>
#include <vector>

namespace LightScenario
{

const int kAmbient = 14; // a light tile set of 16 tiles
const float kDelta = 0.02f;
const float kStep = 2.0f;

// A small fixed generator so the scenario never depends on the library's rand().
inline unsigned Next(unsigned& state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

inline void Build(Tamrik::TileLayer& light, Tamrik::TileLayer& collision,
                  std::vector<Tamrik::LightCast>& casts)
{
    Tamrik::TileSetMetrics tiles16;
    tiles16.tileWidth = 16;
    tiles16.tileHeight = 16;
    tiles16.tileCount = 256;
    collision.Init("collision.ts", 200, 50, tiles16);
    collision.origin = Tamrik::Vector3(0.0f, 0.0f, 0.0f, 0.0f);
    unsigned state = 12345u;
    for (int y = 0; y < 50; ++y)
    {
        for (int x = 0; x < 200; ++x)
        {
            int value = 0;
            if (y == 0 || y == 49 || x == 0 || x == 199)
            {
                value = 1;
            }
            else if (Next(state) % 7 == 0)
            {
                value = 1;
            }
            else if (Next(state) % 23 == 0)
            {
                value = 2; // slopes do not block light
            }
            collision.tiles[x + y * 200] = value;
        }
    }

    Tamrik::TileSetMetrics light4;
    light4.tileWidth = 4;
    light4.tileHeight = 4;
    light4.tileCount = kAmbient + 2;
    light.Init("light.ts", 800, 200, light4);

    casts.clear();
    for (int i = 0; i < 20; ++i)
    {
        Tamrik::LightCast cast;
        // Spread over the map, some near its edges so clamping is exercised.
        float x = -1600.0f + 80.0f + static_cast<float>(Next(state) % 3040);
        float y = -400.0f + 40.0f + static_cast<float>(Next(state) % 720);
        if (i == 3)
        {
            x = -1590.0f;
        }
        if (i == 7)
        {
            y = 395.0f;
        }
        cast.position = Tamrik::Vector3(x, y, 1.0f, 0.0f);
        cast.offsetX = static_cast<float>(static_cast<int>(Next(state) % 9) - 4);
        cast.offsetY = static_cast<float>(static_cast<int>(Next(state) % 9) - 4);
        cast.angle = static_cast<float>(Next(state) % 360);
        cast.angleSpread = (i % 2 == 0) ? 360.0f : 90.0f;
        cast.radius = 64.0f + static_cast<float>(Next(state) % 33);
        cast.brightness = static_cast<float>(Next(state) % 6) * 0.1f;
        cast.raycast = (i % 5) != 4;
        casts.push_back(cast);
    }
}

// FNV-1a over the cell values.
inline uint64_t Hash(const Tamrik::TileLayer& layer)
{
    uint64_t hash = 1469598103934665603ull;
    for (int value : layer.tiles)
    {
        for (int b = 0; b < 4; ++b)
        {
            hash ^= static_cast<uint64_t>((static_cast<unsigned>(value) >> (8 * b)) & 0xFFu);
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

} // namespace LightScenario
