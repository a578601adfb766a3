#pragma once

// The light caster as it stood before its per-sample work was cut down, kept here so the
// benchmark can time the library's caster against it in the same run. Not part of the game.

#include "engine/world/tiles/LightRaycaster.h"
#include "engine/world/tiles/TileLayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

class BaselineLightRaycaster
{
public:
    void Cast(Tamrik::TileLayer& light, const Tamrik::TileLayer* collision, const Tamrik::LightCast& cast,
              int ambient, float delta, float step);

private:
    std::vector<float> distances_;
    std::vector<int> levels_;
    std::vector<int> gathered_;
    static const long long kMaxGatherCells = 1 << 18;
};

namespace BaselineDetail
{

// Written unconditionally so it compiles without a branch: which cells get lower is
// not predictable.
inline void Lower(int& cell, int level)
{
    cell = std::min(cell, level);
}

// Lowers a cell and the six cells beside it: the columns on both sides, in its own row
// and the rows on both sides, each clamped to the layer.
inline void Stamp(int* cells, int cx, int cy, int columns, int rows, int level)
{
    const int index = cx + cy * columns;
    const int left = cx > 0 ? index - 1 : index;
    const int right = cx + 1 < columns ? index + 1 : index;
    const int up = cy + 1 < rows ? columns : 0;
    const int down = cy > 0 ? -columns : 0;
    Lower(cells[index], level);
    Lower(cells[left], level);
    Lower(cells[left + up], level);
    Lower(cells[left + down], level);
    Lower(cells[right], level);
    Lower(cells[right + up], level);
    Lower(cells[right + down], level);
}

// A layer's world-to-cell conversion with its tile width on both axes, truncated and
// clamped per axis, as TileLayer::WorldToTileSized and ClampCoordinate do it.
struct CellMap
{
    CellMap() = default;
    explicit CellMap(const Tamrik::TileLayer& layer)
        : originX(layer.origin.x), originY(layer.origin.y), size(static_cast<float>(layer.tileWidth)),
          halfColumns(static_cast<float>(layer.width) * 0.5f),
          halfRows(static_cast<float>(layer.height) * 0.5f), columns(layer.width), rows(layer.height)
    {
        const int w = layer.tileWidth;
        exact = w > 0 && w <= (1 << 20) && (w & (w - 1)) == 0;
        reciprocal = exact ? 1.0f / size : 0.0f;
    }
    // Dividing by a power of two equals multiplying by its exact reciprocal, which is faster.
    float Scale(float v) const { return exact ? v * reciprocal : v / size; }
    int Column(float x) const
    {
        return Tamrik::TileLayer::ClampCoordinate(Scale(x - originX) + halfColumns, columns);
    }
    int Row(float y) const { return Tamrik::TileLayer::ClampCoordinate(Scale(y - originY) + halfRows, rows); }
    int Index(float x, float y) const { return Column(x) + Row(y) * columns; }

    float originX = 0.0f;
    float originY = 0.0f;
    float size = 1.0f;
    float reciprocal = 0.0f;
    bool exact = false;
    float halfColumns = 0.0f;
    float halfRows = 0.0f;
    int columns = 0;
    int rows = 0;
};

} // namespace BaselineDetail

