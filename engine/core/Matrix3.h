#pragma once

#include "engine/core/Vector3.h"

namespace Tamrik
{

// A 2D homogeneous transform stored as four rows of four; points are columns (M * v).
class Matrix3
{
public:
    // Starts as the identity.
    Matrix3();

    // A * B.
    static Matrix3 Multiply(const Matrix3& a, const Matrix3& b);
    // M * v over all four components. Inline: collision takes points through the grid's
    // matrices many times a frame.
    static Vector3 Transform(const Matrix3& m, const Vector3& v)
    {
        const float in[4] = {v.x, v.y, v.z, v.w};
        float out[4];
        for (int r = 0; r < 4; ++r)
        {
            out[r] = m.m[r][0] * in[0] + m.m[r][1] * in[1] + m.m[r][2] * in[2] + m.m[r][3] * in[3];
        }
        return Vector3(out[0], out[1], out[2], out[3]);
    }

    // Rotation about z by angle radians; the whole matrix is replaced.
    void SetRotationZ(float angle);

    float m[4][4]; // m[row][column]
};

} // namespace Tamrik
