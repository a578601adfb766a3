/*
 * Each sample gets a level, and cells are lowered to the smallest level that reaches them, so a
 * lower value means more light. Taking the minimum makes the result independent of the order of
 * rays and emitters. Cells never rise here, so the caller must fill the light layer with ambient
 * before the first cast.
 */
#pragma once

// The ray casting exactly as the rules read, sample by sample: the plain march that the
// library's caster must match cell for cell (tests) and beat (benchmark).

#include "engine/world/tiles/LightRaycaster.h"
#include "engine/world/tiles/TileLayer.h"

#include <algorithm>
#include <cmath>

namespace LightMarch
{

// delta is in radians and step in world units; both must be above zero or the loops do not
// advance. collision may be null, which leaves out the walls.
inline void Cast(Tamrik::TileLayer& light, const Tamrik::TileLayer* collision, const Tamrik::LightCast& e,
                 int ambient, float delta, float step)
{
    const float a = e.angle * 3.141f / 180.0f;
    float ox = std::cos(a) * e.offsetX;
    float oy = std::sin(a) * e.offsetY;
    // Pushes the origin half a unit away from zero on each axis: an offset of 0 becomes 0.5, and
    // -3 becomes -3.5.
    ox += ox >= 0.0f ? 0.5f : -0.5f;
    oy += oy >= 0.0f ? 0.5f : -0.5f;
    const Tamrik::Vector3 origin(e.position.x + ox, e.position.y + oy, 0.0f, 0.0f);
    const float centre = a;
    const float spread = e.angleSpread * 3.141f / 180.0f;
    // The end is exclusive, so a spread of 0 casts no ray.
    for (float theta = centre - spread / 2.0f; theta < centre + spread / 2.0f; theta += delta)
    {
        int walls = 1;
        // Written as a negation so that a NaN radius is skipped too.
        if (!(e.radius > 0.0f))
        {
            continue;
        }
        for (float d = 0.0f; d < e.radius; d += step)
        {
            Tamrik::Vector3 s(origin.x + d * std::cos(theta), origin.y + d * std::sin(theta), 0.0f, 0.0f);
            if (e.raycast && collision != nullptr)
            {
                Tamrik::Vector3 t =
                    collision->WorldToTileSized(s, collision->tileWidth, collision->tileWidth);
                if (collision->tiles[collision->ClampedIndex(t.x, t.y)] == 1)
                {
                    // The count never falls within a ray, so samples behind a wall stay dimmed.
                    ++walls;
                }
            }
            const float ratio = d / e.radius;
            // Quadratic falloff, truncated: ambient 14 at half the radius gives 3.5, stored as 3.
            int level = static_cast<int>(ambient * (ratio * ratio));
            if (level < ambient * e.brightness)
            {
                level = static_cast<int>(ambient * e.brightness);
            }
            if (walls > 1)
            {
                // The first wall sample makes walls 2 and adds 0.4 of ambient; from the fourth on
                // the full ambient is added, which lights nothing.
                level += static_cast<int>(std::min(walls, 5) / 5.0f * ambient);
            }
            Tamrik::Vector3 t = light.WorldToTileSized(s, light.tileWidth, light.tileWidth);
            const int cx = Tamrik::TileLayer::ClampCoordinate(t.x, light.width);
            const int cy = Tamrik::TileLayer::ClampCoordinate(t.y, light.height);
            auto lower = [&](int x, int y)
            {
                x = std::max(0, std::min(x, light.width - 1));
                y = std::max(0, std::min(y, light.height - 1));
                int& cell = light.tiles[x + y * light.width];
                cell = std::min(cell, level);
            };
            lower(cx, cy);
            // Narrow tiles also lower three cells in each neighbouring column, but not the cells
            // directly above and below.
            if (light.tileWidth <= 4)
            {
                for (int dx : {-1, 1})
                {
                    for (int dy : {0, 1, -1})
                    {
                        lower(cx + dx, cy + dy);
                    }
                }
            }
        }
    }
}

} // namespace LightMarch
