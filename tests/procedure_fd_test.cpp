// Finite-difference Jacobian rows, for procedures whose routine returns no
// derivatives: "INTERP" called as such a routine.
#include <gtest/gtest.h>

#include <limits>

#include "tests/procedure_support.h"

using proc_test::Table;
using FiniteDifferenceInterp = proc_test::TestInterp<proc_test::FiniteDifferences>;

namespace {
constexpr double kUnwritten = -12345.0;
}

TEST(ProcedureFiniteDifferences, RowsMatchTheAnalyticRows) {
  Table table({0, 1, 2, 4, 8}, {1, -1, 3, 2, 0.5}, 3.0, 5);
  tevexp::Fix(table.ys[4], 0.5);
  FiniteDifferenceInterp wrapper;
  table.Declare(wrapper);
  const std::vector<double> expected = proc_test::ExpectedRow(table);

  std::vector<double> values(expected.size() + 1, kUnwritten);
  int position = 0;
  EXPECT_EQ(wrapper.Jacobian(values.data(), position), 0);
  ASSERT_EQ(position, static_cast<int>(expected.size()));
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(values[i], expected[i], 1e-6) << i;
  EXPECT_EQ(values.back(), kUnwritten);

  // Every input is back at its value, and the residual is that of the point.
  EXPECT_EQ(table.x.Real(), 3.0);
  EXPECT_EQ(table.xs[3].Real(), 4.0);
  position = 0;
  wrapper.Residuals(values.data(), position);
  EXPECT_DOUBLE_EQ(values[0], 0.0 - 2.5);
}

// The point's step, seen as the value the point was given for the evaluation.
TEST(ProcedureFiniteDifferences, StepsStayWithinTheBounds) {
  struct Case {
    const char* what;
    double x, lower, upper;
    double trial;
  };
  const Case cases[] = {
      {"at zero", 0.0, -1e300, 1e300, 1e-06},
      {"relative above one", 50.0, -1e300, 1e300, 50.0 + 5e-05},
      {"backwards at an upper bound", 1.0, 0.0, 1.0, 1.0 - 1e-06},
      {"to the farther bound, upwards", 0.5, 0.5 - 1e-07, 0.5 + 5e-07, 0.5 + 5e-07},
      {"to the farther bound, downwards", 0.5, 0.5 - 5e-07, 0.5 + 1e-07, 0.5 - 5e-07},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Table table({-10, 10, 100}, {0, 2, 11}, c.x, 3);
    table.x.SetBounds(c.lower, c.upper);
    FiniteDifferenceInterp wrapper;
    table.Declare(wrapper);
    std::vector<double> values(8, kUnwritten);
    int position = 0;
    ASSERT_EQ(wrapper.Jacobian(values.data(), position), 0);

    ASSERT_EQ(table.x.assigned.size(), 1u);
    EXPECT_EQ(table.x.assigned[0], c.trial);
    EXPECT_EQ(table.x.Real(), c.x);
    // The slope between -10 and 10 is 0.1, whichever way the step went.
    EXPECT_NEAR(values[1], -0.1, 1e-6);
  }
}

// A tiny step with a huge change gives the largest quotient written, not an
// overflow; its sign is that of -D/h.
TEST(ProcedureFiniteDifferences, HugeQuotientsAreBounded) {
  Table table({0, 1e-06, 1}, {-1e305, 1e305, 1e305}, 0.0, 3);
  for (auto& e : table.xs) tevexp::Fix(e, e.Real());
  for (auto& e : table.ys) tevexp::Fix(e, e.Real());
  FiniteDifferenceInterp wrapper;
  table.Declare(wrapper);
  std::vector<double> values(2, kUnwritten);
  int position = 0;
  ASSERT_EQ(wrapper.Jacobian(values.data(), position), 0);
  EXPECT_EQ(values[0], 1.0);
  EXPECT_EQ(values[1], -1.79769313486231e+308);
}

// An evaluation that fails is reported; the later columns stay in their own
// places and every input gets its value back.
TEST(ProcedureFiniteDifferences, FailedColumnIsReportedAndLaterColumnsStayInPlace) {
  // Stepping the second abscissa makes it pass the third.
  Table table({0, 1, 1 + 5e-07, 3}, {0, 2, 4, 6}, 2.0, 4);
  FiniteDifferenceInterp wrapper;
  table.Declare(wrapper);
  const std::vector<double> expected = proc_test::ExpectedRow(table);

  std::vector<double> values(expected.size(), kUnwritten);
  int position = 0;
  EXPECT_EQ(wrapper.Jacobian(values.data(), position), QX_ProcedureRoutineFailed);
  ASSERT_EQ(position, static_cast<int>(expected.size()));
  const std::size_t failedColumn = 1 + 1 + 1;  // the output, the point, the first abscissa
  EXPECT_EQ(values[failedColumn], kUnwritten);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (i != failedColumn) {
      EXPECT_NEAR(values[i], expected[i], 1e-5) << i;
    }
  }
  EXPECT_EQ(table.xs[1].Real(), 1.0);
}

// Copies keep their own saved outputs: each frees only its own.
TEST(ProcedureFiniteDifferences, CopiesOwnTheirSavedOutputs) {
  Table table({0, 1, 2}, {0, 1, 4}, 1.5, 3);
  FiniteDifferenceInterp original;
  table.Declare(original);
  std::vector<double> values(8);
  int position = 0;
  ASSERT_EQ(original.Jacobian(values.data(), position), 0);
  ASSERT_NE(original.m_SavedOutputs, nullptr);
  const long live = tevexp::LiveAllocations();
  {
    FiniteDifferenceInterp copy(original);
    EXPECT_EQ(copy.m_SavedOutputs, nullptr);
    EXPECT_NE(copy.m_ArgBuffer, original.m_ArgBuffer);
    FiniteDifferenceInterp assigned;
    table.Declare(assigned);
    position = 0;
    ASSERT_EQ(assigned.Jacobian(values.data(), position), 0);
    assigned = original;
    EXPECT_EQ(assigned.m_SavedOutputs, nullptr);
    std::vector<double> fromCopy(8);
    position = 0;
    ASSERT_EQ(copy.Jacobian(fromCopy.data(), position), 0);
    EXPECT_NE(copy.m_SavedOutputs, original.m_SavedOutputs);
    for (int i = 0; i < position; ++i) EXPECT_EQ(fromCopy[i], values[i]) << i;
  }
  EXPECT_EQ(tevexp::LiveAllocations(), live);
}
