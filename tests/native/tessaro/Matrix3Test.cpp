/*
 * Checks the 3 x 3 matrix and the 3-vector against hand-worked numbers. It covers products that
 * take the receiver as left factor, including a matrix times itself, and inverses formed as the
 * adjugate times the reciprocal determinant. It also covers non-finite elements from singular
 * matrices and zero divisors, and a row vector times a matrix. Comparisons are exact except after
 * the rotation round trip.
 */
#include "Matrix3.h"
#include "Vector3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

Matrix3 Identity()
{
    return Matrix3(1, 0, 0, 0, 1, 0, 0, 0, 1);
}

// Compares the nine elements in row order, the order the constructor takes them, naming the row
// and column of each mismatch.
void ExpectElements(const Matrix3& m, const double (&expected)[9])
{
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(m.At(i / 3, i % 3), expected[i]) << "element (" << i / 3 << ", " << i % 3 << ")";
}

TEST(Matrix3Test, IdentityInvertsToItselfAndLeavesProductsAlone)
{
    ExpectElements(Identity().Inverse(), {1, 0, 0, 0, 1, 0, 0, 0, 1});
    Matrix3 m(1, 2, 3, 4, 5, 6, 7, 8, 10);
    m *= Identity();
    ExpectElements(m, {1, 2, 3, 4, 5, 6, 7, 8, 10});
}

TEST(Matrix3Test, ProductTakesTheReceiverAsLeftFactor)
{
    Matrix3 a(1, 2, 0, 0, 1, 0, 0, 0, 1);
    const Matrix3 b(1, 0, 0, 3, 1, 0, 0, 0, 1);
    Matrix3 ab(a);
    // Row 0 of a times b is 1*1 + 2*3 = 7 and 1*0 + 2*1 = 2; in the other order row 1 becomes 3*1
    // + 1*0 = 3 and 3*2 + 1*1 = 7.
    ab *= b;
    ExpectElements(ab, {7, 2, 0, 3, 1, 0, 0, 0, 1});
    Matrix3 ba(b);
    ba *= a;
    ExpectElements(ba, {1, 2, 0, 3, 7, 0, 0, 0, 1});
}

TEST(Matrix3Test, ProductWithItselfReadsTheOldElements)
{
    Matrix3 m(1, 1, 0, 0, 1, 0, 0, 0, 2);
    // Element (0, 1) must come from the old row and column, 1*1 + 1*1 = 2, although the receiver
    // is also the right factor.
    m *= m;
    ExpectElements(m, {1, 2, 0, 0, 1, 0, 0, 0, 4});
}

TEST(Matrix3Test, InverseUndoesARotation)
{
    const double c = std::cos(0.7), s = std::sin(0.7);
    Matrix3 m(c, -s, 0, s, c, 0, 0, 0, 1);
    m *= Matrix3(1, 0, 0, 0, std::cos(1.9), -std::sin(1.9), 0, std::sin(1.9), std::cos(1.9));
    Matrix3 product(m);
    product *= m.Inverse();
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(product.At(i / 3, i % 3), identity[i], 1e-15);
}

TEST(Matrix3Test, InverseOfAGeneralMatrix)
{
    // det = -3; the adjugate over it, as one reciprocal times each element.
    const Matrix3 m(1, 2, 3, 4, 5, 6, 7, 8, 10);
    const Matrix3 inverse = m.Inverse();
    const double r = 1.0 / -3.0;
    ExpectElements(inverse, {2 * r, 4 * r, -3 * r, 2 * r, -11 * r, 6 * r, -3 * r, 6 * r, -3 * r});
}

TEST(Matrix3Test, SingularMatricesAndZeroDivisorsGiveNonFiniteElements)
{
    const Matrix3 inverse = Matrix3(1, 2, 3, 2, 4, 6, 0, 0, 1).Inverse();
    bool bAllFinite = true;
    for (int i = 0; i < 9; ++i)
        bAllFinite = bAllFinite && std::isfinite(inverse.At(i / 3, i % 3));
    EXPECT_FALSE(bAllFinite);

    // Each element is divided: 1/0 gives infinity on the diagonal and 0/0 gives NaN off it.
    const Matrix3 divided = Identity() / 0.0;
    EXPECT_TRUE(std::isinf(divided.At(0, 0)));
    EXPECT_TRUE(std::isnan(divided.At(0, 1)));
}

TEST(Vector3Test, RowVectorPicksUpTheMatrixRows)
{
    Vector3 v{1, 0, 0};
    v *= Matrix3(0, 0, 1, 0, 1, 0, -1, 0, 0);
    EXPECT_EQ(v.x, 0);
    EXPECT_EQ(v.y, 0);
    EXPECT_EQ(v.z, 1);

    Vector3 w{1, 2, 3};
    // Row vector times matrix: x = 1*1 + 2*4 + 3*7 = 30, y = 2 + 10 + 24 = 36, z = 3 + 12 + 30 =
    // 45.
    w *= Matrix3(1, 2, 3, 4, 5, 6, 7, 8, 10);
    EXPECT_EQ(w.x, 30);
    EXPECT_EQ(w.y, 36);
    EXPECT_EQ(w.z, 45);
}

TEST(Vector3Test, SumAndScale)
{
    const Vector3 sum = Vector3{1, 2, 3} + Vector3{0.5, -2, 10};
    EXPECT_EQ(sum.x, 1.5);
    EXPECT_EQ(sum.y, 0);
    EXPECT_EQ(sum.z, 13);
    const Vector3 scaled = Vector3{1, -2, 0.25} * 4.0;
    EXPECT_EQ(scaled.x, 4);
    EXPECT_EQ(scaled.y, -8);
    EXPECT_EQ(scaled.z, 1);
}

}  // namespace
