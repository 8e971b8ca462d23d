// Helpers every distribution shares.
#pragma once

#include "qxbase/host/tevexp.h"

// 1 when the string set holds the name, 0 otherwise (never any other value:
// callers use it as a number in index bounds).
inline int SetContainsName(const char* name, const QX_SetValue& set) { return set >= name ? 1 : 0; }

inline double Square(double x) { return x * x; }
