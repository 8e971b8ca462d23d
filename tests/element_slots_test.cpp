// Elements stay at the slots of their index values while an index set gains
// values in the gaps between its runs, until the runs merge into one.
#include <gtest/gtest.h>

#include <string>

#include "qxbase/framework/arrays.h"

TEST(ElementSlots, FillingTheGapsBetweenRunsKeepsEveryElementAtItsIndex) {
  QX_ARRAY_I<QX_REALVARIABLE> values;
  for (int n : {1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15}) values(n);
  for (int n = 16; n >= 0; --n) values(n);
  for (int n = 0; n <= 16; ++n) EXPECT_EQ(std::string(values(n).Name()), "(" + std::to_string(n) + ")");
}
