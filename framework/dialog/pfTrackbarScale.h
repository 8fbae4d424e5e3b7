// How parameter values map onto trackbar positions: integers one to one,
// reals in hundredths. Every conversion saturates into the int32 range, so
// no bound or value can overflow the control's positions.
#ifndef FRAMEWORK_PFTRACKBARSCALE_H
#define FRAMEWORK_PFTRACKBARSCALE_H

#include <cstdint>

struct pfTrackbarRange {
    int32_t nMin;
    int32_t nMax;
    int32_t nPage;  // a tenth of the range, at least 1
};

pfTrackbarRange pfIntTrackbarRange(int32_t nMin, int32_t nMax);
pfTrackbarRange pfFloatTrackbarRange(double fMin, double fMax);

// The four positions set in turn so that the control always repaints its
// thumb: a neighbour without redraw, the value with redraw, the other
// neighbour without, the value with.
struct pfTrackbarSteps {
    int32_t anPosition[4];
};
pfTrackbarSteps pfIntTrackbarSteps(int32_t nValue);
pfTrackbarSteps pfFloatTrackbarSteps(double fValue);

// A real value's position and back.
int32_t pfFloatTrackbarPosition(double fValue);
double pfFloatFromTrackbar(int32_t nPosition);

#endif
