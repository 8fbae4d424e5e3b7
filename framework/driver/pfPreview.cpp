/*
 * Gives pfPreview's virtual destructor a single out-of-line, defaulted definition.
 */
#include "pfPreview.h"

pfPreview::~pfPreview() = default;
