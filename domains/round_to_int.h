// Conversions of the node layout from double to a 32-bit integer. Whatever
// has no 32-bit value (not a number, an infinity, out of range) becomes
// -2147483648.
#pragma once

#include <cmath>
#include <cstdint>

namespace qx {

inline int TruncToInt(double x) {
  if (!std::isfinite(x)) return INT32_MIN;
  const double t = std::trunc(x);
  if (t < -2147483648.0 || t > 2147483647.0) return INT32_MIN;
  return static_cast<int>(t);
}

// Halves go away from zero. The sum is a double sum, so 0.49999999999999994
// rounds to 1.
inline int RoundToInt(double x) { return x >= 0.0 ? TruncToInt(x + 0.5) : TruncToInt(x - 0.5); }

}  // namespace qx