inline void BaselineLightRaycaster::Cast(Tamrik::TileLayer& light, const Tamrik::TileLayer* collision,
                                         const Tamrik::LightCast& cast, int ambient, float delta, float step)
{
    using namespace BaselineDetail;
    if (light.tiles.empty() || !(cast.radius > 0.0f))
    {
        return;
    }
    delta = Tamrik::LightRaycaster::SaneDelta(delta);
    step = Tamrik::LightRaycaster::SaneStep(step);
    ambient = std::max(ambient, 0);
    const float ambientF = static_cast<float>(ambient);

    const float a = Tamrik::LightRaycaster::DegreesToRadians(cast.angle);
    float ox = std::cos(a) * cast.offsetX;
    float oy = std::sin(a) * cast.offsetY;
    ox += ox >= 0.0f ? 0.5f : -0.5f;
    oy += oy >= 0.0f ? 0.5f : -0.5f;
    const float originX = cast.position.x + ox;
    const float originY = cast.position.y + oy;

    // The level of each sample depends only on its distance, so it is the same on every ray.
    distances_.clear();
    levels_.clear();
    const float floorLevel = ambientF * cast.brightness;
    for (float d = 0.0f; d < cast.radius;)
    {
        const float ratio = d / cast.radius;
        int level = static_cast<int>(ambientF * (ratio * ratio));
        if (static_cast<float>(level) < floorLevel)
        {
            level = floorLevel >= ambientF ? ambient : static_cast<int>(floorLevel);
        }
        distances_.push_back(d);
        levels_.push_back(level);
        const float next = d + step;
        if (next == d)
        {
            break; // the step no longer moves the distance on
        }
        d = next;
    }
    // Wall penalties by wall count; from five walls on nothing behind can be lowered any more.
    int wallAdd[5] = {0, 0, 0, 0, 0};
    for (int walls = 2; walls < 5; ++walls)
    {
        wallAdd[walls] = static_cast<int>(static_cast<float>(walls) / 5.0f * ambientF);
    }

    const bool walls = cast.raycast && collision != nullptr && !collision->tiles.empty();
    // Both layers are read with their own tile width on both axes.
    const CellMap wallMap = walls ? CellMap(*collision) : CellMap();
    const int* wallCells = walls ? collision->tiles.data() : nullptr;
    const CellMap lightMap(light);
    const int lw = light.width;
    const int lh = light.height;
    const bool stamp = light.tileWidth <= 4;

    // With the stamp, a cell's final value is the smallest level of any sample centred on
    // it or on a stamp neighbour, so the samples' centre levels are gathered first in a box
    // around the emitter's reach and stamped once per cell at the end. Rays fan out from
    // one point, so this saves most of the stamping.
    int boxLeft = 0;
    int boxTop = 0;
    int boxColumns = 0;
    int boxRows = 0;
    if (stamp)
    {
        boxLeft = lightMap.Column(originX - cast.radius);
        boxTop = lightMap.Row(originY - cast.radius);
        boxColumns = lightMap.Column(originX + cast.radius) - boxLeft + 1;
        boxRows = lightMap.Row(originY + cast.radius) - boxTop + 1;
        const long long boxCells = static_cast<long long>(boxColumns) * boxRows;
        if (boxCells > 0 && boxCells <= kMaxGatherCells)
        {
            // ambient + 1 lowers nothing: no cell holds more than ambient.
            gathered_.assign(static_cast<size_t>(boxCells), ambient + 1);
        }
        else
        {
            boxColumns = 0; // too far-reaching to gather: stamp every sample
            boxRows = 0;
        }
    }
    int* gathered = gathered_.data();
    int* cells = light.tiles.data();

    const float centre = a;
    const float spread = Tamrik::LightRaycaster::DegreesToRadians(cast.angleSpread);
    const float end = centre + spread * 0.5f;
    const size_t samples = distances_.size();
    const float* distances = distances_.data();
    const int* levels = levels_.data();
    for (float theta = centre - spread * 0.5f; theta < end;)
    {
        const float c = std::cos(theta);
        const float s = std::sin(theta);
        int wallCount = 1;
        int lastIndex = -1;
        for (size_t k = 0; k < samples; ++k)
        {
            const float d = distances[k];
            const float sx = originX + d * c;
            const float sy = originY + d * s;
            if (walls && wallCells[wallMap.Index(sx, sy)] == 1)
            {
                ++wallCount;
                if (wallCount >= 5)
                {
                    break; // every later level is at least ambient
                }
            }
            const int cx = lightMap.Column(sx);
            const int cy = lightMap.Row(sy);
            const int level = levels[k] + wallAdd[wallCount];
            const int index = cx + cy * lw;
            if (!stamp)
            {
                Lower(cells[index], level);
                continue;
            }
            const unsigned bx = static_cast<unsigned>(cx - boxLeft);
            const unsigned by = static_cast<unsigned>(cy - boxTop);
            if (bx < static_cast<unsigned>(boxColumns) && by < static_cast<unsigned>(boxRows))
            {
                Lower(gathered[bx + by * boxColumns], level);
                continue;
            }
            // Levels never fall along a ray, so a sample in the cell of the one before it
            // cannot lower anything.
            if (index != lastIndex)
            {
                Stamp(cells, cx, cy, lw, lh, level);
                lastIndex = index;
            }
        }
        const float next = theta + delta;
        if (next == theta)
        {
            break;
        }
        theta = next;
    }

    for (int by = 0; by < boxRows; ++by)
    {
        const int* row = gathered + by * boxColumns;
        for (int bx = 0; bx < boxColumns; ++bx)
        {
            if (row[bx] <= ambient)
            {
                Stamp(cells, boxLeft + bx, boxTop + by, lw, lh, row[bx]);
            }
        }
    }
}
