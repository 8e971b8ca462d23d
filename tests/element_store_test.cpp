// Elements of an array dimensioned over declared sets lie side by side in the
// order of their places in the grid of those sets, whatever order they are
// made in; everything else about them is as for any element.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "qxbase/framework/arrays.h"
#include "qxbase/runtime/host_driver.h"

namespace {

using Grid = QX_ARRAY_II<QX_REALVARIABLE, QX_REALVARIABLE>;

std::intptr_t Address(const void* object) { return reinterpret_cast<std::intptr_t>(object); }

// An array over rows x columns of declared sets, from its own sets.
struct Dimensioned {
  Dimensioned(int rowLo, int rowHi, int columnLo, int columnHi) {
    EXPECT_TRUE(tevexp::SetValue(rows, QX_IntSetValue(rowLo, rowHi)));
    EXPECT_TRUE(tevexp::SetValue(columns, QX_IntSetValue(columnLo, columnHi)));
    array->SetDim(rows, columns);
  }
  QX_INTEGERSET rows, columns;
  std::unique_ptr<Grid> array = std::make_unique<Grid>();
};

TEST(ElementStore, ElementsLieInTheOrderOfTheirPlacesWhateverTheOrderTheyAreMadeIn) {
  Dimensioned d(-2, 3, 10, 16);  // 6 x 7 places
  std::vector<std::pair<int, int>> order;
  for (int i = -2; i <= 3; ++i)
    for (int j = 10; j <= 16; ++j) order.emplace_back(i, j);
  std::shuffle(order.begin(), order.end(), std::mt19937(3));
  for (auto [i, j] : order) (*d.array)(i, j);

  const std::intptr_t first = Address(&(*d.array)(-2, 10));
  const std::intptr_t step = Address(&(*d.array)(-2, 11)) - first;
  EXPECT_GE(step, static_cast<std::intptr_t>(sizeof(QX_REALVARIABLE)));
  for (auto [i, j] : order) {
    const int place = (i + 2) * 7 + (j - 10);
    EXPECT_EQ(Address(&(*d.array)(i, j)), first + place * step) << i << "," << j;
  }
}

// Values outside the declared sets, a failed allocation and a second grid:
// elements are made, found and given back as before, and none is placed
// twice.
TEST(ElementStore, ElementsOutsideTheGridFailuresAndRegridding) {
  const long before = tevexp::LiveAllocations();
  {
    Dimensioned d(0, 3, 0, 3);
    const long live = tevexp::LiveAllocations();  // the array's own
    QX_REALVARIABLE& inside = (*d.array)(1, 1);
    QX_REALVARIABLE& outside = (*d.array)(-1, 2);  // a stencil reaching below node 0
    EXPECT_NE(&inside, &outside);
    EXPECT_EQ(&(*d.array)(-1, 2), &outside);
    EXPECT_EQ(tevexp::LiveAllocations(), live + 2);

    // The place is free but there is no storage to be had: no element.
    tevexp::FailAllocationsAfter(0);
    EXPECT_EQ(d.array->Find(2, 2), nullptr);
    tevexp::ResetAllocationFailure();
    EXPECT_EQ(tevexp::LiveAllocations(), live + 2);
    QX_REALVARIABLE& made = (*d.array)(2, 2);
    EXPECT_EQ(Address(&made) - Address(&inside), 5 * (Address(&(*d.array)(1, 2)) - Address(&inside)));

    // The sets grow: the elements made before stay, the new ones go to the
    // new grid, and each element is found at its own index values.
    EXPECT_TRUE(tevexp::SetValue(d.rows, QX_IntSetValue(0, 9)));
    std::vector<QX_REALVARIABLE*> made2;
    for (int i = 0; i <= 9; ++i) made2.push_back(&(*d.array)(i, 3));
    EXPECT_EQ(made2[1], &(*d.array)(1, 3));
    EXPECT_EQ(&(*d.array)(1, 1), &inside);
    for (int i = 0; i <= 9; ++i) {
      for (int k = i + 1; k <= 9; ++k) EXPECT_NE(made2[static_cast<std::size_t>(i)], made2[static_cast<std::size_t>(k)]);
      EXPECT_STREQ(made2[static_cast<std::size_t>(i)]->Name(), ("(" + std::to_string(i) + ",3)").c_str());
    }

    // An assigned array drops its elements and makes them again.
    Grid other;
    *d.array = other;
    EXPECT_EQ(tevexp::LiveAllocations(), live);
    d.array->SetDim(d.rows, d.columns);
    (*d.array)(4, 0).SetCurrentValue(2.5);
    EXPECT_EQ((*d.array)(4, 0).fv(), 2.5);
    EXPECT_EQ(tevexp::LiveAllocations(), live + 1);
  }
  EXPECT_EQ(tevexp::LiveAllocations(), before);
}

}  // namespace
