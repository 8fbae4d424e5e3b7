#include "PlaneCellMapping.h"

#include "pfRunValues.h"

#include <cmath>

namespace {

const double kQuarterTurn = 1.5707963267948966;

}  // namespace

PlaneCellMapping::PlaneCellMapping()
    : m_Plane(1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0), m_PlaneInverse(m_Plane)
{
}

void PlaneCellMapping::SetFrame(int32_t nWidth, int32_t nHeight, double fScaleX, double fScaleY, double fOriginX,
                                double fOriginY, double fFocalFactor, double fAspect, double fCenterX,
                                double fCenterY, int32_t nSubSamples)
{
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_nSubSamples = nSubSamples < 1 ? 1 : nSubSamples;
    m_fStep = 1.0 / m_nSubSamples;
    m_fScaleX = fScaleX;
    m_fScaleY = fScaleY;
    m_fOriginX = fOriginX;
    m_fOriginY = fOriginY;
    m_fFullWidth = pfWholeImageExtent(nWidth, fScaleX);
    m_fFullHeight = pfWholeImageExtent(nHeight, fScaleY);
    m_fEyeDistance = (m_fFullHeight + m_fFullWidth) * fFocalFactor;
    // One axis stretched, the other shrunk by the same factor; at -1 and 1
    // a factor becomes infinite and nothing maps to a cell any more.
    if (fAspect <= 0.0) {
        m_fAspectX = 1.0 / (fAspect + 1.0);
        m_fAspectY = fAspect + 1.0;
    } else {
        m_fAspectX = 1.0 - fAspect;
        m_fAspectY = 1.0 / (1.0 - fAspect);
    }
    m_fCenterX = fCenterX;
    m_fCenterY = fCenterY;
}

void PlaneCellMapping::SetOrientation(double fOrientation)
{
    m_fSinOrientation = std::sin(fOrientation);
    m_fCosOrientation = std::cos(fOrientation);
    m_fSinOrientation90 = std::sin(fOrientation + kQuarterTurn);
    m_fCosOrientation90 = std::cos(fOrientation + kQuarterTurn);
}

void PlaneCellMapping::SetPlane(double fPlaneOrientation, double fPlaneAxis)
{
    // A frame whose z axis is the tilt axis, the tilt about that axis, and
    // the frame undone again: M turns by the tilt about an axis that lies in
    // the image plane.
    const double c = std::cos(fPlaneAxis);
    const double e = std::sqrt(c * c);
    const double fSign = c / e;
    const double r = std::sin(fPlaneAxis);
    Matrix3 frame(0.0, 0.0, fSign, 0.0, 1.0, 0.0, -fSign, 0.0, 0.0);
    frame *= Matrix3(1.0, 0.0, 0.0, 0.0, e, -r, 0.0, r, e);
    const Matrix3 frameInverse = frame.Inverse();
    const double fCosTilt = std::cos(fPlaneOrientation);
    const double fSinTilt = std::sin(fPlaneOrientation);
    m_Plane = frame;
    m_Plane *= Matrix3(fCosTilt, -fSinTilt, 0.0, fSinTilt, fCosTilt, 0.0, 0.0, 0.0, 1.0);
    m_Plane *= frameInverse;
    m_PlaneInverse = m_Plane.Inverse();

    m_Normal = Vector3{0.0, 0.0, 1.0};
    m_Normal *= m_Plane;
    // Rounding leaves tiny components where an untilted plane has none; left
    // in, they would tilt a flat mosaic by a hair.
    if (std::fabs(m_Normal.x) < 0.00001)
        m_Normal.x = 0.0;
    if (std::fabs(m_Normal.y) < 0.00001)
        m_Normal.y = 0.0;
    if (std::fabs(m_Normal.z) < 0.00001)
        m_Normal.z = 0.0;
}
