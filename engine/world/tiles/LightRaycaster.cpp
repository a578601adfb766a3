#include "engine/world/tiles/LightRaycaster.h"

#include "engine/world/tiles/TileLayer.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace Tamrik
{

float LightRaycaster::DegreesToRadians(float degrees)
{
    return degrees * 3.141f / 180.0f;
}

float LightRaycaster::SaneDelta(float delta)
{
    return (delta > 0.0f && std::isfinite(delta)) ? delta : kDefaultDelta;
}

float LightRaycaster::SaneStep(float step)
{
    return (step > 0.0f && std::isfinite(step)) ? step : kDefaultStep;
}

bool LightRaycaster::IsInView(const Vector3& p, const Vector3& q, float width, float height)
{
    return !(std::fabs(p.x - q.x) > width) && !(std::fabs(p.y - q.y) > height);
}

void LightRaycaster::Reset(TileLayer& light, int ambient)
{
    std::fill(light.tiles.begin(), light.tiles.end(), ambient);
}

namespace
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

// TileLayer::ClampCoordinate in single precision and without branches: a fractional
// coordinate truncated into [0, high], NaN reading as 0.
inline int Truncated(float value, float high)
{
#if defined(__SSE2__) || defined(_M_X64)
    __m128 v = _mm_max_ss(_mm_set_ss(value), _mm_setzero_ps()); // NaN gives the second operand
    v = _mm_min_ss(v, _mm_set_ss(high));
    return _mm_cvttss_si32(v);
#else
    value = value > 0.0f ? value : 0.0f; // NaN fails the comparison
    value = value < high ? value : high;
    return static_cast<int>(value);
#endif
}

// A layer's world-to-cell conversion with its tile width on both axes, truncated and
// clamped per axis, as TileLayer::WorldToTileSized and ClampCoordinate do it.
struct CellMap
{
    CellMap() = default;
    explicit CellMap(const TileLayer& layer)
        : originX(layer.origin.x), originY(layer.origin.y), size(static_cast<float>(layer.tileWidth)),
          halfColumns(static_cast<float>(layer.width) * 0.5f),
          halfRows(static_cast<float>(layer.height) * 0.5f),
          lastColumn(static_cast<float>(std::max(layer.width - 1, 0))),
          lastRow(static_cast<float>(std::max(layer.height - 1, 0))), columns(layer.width)
    {
        exact = IsPowerOfTwo(layer.tileWidth);
        reciprocal = exact ? 1.0f / size : 0.0f;
    }
    static bool IsPowerOfTwo(int w) { return w > 0 && w <= (1 << 20) && (w & (w - 1)) == 0; }
    // Dividing by a power of two equals multiplying by its exact reciprocal, which is faster.
    template <bool kExact = false> float Scale(float v) const
    {
        return (kExact || exact) ? v * reciprocal : v / size;
    }
    template <bool kExact = false> int Column(float x) const
    {
        return Truncated(Scale<kExact>(x - originX) + halfColumns, lastColumn);
    }
    template <bool kExact = false> int Row(float y) const
    {
        return Truncated(Scale<kExact>(y - originY) + halfRows, lastRow);
    }
    int Index(float x, float y) const { return Column(x) + Row(y) * columns; }

    float originX = 0.0f;
    float originY = 0.0f;
    float size = 1.0f;
    float reciprocal = 0.0f;
    bool exact = false;
    float halfColumns = 0.0f;
    float halfRows = 0.0f;
    float lastColumn = 0.0f;
    float lastRow = 0.0f;
    int columns = 0;
};

// When the wall layer covers the light layer exactly, with power-of-two tiles 2^shift
// light cells wide, a sample's wall cell is its light cell shifted right: both
// conversions then differ only by that power of two, which rounds alike, and the clamps
// agree. Returns the shift, or -1 when the layers do not line up so.
int WallShift(const TileLayer& light, const TileLayer& walls)
{
    if (!CellMap::IsPowerOfTwo(light.tileWidth) || !CellMap::IsPowerOfTwo(walls.tileWidth) ||
        walls.tileWidth < light.tileWidth || light.origin.x != walls.origin.x ||
        light.origin.y != walls.origin.y)
    {
        return -1;
    }
    int shift = 0;
    while ((light.tileWidth << shift) < walls.tileWidth)
    {
        ++shift;
    }
    const long long columns = static_cast<long long>(walls.width) << shift;
    const long long rows = static_cast<long long>(walls.height) << shift;
    const bool covers =
        columns == light.width && rows == light.height && light.width < (1 << 24) && light.height < (1 << 24);
    return covers ? shift : -1;
}

// What one emitter's rays share.
struct Fan
{
    float originX;
    float originY;
    const float* distances;
    const int* levels;
    size_t samples;
    const int* wallAdd; // by wall count, 1 to 5
    CellMap lightMap;
    CellMap wallMap;
    const int* wallCells;
    int wallShift;
};

// Walks one ray, handing each sample's light cell and level to write, until the walls
// passed leave nothing it could lower (every later level is at least ambient). kFast:
// the light layer has power-of-two tiles and the walls, if any, follow its cells.
template <bool kWalls, bool kFast, typename Write>
inline void Walk(const Fan& fan, float c, float s, Write write)
{
    int wallCount = 1;
    const int* wallCells = fan.wallCells;
    const int shift = fan.wallShift;
    const int wallColumns = fan.wallMap.columns;
    for (size_t k = 0; k < fan.samples; ++k)
    {
        const float d = fan.distances[k];
        const float sx = fan.originX + d * c;
        const float sy = fan.originY + d * s;
        const int cx = fan.lightMap.Column<kFast>(sx);
        const int cy = fan.lightMap.Row<kFast>(sy);
        if (kWalls)
        {
            const int wall = kFast ? (cx >> shift) + (cy >> shift) * wallColumns : fan.wallMap.Index(sx, sy);
            wallCount += static_cast<int>(wallCells[wall] == 1);
            if (wallCount >= 5)
            {
                break;
            }
        }
        write(cx, cy, fan.levels[k] + fan.wallAdd[wallCount]);
    }
}

template <typename Write> inline void WalkRay(const Fan& fan, float c, float s, Write write)
{
    const bool exact = fan.lightMap.exact;
    if (fan.wallCells == nullptr)
    {
        exact ? Walk<false, true>(fan, c, s, write) : Walk<false, false>(fan, c, s, write);
    }
    else if (exact && fan.wallShift >= 0)
    {
        Walk<true, true>(fan, c, s, write);
    }
    else
    {
        Walk<true, false>(fan, c, s, write);
    }
}

// The gathered box of one emitter: where a layer cell's lowest centre level is kept.
struct Box
{
    int* gathered;
    int base;   // index of layer cell (0, 0); cell (x, y) is at base + x + y * stride
    int stride; // box columns and margins
    float left; // the box's first and last layer columns and rows
    float right;
    float top;
    float bottom;
};

#if defined(__SSE2__) || defined(_M_X64)
constexpr bool kFourRays = true;

inline __m128i Load4(const int* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// The lane-wise minimum of 32-bit integers, which SSE2 lacks.
inline __m128i Min4(__m128i a, __m128i b)
{
    const __m128i greater = _mm_cmpgt_epi32(a, b);
    return _mm_or_si128(_mm_and_si128(greater, b), _mm_andnot_si128(greater, a));
}

// Walks four rays at once into the box: the sample points and their cells lane by lane
// in the same single-precision steps as Walk, then the walls and levels per ray. Needs
// the fast case of Walk, with layer and box sides below 2^15 (cells are packed in 16 bits).
// Every sample lies within the emitter's radius and so inside its box; clamping to the box
// keeps that true whatever the arithmetic does.
template <bool kWalls> void WalkFour(const Fan& fan, const float* c, const float* s, const Box& box)
{
    const __m128 cosines = _mm_loadu_ps(c);
    const __m128 sines = _mm_loadu_ps(s);
    const __m128 originX = _mm_set1_ps(fan.originX);
    const __m128 originY = _mm_set1_ps(fan.originY);
    const __m128 layerX = _mm_set1_ps(fan.lightMap.originX);
    const __m128 layerY = _mm_set1_ps(fan.lightMap.originY);
    const __m128 reciprocal = _mm_set1_ps(fan.lightMap.reciprocal);
    const __m128 halfColumns = _mm_set1_ps(fan.lightMap.halfColumns);
    const __m128 halfRows = _mm_set1_ps(fan.lightMap.halfRows);
    const __m128 left = _mm_set1_ps(box.left);
    const __m128 right = _mm_set1_ps(box.right);
    const __m128 top = _mm_set1_ps(box.top);
    const __m128 bottom = _mm_set1_ps(box.bottom);
    // Row and column packed as 16-bit halves, so one multiply-add makes the index.
    const __m128i boxRow = _mm_set1_epi32(1 | (box.stride << 16));
    const __m128i wallRow = _mm_set1_epi32(1 | (fan.wallMap.columns << 16));
    const __m128i base = _mm_set1_epi32(box.base);
    const __m128i shift = _mm_cvtsi32_si128(fan.wallShift);
    const int* wallCells = fan.wallCells;
    int* gathered = box.gathered;
    // The wall penalty as the scalar table computes it: trunc(walls / 5 * ambient), none
    // for a single wall count; a count stops at 5, past which nothing is lowered.
    const __m128 five = _mm_set1_ps(5.0f);
    const __m128 ambient = _mm_set1_ps(static_cast<float>(fan.wallAdd[5]));
    const __m128i one = _mm_set1_epi32(1);
    const __m128i most = _mm_set1_epi32(5);
    __m128i walls = one;
    __m128i penalty = _mm_setzero_si128();
    alignas(16) int at[4];
    alignas(16) int wall[4];
    alignas(16) int levels[4];
    for (size_t k = 0; k < fan.samples; ++k)
    {
        const __m128 d = _mm_set1_ps(fan.distances[k]);
        const __m128 sx = _mm_add_ps(originX, _mm_mul_ps(d, cosines));
        const __m128 sy = _mm_add_ps(originY, _mm_mul_ps(d, sines));
        __m128 u = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(sx, layerX), reciprocal), halfColumns);
        __m128 v = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(sy, layerY), reciprocal), halfRows);
        u = _mm_min_ps(_mm_max_ps(u, left), right); // NaN gives the second operand
        v = _mm_min_ps(_mm_max_ps(v, top), bottom);
        const __m128i cx = _mm_cvttps_epi32(u);
        const __m128i cy = _mm_cvttps_epi32(v);
        const __m128i packed = _mm_or_si128(cx, _mm_slli_epi32(cy, 16));
        _mm_store_si128(reinterpret_cast<__m128i*>(at), _mm_add_epi32(_mm_madd_epi16(packed, boxRow), base));
        if (kWalls)
        {
            const __m128i wx = _mm_srl_epi32(cx, shift);
            const __m128i wy = _mm_srl_epi32(cy, shift);
            const __m128i wallPacked = _mm_or_si128(wx, _mm_slli_epi32(wy, 16));
            _mm_store_si128(reinterpret_cast<__m128i*>(wall), _mm_madd_epi16(wallPacked, wallRow));
            const __m128i solid = _mm_cmpeq_epi32(_mm_setr_epi32(wallCells[wall[0]], wallCells[wall[1]],
                                                                 wallCells[wall[2]], wallCells[wall[3]]),
                                                  one);
            // Counts stay below 2^15, so the 16-bit minimum is the 32-bit one.
            walls = _mm_min_epi16(_mm_sub_epi32(walls, solid), most);
            const __m128 ratio = _mm_div_ps(_mm_cvtepi32_ps(walls), five);
            penalty =
                _mm_andnot_si128(_mm_cmpeq_epi32(walls, one), _mm_cvttps_epi32(_mm_mul_ps(ratio, ambient)));
        }
        _mm_store_si128(reinterpret_cast<__m128i*>(levels),
                        _mm_add_epi32(_mm_set1_epi32(fan.levels[k]), penalty));
        Lower(gathered[at[0]], levels[0]);
        Lower(gathered[at[1]], levels[1]);
        Lower(gathered[at[2]], levels[2]);
        Lower(gathered[at[3]], levels[3]);
        if (kWalls && _mm_movemask_epi8(_mm_cmpeq_epi32(walls, most)) == 0xFFFF)
        {
            break;
        }
    }
}
#else
constexpr bool kFourRays = false;

