// A three-component row vector of doubles: view rays, hit points and plane
// normals of the virtual planes. A plain aggregate, filled field by field.
// The operations are inline: the mosaic runs them for every sub-sample.
#ifndef TESSARO_VECTOR3_H
#define TESSARO_VECTOR3_H

#include "Matrix3.h"

struct Vector3 {
    double x;
    double y;
    double z;

    // This row vector becomes this x m.
    Vector3& operator*=(const Matrix3& m)
    {
        const double fX = x, fY = y, fZ = z;
        x = fX * m.At(0, 0) + fY * m.At(1, 0) + fZ * m.At(2, 0);
        y = fX * m.At(0, 1) + fY * m.At(1, 1) + fZ * m.At(2, 1);
        z = fX * m.At(0, 2) + fY * m.At(1, 2) + fZ * m.At(2, 2);
        return *this;
    }
};

inline Vector3 operator+(const Vector3& a, const Vector3& b)
{
    return Vector3{a.x + b.x, a.y + b.y, a.z + b.z};
}

inline Vector3 operator*(const Vector3& v, const double& s)
{
    return Vector3{v.x * s, v.y * s, v.z * s};
}

#endif
