// The text of the dialog's edit fields: what counts as a typed number and
// how values are written back. Kept apart from the window code so that the
// rules can be checked without a dialog.
#ifndef FRAMEWORK_PFEDITNUMBER_H
#define FRAMEWORK_PFEDITNUMBER_H

#include <cstdint>
#include <string>

// The edit fields are read into a buffer of this many bytes, terminator
// included. A longer text is refused rather than cut: a cut text would read
// as another number.
constexpr int32_t kEditTextCapacity = 50;

// True when the text is one finite decimal number and nothing else: leading
// white space, an optional sign, digits with an optional decimal point, an
// optional exponent. Empty, partly numeric, too long or out-of-range text is
// refused and *pValue is left alone.
bool pfParseEditNumber(const std::string& strText, double* pValue);

// The value as the standard stream writes it by default: general notation,
// 6 significant digits (0.05, 35, 1e+06).
std::string pfFormatGeneral(double fValue);
// Fixed notation with two decimals (45.00).
std::string pfFormatFixed2(double fValue);

#endif
