// Calling "INTERP": when the routine is called, what a failure leaves, the
// module lookup, and the analytic Jacobian rows.
#include <gtest/gtest.h>

#include "tests/procedure_support.h"

using proc_test::Table;

namespace {

constexpr double kUnwritten = -12345.0;

Table Squares() { return Table({0, 1, 2, 3, 4}, {0, 1, 4, 9, 16}, 2.5, 5); }

// Restores the host's call settings after each test.
class ProcedureCall : public ::testing::Test {
 protected:
  void TearDown() override {
    QX_ProcedureType::SetAlwaysCall(false);
    QX_ProcedureType::SetModuleDirectory(nullptr);
  }
};

}  // namespace

TEST_F(ProcedureCall, ResidualIsOutputMinusInterpolatedValue) {
  Table table = Squares();
  table.y.SetCurrentValue(7.0);
  QXProc_INTERPOLATE wrapper(true, 0);
  table.Declare(wrapper);
  std::vector<double> values(3, kUnwritten);
  int position = 1;
  ASSERT_GE(wrapper.Residuals(values.data(), position), 0);
  EXPECT_EQ(position, 2);
  EXPECT_DOUBLE_EQ(values[1], 7.0 - 6.5);
  EXPECT_EQ(values[0], kUnwritten);
  EXPECT_EQ(values[2], kUnwritten);
}

// Residual and Jacobian requests map to one kind of call for a routine that
// returns derivatives, so unchanged inputs reuse the last call.
TEST_F(ProcedureCall, UnchangedInputsReuseTheLastCall) {
  Table table = Squares();
  QXProc_INTERPOLATE wrapper(true, 0);
  table.Declare(wrapper);
  std::vector<double> values(32);
  int position = 0;
  wrapper.Residuals(values.data(), position);
  position = 0;
  wrapper.Residuals(values.data(), position);
  EXPECT_EQ(wrapper.RoutineCalls(), 1);
  position = 0;
  wrapper.Jacobian(values.data(), position);
  EXPECT_EQ(wrapper.RoutineCalls(), 1);

  table.ys[2].SetCurrentValue(5.0);
  position = 0;
  wrapper.Jacobian(values.data(), position);
  position = 0;
  wrapper.Residuals(values.data(), position);
  EXPECT_EQ(wrapper.RoutineCalls(), 2);
  // The derivatives were negated once, for the one call that made them.
  EXPECT_DOUBLE_EQ(wrapper.m_Derivatives[0], -(9.0 - 5.0));

  QX_ProcedureType::SetAlwaysCall(true);
  position = 0;
  wrapper.Residuals(values.data(), position);
  position = 0;
  wrapper.Jacobian(values.data(), position);
  EXPECT_EQ(wrapper.RoutineCalls(), 4);
}

TEST_F(ProcedureCall, PreAndPostCallsAreMadeOnceInARow) {
  Table table = Squares();
  QXProc_INTERPOLATE wrapper(true, 0);
  table.Declare(wrapper);
  EXPECT_EQ(wrapper.CallFn(CallPost, true), 0);  // nothing called yet: nothing to follow up
  EXPECT_EQ(wrapper.RoutineCalls(), 0);

  wrapper.m_PreCallReals[0] = 3.0;
  EXPECT_EQ(wrapper.Precall(true), 0);
  EXPECT_EQ(wrapper.RoutineCalls(), 1);
  EXPECT_EQ(wrapper.m_PreCallReals[0], 0.0);
  EXPECT_TRUE(wrapper.LastCall(CallPre));
  EXPECT_EQ(wrapper.Precall(true), 0);
  EXPECT_EQ(wrapper.RoutineCalls(), 1);

  EXPECT_EQ(wrapper.CallFn(CallPost, true), 0);
  EXPECT_EQ(wrapper.RoutineCalls(), 2);
  EXPECT_EQ(wrapper.CallFn(CallPost, true), 0);
  EXPECT_EQ(wrapper.RoutineCalls(), 2);
}

// A failing routine is reported every time it is asked, never answered from
// an earlier call; the derivatives stand as they were, not negated again.
TEST_F(ProcedureCall, FailingRoutineIsReportedAndUnpacksNothing) {
  Table table = Squares();
  table.countIsConstant = false;
  QXProc_INTERPOLATE wrapper(true, 0);
  table.Declare(wrapper);
  std::vector<double> good(32, kUnwritten);
  int position = 0;
  ASSERT_EQ(wrapper.Jacobian(good.data(), position), 0);
  const int rowLength = position;

  struct Case {
    const char* what;
    int count;
    double abscissa1;
  };
  for (const Case& c : {Case{"one point", 1, 1.0}, Case{"more points than abscissae", 6, 1.0},
                        Case{"abscissae not ascending", 5, 0.0}}) {
    SCOPED_TRACE(c.what);
    tevexp::SetValue(table.n, c.count);
    table.xs[1].SetCurrentValue(c.abscissa1);
    const int calls = wrapper.RoutineCalls();

    std::vector<double> values(32, kUnwritten);
    position = 0;
    EXPECT_EQ(wrapper.Residuals(values.data(), position), QX_ProcedureRoutineFailed);
    EXPECT_EQ(position, 1);
    EXPECT_EQ(values[0], kUnwritten);
    position = 0;
    EXPECT_EQ(wrapper.Jacobian(values.data(), position), QX_ProcedureRoutineFailed);
    EXPECT_EQ(wrapper.RoutineCalls(), calls + 2);
    ASSERT_EQ(position, rowLength);
    for (int i = 0; i < rowLength; ++i) EXPECT_EQ(values[i], good[i]) << i;
  }
}

