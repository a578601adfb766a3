#pragma once

namespace Tamrik
{

// Four floats; 2D positions carry z 1 and w 0 where their owner says so.
class Vector3
{
public:
    Vector3() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}
    Vector3(float x_, float y_, float z_ = 0.0f, float w_ = 0.0f) : x(x_), y(y_), z(z_), w(w_) {}

    // Divides x, y and z by the 2D length (z takes no part in it) and clears w,
    // in place. A vector of 2D length 0 is left as it is.
    Vector3& Normalize();

    float x;
    float y;
    float z;
    float w;
};

} // namespace Tamrik
