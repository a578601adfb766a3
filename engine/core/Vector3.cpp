/*
 * Scales a vector to 2D length 1: (3, 4, 10) has length 5 and becomes (0.6, 0.8, 2).
 */
#include "engine/core/Vector3.h"

#include <cmath>

namespace Tamrik
{

Vector3& Vector3::Normalize()
{
    float length = std::sqrt(x * x + y * y);
    if (length == 0.0f)
    {
        return *this;
    }
    x /= length;
    y /= length;
    z /= length;
    w = 0.0f;
    return *this;
}

} // namespace Tamrik
