// Which cell of Tessaro's tilted, perspective plane a sub-sample's view ray
// meets. Every pass of FakeResolutionFilter maps through this one routine, so
// a sub-sample finds in the resolve pass exactly the cell it was summed into
// in the accumulation pass: both must run the same operations in the same
// order, because the cell borders fall on the last bits of these doubles.
//
// Space: x right, y down, z into the image; points in full-resolution
// pixels, sub-sample positions and the origin in rendered pixels. The eye
// sits at (Wf/2, Hf/2, -D). Vectors are rows (v *= M).
#ifndef TESSARO_PLANECELLMAPPING_H
#define TESSARO_PLANECELLMAPPING_H

#include "Matrix3.h"
#include "Vector3.h"

#include <cstdint>

class PlaneCellMapping {
public:
    // The terms of one sub-sample row, shared by every column of that row.
    struct Row {
        double fDirectionY;
        double fOffsetY;
    };

    PlaneCellMapping();

    // What stays fixed for a whole render. Sub-samples per axis must be 1 or more.
    void SetFrame(int32_t nWidth, int32_t nHeight, double fScaleX, double fScaleY, double fOriginX, double fOriginY,
                  double fFocalFactor, double fAspect, double fCenterX, double fCenterY, int32_t nSubSamples);
    // The four values that the selection may alter pixel by pixel; each part
    // of the set-up depends on its own values only.
    void SetCellScale(double fInvCellSize) { m_fInvCellSize = fInvCellSize; }
    void SetOrientation(double fOrientation);
    void SetPlane(double fPlaneOrientation, double fPlaneAxis);

    // The whole set-up from a filter's fields and the four values.
    template <class Filter>
    void SetUp(const Filter& filter, double fInvCellSize, double fOrientation, double fPlaneOrientation,
               double fPlaneAxis)
    {
        SetFrame(filter.m_destination.m_nWidth, filter.m_destination.m_nHeight, filter.m_fScaleX, filter.m_fScaleY,
                 filter.m_fOriginX, filter.m_fOriginY, filter.m_fFocalFactor, filter.m_fAspect, filter.m_fCenterX,
                 filter.m_fCenterY, filter.m_nSubSamples);
        SetCellScale(fInvCellSize);
        SetOrientation(fOrientation);
        SetPlane(fPlaneOrientation, fPlaneAxis);
    }

    int32_t SubSamples() const { return m_nSubSamples; }

    // Sub-sample (i, j) of pixel (x, y): the pixel spans x - 0.5 to x + 0.5,
    // its n x n sub-samples sit at the centres of an even n x n split.
    double SubSampleX(int32_t x, int32_t i) const { return i * m_fStep + (x - 0.5) + 0.5 * m_fStep; }
    double SubSampleY(int32_t y, int32_t j) const { return (y - 0.5) + j * m_fStep + 0.5 * m_fStep; }

    Row RowAt(double fSubSampleY) const
    {
        const double fY = fSubSampleY * m_fScaleY;
        return Row{(fY - 0.5 * m_fFullHeight) / m_fEyeDistance, (m_fOriginY - fSubSampleY) * m_fScaleY};
    }

    // The cell element (column, row) that the sub-sample at (fSubSampleX,
    // row) falls into, or false when it has none: the ray runs parallel to
    // the plane, meets it behind or within one pixel of the eye, or lands
    // outside the W x H cells around the origin's cell.
    bool Map(double fSubSampleX, const Row& row, int32_t* pCellX, int32_t* pCellY) const
    {
        const double fX = fSubSampleX * m_fScaleX;
        const double fDirectionX = (fX - 0.5 * m_fFullWidth) / m_fEyeDistance;
        const double fOffsetX = (m_fOriginX - fSubSampleX) * m_fScaleX;
        const double fDenominator = m_Normal.x * fDirectionX + m_Normal.y * row.fDirectionY + m_Normal.z;
        if (fDenominator == 0.0)
            return false;
        const double t = -(m_Normal.x * fOffsetX + m_Normal.y * row.fOffsetY) / fDenominator;
        // Written so that a t that is not a number fails too.
        if (!(t + 1.0 < m_fEyeDistance))
            return false;
        // From the hit point to the origin, in the plane's own axes.
        Vector3 q = Vector3{fOffsetX, row.fOffsetY, 0.0} + Vector3{fDirectionX, row.fDirectionY, 1.0} * t;
        q *= m_PlaneInverse;
        const double u = m_fInvCellSize * q.x;
        const double v = m_fInvCellSize * q.y;
        const double a = (m_fSinOrientation * u + m_fSinOrientation90 * v) * m_fAspectX;
        const double b = (m_fCosOrientation * u + m_fCosOrientation90 * v) * m_fAspectY;
        int64_t nColumn = 0;
        int64_t nRow = 0;
        if (!CellCoordinate(a + m_fCenterX, &nColumn) || !CellCoordinate(b + m_fCenterY, &nRow))
            return false;
        nColumn += m_nWidth / 2;
        nRow += m_nHeight / 2;
        if (nColumn < 0 || nColumn >= m_nWidth || nRow < 0 || nRow >= m_nHeight)
            return false;
        *pCellX = static_cast<int32_t>(nColumn);
        *pCellY = static_cast<int32_t>(nRow);
        return true;
    }

    // Truncation toward zero, one less for negative values: not the floor,
    // since -1.0 goes to -2. Values that are not numbers or whose truncation
    // leaves the 32-bit range have no cell.
    static bool CellCoordinate(double fValue, int64_t* pCell)
    {
        // Exactly the values whose truncation lies in [-2^31, 2^31 - 1];
        // the comparisons also turn away what is not a number.
        if (!(fValue > -2147483649.0 && fValue < 2147483648.0))
            return false;
        *pCell = static_cast<int64_t>(static_cast<int32_t>(fValue)) - (fValue < 0.0 ? 1 : 0);
        return true;
    }

    const Matrix3& Plane() const { return m_Plane; }
    const Matrix3& PlaneInverse() const { return m_PlaneInverse; }
    const Vector3& Normal() const { return m_Normal; }

private:
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nSubSamples = 1;
    double m_fStep = 1.0;
    double m_fScaleX = 1.0;
    double m_fScaleY = 1.0;
    double m_fOriginX = 0.0;
    double m_fOriginY = 0.0;
    double m_fFullWidth = 0.0;
    double m_fFullHeight = 0.0;
    double m_fEyeDistance = 0.0;
    double m_fAspectX = 1.0;
    double m_fAspectY = 1.0;
    double m_fCenterX = 0.0;
    double m_fCenterY = 0.0;
    double m_fInvCellSize = 1.0;
    double m_fSinOrientation = 0.0;
    double m_fCosOrientation = 1.0;
    double m_fSinOrientation90 = 1.0;
    double m_fCosOrientation90 = 0.0;
    Matrix3 m_Plane;
    Matrix3 m_PlaneInverse;
    Vector3 m_Normal{0.0, 0.0, 1.0};
};

#endif
