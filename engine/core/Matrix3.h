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
    // M * v over all four components.
    static Vector3 Transform(const Matrix3& m, const Vector3& v);

    // Rotation about z by angle radians; the whole matrix is replaced.
    void SetRotationZ(float angle);

    float m[4][4]; // m[row][column]
};

} // namespace Tamrik
