/*
 * Builds and combines 4 by 4 transforms. Since points are columns, Multiply(a, b) applies b first
 * and then a.
 */
#include "engine/core/Matrix3.h"

#include <cmath>

namespace Tamrik
{

Matrix3::Matrix3()
{
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            m[r][c] = (r == c) ? 1.0f : 0.0f;
        }
    }
}

Matrix3 Matrix3::Multiply(const Matrix3& a, const Matrix3& b)
{
    Matrix3 result;
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
            {
                sum += a.m[r][k] * b.m[k][c];
            }
            result.m[r][c] = sum;
        }
    }
    return result;
}

void Matrix3::SetRotationZ(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    *this = Matrix3();
    m[0][0] = c;
    // A positive angle turns x toward y: at half pi, (1, 0) goes to (0, 1) within rounding.
    m[0][1] = -s;
    m[1][0] = s;
    m[1][1] = c;
}

} // namespace Tamrik
