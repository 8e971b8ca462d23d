/*
 * Checks the two double-to-int conversions used by the node layout. RoundToInt rounds halves away
 * from zero and TruncToInt drops the fraction. Both give INT_MIN for any result outside the int
 * range and for infinities and NaN.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "qxbase/domains/round_to_int.h"

TEST(NodeLayoutRounding, HalvesGoAwayFromZeroAndWhatHasNoIntegerIsTheLowestInteger) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double x;
    int rounded, truncated;
  };
  // At the low end the two cannot differ: -2147483648.6 truncates to INT_MIN and rounds out of
  // range, which also gives INT_MIN.
  const Case cases[] = {
      {0.49999999999999994, 1, 0},  // the double sum x + 0.5 is 1.0
      {2.5, 3, 2},
      {-2.5, -3, -2},
      {-2.7, -3, -2},
      {2.4999, 2, 2},
      {-0.5, -1, 0},
      {-0.0, 0, 0},
      {2147483647.0, INT_MAX, INT_MAX},
      {2147483647.4, INT_MAX, INT_MAX},
      {2147483647.5, INT_MIN, INT_MAX},  // rounds out of range
      {2147483648.0, INT_MIN, INT_MIN},
      {-2147483648.0, INT_MIN, INT_MIN},
      {-2147483648.4, INT_MIN, INT_MIN},
      {-2147483648.6, INT_MIN, INT_MIN},
      {-2147483649.0, INT_MIN, INT_MIN},
      {1e300, INT_MIN, INT_MIN},
      {inf, INT_MIN, INT_MIN},
      {-inf, INT_MIN, INT_MIN},
      {nan, INT_MIN, INT_MIN},
  };
  // The input is streamed so a failure shows which case it was.
  for (const Case& c : cases) {
    EXPECT_EQ(qx::RoundToInt(c.x), c.rounded) << c.x;
    EXPECT_EQ(qx::TruncToInt(c.x), c.truncated) << c.x;
  }
}
