// A three-by-three matrix of doubles, the rotations of the virtual planes of
// Tessaro and Tilmera. Vectors are rows multiplied on the left, so a chain
// built as A *= B acts on a vector first through A, then through B.
#ifndef TESSARO_MATRIX3_H
#define TESSARO_MATRIX3_H

class Matrix3 {
public:
    Matrix3(double m00, double m01, double m02, double m10, double m11, double m12, double m20, double m21,
            double m22);
    virtual ~Matrix3() = default;

    Matrix3(const Matrix3&) = default;
    Matrix3& operator=(const Matrix3&) = default;

    // This matrix becomes this x other: the receiver is the left factor.
    Matrix3& operator*=(const Matrix3& other);

    // Transposed cofactors over the determinant. Nothing checks for a zero
    // determinant: the callers invert only rotations, and a singular matrix
    // simply yields non-finite elements.
    Matrix3 Inverse() const;

    double At(int nRow, int nColumn) const { return m_fElement[nRow][nColumn]; }
    double& At(int nRow, int nColumn) { return m_fElement[nRow][nColumn]; }

private:
    double m_fElement[3][3];
};

// Every element times 1 / fDivisor: one reciprocal, nine products.
Matrix3 operator/(const Matrix3& matrix, const double& fDivisor);

#endif
