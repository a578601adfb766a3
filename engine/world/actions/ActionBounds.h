#pragma once

namespace Tamrik
{

class Vector3;

// The rectangle a camera-style action keeps its object in; ignored unless present.
struct ActionBounds
{
    ActionBounds() = default;
    ActionBounds(float minX_, float minY_, float maxX_, float maxY_)
        : minX(minX_), minY(minY_), maxX(maxX_), maxY(maxY_), present(true)
    {
    }

    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    bool present = false;
};

// Pins a point that would leave the bounds this step to the edge it crosses and stops
// its motion on that axis: min x, min y, max x, max y in turn. Only x and y are touched;
// nothing happens without bounds or when they are not present.
void ClampToBounds(const ActionBounds* bounds, Vector3& velocity, Vector3& position, float dt);

} // namespace Tamrik
