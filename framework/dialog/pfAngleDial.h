// The arithmetic of the angle controls: a value in degrees shown as whole
// turns plus degrees within the turn, the dial turned by the mouse, and the
// dial's needle.
#ifndef FRAMEWORK_PFANGLEDIAL_H
#define FRAMEWORK_PFANGLEDIAL_H

#include <cstdint>

// Splits a value in degrees into the floor of value / 360 and the rest,
// 0 <= degrees < 360 (400 gives 1 and 40; -30 gives -1 and 330).
void pfSplitTurns(double fValue, int32_t* pTurns, double* pDegrees);

// The angle that a mouse offset (dx, dy) from the dial's centre points to,
// in screen coordinates (y down), measured clockwise from straight up, in
// the turn nearest to fCurrent (degrees). False at the centre itself.
bool pfAngleFromOffset(double fCurrent, int32_t dx, int32_t dy, double* pNew);

// The tip of the needle of a dial with the given centre and radius for an
// angle in degrees: 0 points up, 90 to the right.
void pfDialTip(int32_t nCentreX, int32_t nCentreY, int32_t nRadius, double fDegrees, int32_t* pX, int32_t* pY);

#endif