template <bool kWalls> void WalkFour(const Fan&, const float*, const float*, const Box&) {}
#endif

} // namespace

void LightRaycaster::Reserve(const TileLayer& light, float radius, float step)
{
    if (!(radius > 0.0f) || !(radius < 1.0e6f))
    {
        return;
    }
    step = SaneStep(step);
    const double samples = static_cast<double>(radius) / step + 2.0;
    if (samples < 1.0e6)
    {
        distances_.reserve(static_cast<size_t>(samples));
        levels_.reserve(static_cast<size_t>(samples));
    }
    if (light.tileWidth > 0 && light.tileWidth <= 4)
    {
        // The gathering box: the reach across both ways, a cell more at each side, and the
        // margin of two empty cells all round; the column minima take one of its rows.
        const double side = 2.0 * radius / light.tileWidth + 7.0;
        if (side * side <= static_cast<double>(kMaxGatherCells))
        {
            gathered_.reserve(static_cast<size_t>(side * side));
            column_.reserve(static_cast<size_t>(side));
        }
    }
}

void LightRaycaster::Cast(TileLayer& light, const TileLayer* collision, const LightCast& cast, int ambient,
                          float delta, float step)
{
    if (light.tiles.empty() || !(cast.radius > 0.0f))
    {
        return;
    }
    delta = SaneDelta(delta);
    step = SaneStep(step);
    ambient = std::max(ambient, 0);
    const float ambientF = static_cast<float>(ambient);

    const float a = DegreesToRadians(cast.angle);
    float ox = std::cos(a) * cast.offsetX;
    float oy = std::sin(a) * cast.offsetY;
    ox += ox >= 0.0f ? 0.5f : -0.5f;
    oy += oy >= 0.0f ? 0.5f : -0.5f;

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
    // Wall penalties by wall count; from five walls on nothing behind can be lowered any more,
    // so five stands for them all with ambient, which lowers nothing.
    int wallAdd[6] = {0, 0, 0, 0, 0, ambient};
    for (int walls = 2; walls < 5; ++walls)
    {
        wallAdd[walls] = static_cast<int>(static_cast<float>(walls) / 5.0f * ambientF);
    }

    Fan fan;
    fan.originX = cast.position.x + ox;
    fan.originY = cast.position.y + oy;
    fan.distances = distances_.data();
    fan.levels = levels_.data();
    fan.samples = distances_.size();
    fan.wallAdd = wallAdd;
    fan.lightMap = CellMap(light);
    // Both layers are read with their own tile width on both axes.
    const bool walls = cast.raycast && collision != nullptr && !collision->tiles.empty();
    fan.wallMap = walls ? CellMap(*collision) : CellMap();
    fan.wallCells = walls ? collision->tiles.data() : nullptr;
    fan.wallShift = walls ? WallShift(light, *collision) : -1;

    const int lw = light.width;
    const int lh = light.height;
    int* cells = light.tiles.data();
    const bool stamp = light.tileWidth <= 4;

    // With the stamp, a cell's final value is the smallest level of any sample centred on
    // it or on a stamp neighbour. So the samples' levels are first gathered per centre cell
    // in a box around the emitter's reach, with a margin of two empty cells on each side,
    // and the stamp is applied once per cell at the end. Rays fan out from one point, so
    // most samples share a centre cell with others.
    int boxLeft = 0;
    int boxTop = 0;
    int boxColumns = 0;
    int boxRows = 0;
    int stride = 0;
    if (stamp)
    {
        boxLeft = fan.lightMap.Column(fan.originX - cast.radius);
        boxTop = fan.lightMap.Row(fan.originY - cast.radius);
        boxColumns = fan.lightMap.Column(fan.originX + cast.radius) - boxLeft + 1;
        boxRows = fan.lightMap.Row(fan.originY + cast.radius) - boxTop + 1;
        stride = boxColumns + 4;
        const long long boxCells = static_cast<long long>(stride) * (boxRows + 4);
        if (boxColumns > 0 && boxRows > 0 && boxCells <= kMaxGatherCells)
        {
            gathered_.assign(static_cast<size_t>(boxCells), kNoLevel);
        }
        else
        {
            boxColumns = 0; // too far-reaching to gather: stamp every sample
            boxRows = 0;
        }
    }
    int* gathered = gathered_.data();
    // Where cell (x, y) of the layer sits in the gathered box.
    const int boxBase = 2 - boxLeft + (2 - boxTop) * stride;
    const unsigned boxRight = static_cast<unsigned>(boxColumns);
    const unsigned boxBottom = static_cast<unsigned>(boxRows);

    Box box;
    box.gathered = gathered;
    box.base = boxBase;
    box.stride = stride;
    box.left = static_cast<float>(boxLeft);
    box.right = static_cast<float>(boxLeft + boxColumns - 1);
    box.top = static_cast<float>(boxTop);
    box.bottom = static_cast<float>(boxTop + boxRows - 1);
    const int kPacked = 1 << 15;
    const bool four = kFourRays && boxColumns > 0 && fan.lightMap.exact && (!walls || fan.wallShift >= 0) &&
                      lw < kPacked && lh < kPacked && stride < kPacked;

    const float centre = a;
    const float spread = DegreesToRadians(cast.angleSpread);
    const float end = centre + spread * 0.5f;
    float theta = centre - spread * 0.5f;
    bool more = theta < end;
    while (more)
    {
        // The next rays' angles, each the one before plus delta, four at a time.
        float c[4];
        float s[4];
        int rays = 0;
        while (rays < 4 && more)
        {
            c[rays] = std::cos(theta);
            s[rays] = std::sin(theta);
            ++rays;
            const float next = theta + delta;
            more = next != theta && next < end;
            theta = next;
        }
        if (four)
        {
            for (int j = rays; j < 4; ++j)
            {
                c[j] = c[rays - 1]; // a ray cast twice lights the same
                s[j] = s[rays - 1];
            }
            walls ? WalkFour<true>(fan, c, s, box) : WalkFour<false>(fan, c, s, box);
            continue;
        }
        for (int j = 0; j < rays; ++j)
        {
            if (!stamp)
            {
                WalkRay(fan, c[j], s[j],
                        [cells, lw](int cx, int cy, int level) { Lower(cells[cx + cy * lw], level); });
            }
            else if (boxColumns > 0)
            {
                WalkRay(fan, c[j], s[j],
                        [=](int cx, int cy, int level)
                        {
                            // Every sample lies within the radius, so inside the box; checked all the same.
                            if (static_cast<unsigned>(cx - boxLeft) < boxRight &&
                                static_cast<unsigned>(cy - boxTop) < boxBottom)
                            {
                                Lower(gathered[boxBase + cx + cy * stride], level);
                            }
                        });
            }
            else
            {
                WalkRay(fan, c[j], s[j],
                        [cells, lw, lh](int cx, int cy, int level) { Stamp(cells, cx, cy, lw, lh, level); });
            }
        }
    }
    if (boxColumns > 0)
    {
        StampGathered(light, boxLeft, boxTop, boxColumns, boxRows);
    }
}

