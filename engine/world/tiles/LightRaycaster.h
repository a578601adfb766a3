#pragma once

#include "engine/core/Vector3.h"

#include <limits>
#include <vector>

namespace Tamrik
{

class TileLayer;

// What one emitter hands to the ray caster.
struct LightCast
{
    Vector3 position;     // the owner's position
    float offsetX = 0.0f; // Offset.x, turned with the angle
    float offsetY = 0.0f;
    float angle = 0.0f;       // degrees
    float angleSpread = 0.0f; // degrees
    float radius = 0.0f;      // world units
    float brightness = 0.0f;  // lowest light value as a fraction of ambient
    bool raycast = true;      // solid tiles weaken the light behind them
};

// Lights a light layer by casting fans of rays; 0 is fully lit, ambient unlit. A cell
// keeps the smallest value written to it, so emitters may be cast in any order.
class LightRaycaster
{
public:
    // Used in place of a step that is missing, zero or negative (the loops would not end).
    static constexpr float kDefaultDelta = 0.02f; // radians between rays
    static constexpr float kDefaultStep = 2.0f;   // world units between samples

    // Degrees to radians the way light and particles do it: with 3.141 for pi.
    static float DegreesToRadians(float degrees);
    // A step that is not a positive number becomes the default.
    static float SaneDelta(float delta);
    static float SaneStep(float step);

    // Whether an emitter at p is cast for a camera at q showing width by height.
    static bool IsInView(const Vector3& p, const Vector3& q, float width, float height);

    static void Reset(TileLayer& light, int ambient);

    // Casts one emitter into the light layer, which must hold no value above ambient (it is
    // reset each frame); collision may be null (no walls).
    void Cast(TileLayer& light, const TileLayer* collision, const LightCast& cast, int ambient, float delta,
              float step);
    // Room for casting an emitter of that radius into light, taken when the emitter is made:
    // a large light that first comes into view in play then allocates nothing.
    void Reserve(const TileLayer& light, float radius, float step);

private:
    // Lowers the light layer by the levels gathered for one emitter, each with its stamp.
    void StampGathered(TileLayer& light, int boxLeft, int boxTop, int boxColumns, int boxRows);

    // Per-emitter scratch, kept between casts so a frame allocates nothing.
    std::vector<float> distances_;
    std::vector<int> levels_;
    std::vector<int> gathered_; // lowest centre level per cell of the emitter's reach
    std::vector<int> column_;   // lowest gathered level of three rows, per box column
    static constexpr long long kMaxGatherCells = 1 << 18;
    static constexpr int kNoLevel = std::numeric_limits<int>::max(); // lowers nothing
};

} // namespace Tamrik
