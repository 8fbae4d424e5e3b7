#include "Matrix3.h"

Matrix3::Matrix3(double m00, double m01, double m02, double m10, double m11, double m12, double m20, double m21,
                 double m22)
    : m_fElement{{m00, m01, m02}, {m10, m11, m12}, {m20, m21, m22}}
{
}

Matrix3& Matrix3::operator*=(const Matrix3& other)
{
    // Read every old row before any is overwritten, so that a *= a works too.
    const Matrix3 left(*this);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m_fElement[i][j] = left.m_fElement[i][0] * other.m_fElement[0][j] +
                               left.m_fElement[i][1] * other.m_fElement[1][j] +
                               left.m_fElement[i][2] * other.m_fElement[2][j];
    return *this;
}

Matrix3 Matrix3::Inverse() const
{
    const double a = m_fElement[0][0], b = m_fElement[0][1], c = m_fElement[0][2];
    const double d = m_fElement[1][0], e = m_fElement[1][1], f = m_fElement[1][2];
    const double g = m_fElement[2][0], h = m_fElement[2][1], i = m_fElement[2][2];
    // Expanded along the second row; the order of the terms fixes the last
    // bits, which decide cell borders in the passes that use the inverse.
    const double fDeterminant = d * (c * h - b * i) + e * (a * i - c * g) + f * (b * g - a * h);
    const Matrix3 adjugate(e * i - f * h, c * h - b * i, b * f - c * e,
                           f * g - d * i, a * i - c * g, c * d - a * f,
                           d * h - e * g, b * g - a * h, a * e - b * d);
    return adjugate / fDeterminant;
}

Matrix3 operator/(const Matrix3& matrix, const double& fDivisor)
{
    const double r = 1.0 / fDivisor;
    Matrix3 result(matrix);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            result.At(i, j) = matrix.At(i, j) * r;
    return result;
}