void LightRaycaster::StampGathered(TileLayer& light, int boxLeft, int boxTop, int boxColumns, int boxRows)
{
    // The stamp turned round: a cell takes the smallest level gathered on itself and in the
    // three rows around it in the columns on both sides. At the layer's left and right
    // edges the clamped stamp also reaches the rows around a cell in its own column.
    const int stride = boxColumns + 4;
    const int lw = light.width;
    const int lh = light.height;
    const int* g = gathered_.data();
    // Vertical minimum of three gathered rows, for the box and its margin.
    column_.resize(static_cast<size_t>(stride));
    int* v = column_.data();
    const int firstRow = std::max(boxTop - 1, 0);
    const int lastRow = std::min(boxTop + boxRows, lh - 1);
    const int firstColumn = std::max(boxLeft - 1, 0);
    const int lastColumn = std::min(boxLeft + boxColumns, lw - 1);
    for (int y = firstRow; y <= lastRow; ++y)
    {
        const int by = y - boxTop + 2;
        const int* above = g + (by - 1) * stride;
        const int* here = g + by * stride;
        const int* below = g + (by + 1) * stride;
        int bx = 0;
#if defined(__SSE2__) || defined(_M_X64)
        for (; bx + 4 <= stride; bx += 4)
        {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(v + bx),
                             Min4(Load4(here + bx), Min4(Load4(above + bx), Load4(below + bx))));
        }
#endif
        for (; bx < stride; ++bx)
        {
            v[bx] = std::min(here[bx], std::min(above[bx], below[bx]));
        }
        int* row = light.tiles.data() + y * lw;
        int x = firstColumn;
#if defined(__SSE2__) || defined(_M_X64)
        for (; x + 4 <= lastColumn + 1; x += 4)
        {
            const int at = x - boxLeft + 2;
            const __m128i level = Min4(Load4(here + at), Min4(Load4(v + at - 1), Load4(v + at + 1)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), Min4(Load4(row + x), level));
        }
#endif
        for (; x <= lastColumn; ++x)
        {
            const int at = x - boxLeft + 2;
            Lower(row[x], std::min(here[at], std::min(v[at - 1], v[at + 1])));
        }
        // Lowering twice is lowering by the smaller value, so the edges' extra reach comes after.
        if (firstColumn == 0)
        {
            Lower(row[0], v[2 - boxLeft]);
        }
        if (lastColumn == lw - 1)
        {
            Lower(row[lw - 1], v[lw - 1 - boxLeft + 2]);
        }
    }
}

} // namespace Tamrik