TEST_F(ProcedureCall, ModuleIsLookedUpByBareNameOnly) {
  struct Case {
    const char* module;
    int failure;
  };
  const Case cases[] = {
      {"NoSuchModule", QX_ProcedureModuleNotLoaded},
      {"", QX_ProcedureModuleNameRefused},
      {".", QX_ProcedureModuleNameRefused},
      {"..", QX_ProcedureModuleNameRefused},
      {"../Tarnwick", QX_ProcedureModuleNameRefused},
      {"build/Tarnwick", QX_ProcedureModuleNameRefused},
      {"..\\Tarnwick", QX_ProcedureModuleNameRefused},
      {"/tmp/Tarnwick", QX_ProcedureModuleNameRefused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module);
    Table table = Squares();
    proc_test::TestInterp<proc_test::Analytic> wrapper;
    wrapper.module = c.module;
    table.Declare(wrapper);
    std::vector<double> values(2, kUnwritten);
    int position = 0;
    EXPECT_EQ(wrapper.Residuals(values.data(), position), c.failure);
    EXPECT_EQ(position, 1);
    EXPECT_EQ(values[0], kUnwritten);
    EXPECT_EQ(wrapper.RoutineCalls(), 0);
    EXPECT_TRUE(wrapper.LastCall(CallNone));
  }
}

TEST_F(ProcedureCall, ModuleDirectoryAndRoutineMustExist) {
  Table table = Squares();
  auto residuals = [](QX_ProcedureType& wrapper) {
    double value = 0.0;
    int position = 0;
    return wrapper.Residuals(&value, position);
  };

  proc_test::TestInterp<proc_test::Analytic> unknownRoutine;
  unknownRoutine.routine = "NOSUCHROUTINE";
  table.Declare(unknownRoutine);
  EXPECT_EQ(residuals(unknownRoutine), QX_ProcedureRoutineNotFound);

  // The build directory holds the module beside the runtime; elsewhere it is not found.
  EXPECT_EQ(QX_ProcedureType::ModuleDirectory(), std::string(QX_BINARY_DIR));
  QX_ProcedureType::SetModuleDirectory(QX_BINARY_DIR "/tests");
  proc_test::TestInterp<proc_test::Analytic> elsewhere;
  table.Declare(elsewhere);
  EXPECT_EQ(residuals(elsewhere), QX_ProcedureModuleNotLoaded);
  QX_ProcedureType::SetModuleDirectory(QX_BINARY_DIR);
  EXPECT_GE(residuals(elsewhere), 0);

  EXPECT_EQ(elsewhere.EnsureCompatibleDLLLoaded(1), QX_ProcedureIncompatible);
}

// Rows from the derivative array: 1.0, then the negated derivatives of the
// solver inputs in element-list order; a constant and fixed inputs are
// skipped entries. Without a derivative array those entries are 0.0.
TEST_F(ProcedureCall, AnalyticRowsFollowTheElementList) {
  for (bool keepsDerivatives : {true, false}) {
    SCOPED_TRACE(keepsDerivatives ? "derivative array" : "no derivative array");
    Table table({0, 1, 2, 4, 8}, {1, -1, 3, 2, 0.5}, 3.0, 5);
    tevexp::Fix(table.xs[0], 0.0);
    tevexp::Fix(table.ys[4], 0.5);
    std::vector<double> expected = proc_test::ExpectedRow(table);
    ASSERT_EQ(expected.size(), 1u + 1 + 4 + 4);

    std::vector<double> values(16, kUnwritten);
    int position = 2;
    int result;
    if (keepsDerivatives) {
      QXProc_INTERPOLATE wrapper(true, 0);
      table.Declare(wrapper);
      EXPECT_EQ(wrapper.m_SolverInputCount, 9);
      result = wrapper.Jacobian(values.data(), position);
    } else {
      proc_test::TestInterp<proc_test::WithoutDerivativeArray> wrapper;
      table.Declare(wrapper);
      ASSERT_EQ(wrapper.m_Derivatives, nullptr);
      result = wrapper.Jacobian(values.data(), position);
      for (std::size_t i = 1; i < expected.size(); ++i) expected[i] = 0.0;
    }
    EXPECT_EQ(result, 0);
    ASSERT_EQ(position, 2 + static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(values[2 + i], expected[i], 1e-9) << i;
    EXPECT_EQ(values[1], kUnwritten);
    EXPECT_EQ(values[2 + expected.size()], kUnwritten);
  }
}
