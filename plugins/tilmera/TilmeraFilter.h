// Tilmera's effect: copies of the image tiled over an endless plane that
// passes through the origin point, tilted and turned in space and seen in
// perspective through the picture. Each sub-sample's view ray meets the
// plane; the hit is turned into a position on the tile image (tile size,
// in-plane turn, aspect, shear), folded into the image by the outside modes
// across and down and sampled bilinearly. A pixel is the mean of its hits,
// faded toward the outside colour by their mean depth behind the picture,
// and blended with the outside colour by the share of sub-samples that
// missed the tiled area.
//
// The run function fills every field and calls Run once; Run hands one row
// band per processor to the host, and each band renders on its own copy.
#ifndef PLUGINS_TILMERA_TILMERAFILTER_H
#define PLUGINS_TILMERA_TILMERAFILTER_H

#include "VelmoraFilter.h"
#include "pfPixelFormats.h"

#include <cstdint>

// What a render of the tiled plane takes from the parameters, the render's
// size and its scale, the same in every pixel format: the run function reads
// it once.
struct TilmeraValues {
    // Sub-samples per axis never exceed this, whatever Antialias says: a
    // larger count would let one typed value hang a render for hours.
    static constexpr int32_t kMaxSubSamples = 64;

    double m_fOriginX = 0.0;  // rendered pixels
    double m_fOriginY = 0.0;
    double m_fRepeatX = 0.5;  // half the tiled area's sides, in tiles
    double m_fRepeatY = 0.5;
    double m_fOrientation = 0.0;  // radians; Run adds a quarter turn
    double m_fPlaneOrientation = 0.0;
    double m_fPlaneAxis = 0.0;
    double m_fShearOrientation = 0.0;
    double m_fInvSize = 1.0;  // tiles per plane unit
    double m_fAspect = 0.0;
    // Eye distance as a share of the full-resolution width plus height.
    double m_fFocalFactor = 0.5;
    double m_fPivotX = 0.0;  // fractions of the tile
    double m_fPivotY = 0.0;
    double m_fCenterX = 0.0;  // offsets from the tile's centre, fractions of the tile
    double m_fCenterY = 0.0;
    double m_fDepthLimit = 700.0;
    double m_fFalloff = 0.0;  // Run scales it by 0.005
    double m_fFalloffCurve = 1.0;
    double m_fShear = 0.0;
    int32_t m_nOutsideX = 2;  // outside modes of MapOutsideCoordinate
    int32_t m_nOutsideY = 2;
    double m_fScaleX = 1.0;  // full-resolution pixels per rendered pixel
    double m_fScaleY = 1.0;
    double m_fOutsideColor[4] = {1.0, 0.0, 0.0, 0.0};  // transparency, red, green, blue; 0 to 1
    int32_t m_nSubSamples = 1;  // per axis
};

template <class Image>
class TilmeraFilter : public VelmoraFilter, public TilmeraValues {
public:
    explicit TilmeraFilter(VelmoraHost* pHost) { host = pHost; }
    TilmeraFilter(VelmoraHost* pHost, const TilmeraValues& values) : TilmeraValues(values) { host = pHost; }
    TilmeraFilter(const TilmeraFilter&) = default;
    TilmeraFilter& operator=(const TilmeraFilter&) = default;

    // Scales the falloff and adds the quarter turn of the tiles, so an
    // object renders once.
    int32_t Run(int32_t nProgressPart, int32_t nProgressParts) override;
    static int32_t BandJob(void* context, int32_t jobIndex, int32_t jobCount, int32_t isCallingThread);
    // Rewrites some fields in its set-up: run it on a fresh copy only.
    int32_t RenderBand(int32_t jobIndex, int32_t jobCount, bool reportProgress);

    Image m_source;       // the tile image
    Image m_destination;  // its size is the picture's and one tile's
    int32_t m_nProgressPart = 0;
    int32_t m_nProgressParts = 1;
    // Run's table of the view rays' column terms, shared read-only by the
    // bands; null renders the same bytes, working the terms out per row.
    const double* m_pColumnTerms = nullptr;

private:
    // Past this the column terms are worked out per row instead.
    static constexpr uint64_t kMaxColumnTermBytes = 32u << 20;
    // Sub-samples whose rays a row follows before it samples them.
    static constexpr int32_t kBatch = 64;
    static_assert(kBatch >= kMaxSubSamples, "a batch holds at least one pixel's sub-row");

    struct Scene;
    // What a band works out from the fields before its first row.
    void SetUp(Scene& s) const;
    void RenderRow(const Scene& s, int32_t y) const;
    // Follows one sub-sample's view ray (its x terms rx, qx and y terms ry,
    // qy) onto the plane and into the tile: false when it misses the plane
    // or the tiled area, else its tile coordinates and ray parameter.
    bool MapToTile(const Scene& s, double rx, double qx, double ry, double qy, double* pU, double* pV,
                   double* pT) const;
    // The x terms of the view ray of sub-sample sx of column x: its
    // direction across, and its start across from the origin.
    void ColumnTerms(const Scene& s, int32_t x, int32_t sx, double* pDirectionX, double* pStartX) const;
    void FillColumnTerms(const Scene& s, double* pTerms) const;
};

#define PF_DECLARE_TILMERA_FILTER(n, T, A, C, MAX) extern template class TilmeraFilter<DynamicRgbA<0, T, A, C, 0, MAX>>;
PF_FOR_EACH_PIXEL_FORMAT(PF_DECLARE_TILMERA_FILTER)
#undef PF_DECLARE_TILMERA_FILTER

#endif
