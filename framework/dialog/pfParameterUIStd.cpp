// The Windows bindings in native builds: there is no dialog, so nothing is
// shown and no control is ever read. Ids, ownership and the dial arithmetic
// behave as on Windows (pfParameterUIWin32.h).
#include "pfParameterUIWin32.h"

// Defined here as well, so that SetImageSize and the getters still store and return the size in
// native builds.
int32_t pfParameterUIPositionWin32::s_nImageWidth = 0;
int32_t pfParameterUIPositionWin32::s_nImageHeight = 0;

// With no dialog, the base operations do nothing, no control ever has the focus, and ReadNumber
// never yields a number.
void pfParameterUIWin32::OnKillFocus(int32_t) {}
void pfParameterUIWin32::ApplyState(int32_t) const {}
bool pfParameterUIWin32::HasFocus(int32_t) const { return false; }
bool pfParameterUIWin32::ReadNumber(int32_t, double*) const { return false; }
void pfParameterUIWin32::SetText(int32_t, const char*) const {}
void pfParameterUIWin32::Invalidate(int32_t) const {}

// Every Init and Update shows nothing, and every Read reports no change, so no setter is ever
// reached through a binding.
void pfParameterUIPositionWin32::Init() {}
void pfParameterUIPositionWin32::Update() {}
bool pfParameterUIPositionWin32::Read() { return false; }
void pfParameterUIPositionWin32::ShowCoordinate(int32_t, double, int32_t) const {}

void pfParameterUIBoolWin32::Init() {}
void pfParameterUIBoolWin32::Update() {}
bool pfParameterUIBoolWin32::Read() { return false; }

void pfParameterUIIntWin32::Init() {}
void pfParameterUIIntWin32::Update() {}
bool pfParameterUIIntWin32::Read() { return false; }
// Leaving a field reads and rewrites nothing.
void pfParameterUIIntWin32::OnKillFocus(int32_t) {}
bool pfParameterUIIntWin32::ReadEdit() { return false; }
bool pfParameterUIIntWin32::ReadTrackbar() { return false; }

void pfParameterUIFloatWin32::Init() {}
void pfParameterUIFloatWin32::Update() {}
bool pfParameterUIFloatWin32::Read() { return false; }
void pfParameterUIFloatWin32::OnKillFocus(int32_t) {}
bool pfParameterUIFloatWin32::ReadEdit() { return false; }
bool pfParameterUIFloatWin32::ReadTrackbar() { return false; }

void pfParameterUIListWin32::Init() {}
void pfParameterUIListWin32::Update() {}
bool pfParameterUIListWin32::Read() { return false; }

// The RGB binding declares only Update here; its Init calls Update inline in the header.
void pfParameterUIRGBWin32::Update() {}

void pfParameterUIAngleWin32::Init() {}
void pfParameterUIAngleWin32::Update() {}
bool pfParameterUIAngleWin32::Read() { return false; }
void pfParameterUIAngleWin32::OnKillFocus(int32_t) {}

// Invalidating a control is a no-op, for any dialog handle and any id.
void InvalidateControl(HWND, int32_t) {}
