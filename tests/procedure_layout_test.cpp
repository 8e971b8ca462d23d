// The wrapper's declaration passes, buffer layout and packing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "tests/procedure_support.h"

using proc_test::Table;

namespace {

Table FiveAndSeven() {
  return Table({0, 1, 2, 3, 4}, {0, 1, 4, 9, 16, 25, 36}, 2.5, 5);
}

int IntegerInSlot(const double* slot) {
  int value;
  std::memcpy(&value, slot, sizeof value);
  return value;
}

}  // namespace

TEST(ProcedureLayout, ArraysOfFiveAndSevenTakeFifteenSlots) {
  Table table = FiveAndSeven();
  table.countIsConstant = false;
  QXProc_INTERPOLATE wrapper(true, 0);
  table.Declare(wrapper);

  EXPECT_EQ(wrapper.m_SlotCount, 15);
  EXPECT_EQ(wrapper.SlotCount(), 15);
  const int firstSlots[5] = {0, 1, 6, 13, 14};
  for (int a = 0; a < 5; ++a) EXPECT_EQ(wrapper.m_Offsets[a], firstSlots[a]) << "argument " << a;
  EXPECT_EQ(wrapper.m_DimSizes[0], 5);
  EXPECT_EQ(wrapper.m_DimSizes[1], 7);
  EXPECT_EQ(wrapper.m_FirstOutputDim, 2);

  // Point, 5 abscissae, 7 ordinates, count, then the output.
  std::vector<QX_VarParam*> expected = table.InputElements();
  expected.push_back(&table.y);
  ASSERT_EQ(wrapper.m_InputElementCount, 14);
  ASSERT_EQ(wrapper.m_OutputElementCount, 1);
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(wrapper.m_Elements[i], expected[i]) << i;
  EXPECT_EQ(wrapper.m_InputValueCount, 14);
  EXPECT_EQ(wrapper.m_OutputsSeen, 1);
  EXPECT_EQ(wrapper.DerivativeCount(), 14);
  EXPECT_FALSE(wrapper.m_Constructing);
}

TEST(ProcedureLayout, ConstantsHaveNoElementButCountAsInputValues) {
  Table table = FiveAndSeven();
  table.pointIsConstant = true;
  QXProc_INTERPOLATE wrapper(true, 0);
  table.Declare(wrapper);

  EXPECT_FALSE(wrapper.ByReference(0));
  EXPECT_TRUE(wrapper.ByReference(1));
  EXPECT_FALSE(wrapper.ByReference(3));
  EXPECT_EQ(wrapper.m_InputValueCount, 14);
  EXPECT_EQ(wrapper.m_InputElementCount, 12);
  EXPECT_EQ(wrapper.m_Elements[0], &table.xs[0]);
  EXPECT_EQ(wrapper.m_SlotCount, 15);

  // Constants are packed from the wrapper's own copies: a real in slot 0, the
  // integer in the first four bytes of its slot.
  wrapper.PackInputVars();
  EXPECT_EQ(wrapper.m_ArgBuffer[0], 2.5);
  EXPECT_EQ(wrapper.m_ArgBuffer[1 + 2], 2.0);
  EXPECT_EQ(wrapper.m_ArgBuffer[6 + 6], 36.0);
  EXPECT_EQ(IntegerInSlot(wrapper.m_ArgBuffer + 13), 5);
}

TEST(ProcedureLayout, SolverInputsAreCountedInTheLayoutPassOnly) {
  Table table = FiveAndSeven();
  tevexp::Fix(table.xs[1], 1.0);
  tevexp::Fix(table.ys[6], 36.0);
  tevexp::Fix(table.y, 3.0);  // outputs never count
  QXProc_INTERPOLATE wrapper(true, 0);
  table.Declare(wrapper);
  EXPECT_EQ(wrapper.m_SolverInputCount, 1 + 5 + 7 - 2);

  // A closing LastArgument after the binding pass changes nothing.
  const int inputs = wrapper.m_InputElementCount, values = wrapper.m_InputValueCount;
  const int outputs = wrapper.m_OutputsSeen, solver = wrapper.m_SolverInputCount;
  wrapper.LastArgument();
  EXPECT_EQ(wrapper.m_InputElementCount, inputs);
  EXPECT_EQ(wrapper.m_InputValueCount, values);
  EXPECT_EQ(wrapper.m_OutputsSeen, outputs);
  EXPECT_EQ(wrapper.m_SolverInputCount, solver);
  EXPECT_EQ(wrapper.m_CurrentArg, 4);
}

TEST(ProcedureLayout, PackingRaisesTheFlagOnlyForChangedInputs) {
  struct Case {
    const char* what;
    std::function<void(Table&)> change;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"point", [](Table& t) { t.x.SetCurrentValue(2.75); }},
      {"one abscissa", [](Table& t) { t.xs[4].SetCurrentValue(4.5); }},
      {"one ordinate", [](Table& t) { t.ys[0].SetCurrentValue(-1.0); }},
      {"point count", [](Table& t) { tevexp::SetValue(t.n, 4); }},
      {"negative zero is no change", [](Table& t) { t.ys[0].SetCurrentValue(-0.0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Table table = FiveAndSeven();
    table.countIsConstant = false;
    QXProc_INTERPOLATE wrapper(true, 0);
    table.Declare(wrapper);
    wrapper.m_InputsChanged = false;
    EXPECT_TRUE(wrapper.PackInputVars());  // from the zeroed buffer
    wrapper.m_InputsChanged = false;
    EXPECT_FALSE(wrapper.PackInputVars());
    c.change(table);
    wrapper.m_InputsChanged = false;
    EXPECT_EQ(wrapper.PackInputVars(), std::strcmp(c.what, "negative zero is no change") != 0);
  }

  // A NaN never equals what is packed, so it counts as a change every time.
  Table table = FiveAndSeven();
  table.x.SetCurrentValue(nan);
  QXProc_INTERPOLATE wrapper(true, 0);
  table.Declare(wrapper);
  wrapper.PackInputVars();
  wrapper.m_InputsChanged = false;
  EXPECT_TRUE(wrapper.PackInputVars());
}

namespace {
struct Controller : QX_UpdateController {
  std::vector<QX_VarParam*> told;
  void ValueChanged(QX_VarParam& element) override { told.push_back(&element); }
};
}  // namespace

// The routine may leave new values in the slots of inputs marked as variable
// inputs; only those that are solver variables and differ are written back,
// and a constant argument before them shifts nothing.
TEST(ProcedureLayout, UnpackWritesBackChangedVariableInputsOnly) {
  Table table = FiveAndSeven();
  table.pointIsConstant = true;
  tevexp::Fix(table.ys[3], 9.0);
  proc_test::TestInterp<proc_test::OrdinatesWrittenBack> wrapper;
  Controller controller;
  wrapper.SetUpdateController(&controller);
  table.Declare(wrapper);
  wrapper.PackInputVars();

  double* ordinates = wrapper.m_ArgBuffer + wrapper.GetOffset(2);
  ordinates[1] = 1.5;   // a solver variable: written back
  ordinates[3] = 99.0;  // fixed: kept
  wrapper.m_ArgBuffer[wrapper.GetOffset(1) + 1] = 7.0;  // abscissae are no variable inputs
  wrapper.UnpackInputVars();

  EXPECT_EQ(table.ys[1].Real(), 1.5);
  EXPECT_EQ(table.ys[3].Real(), 9.0);
  EXPECT_EQ(table.xs[1].Real(), 1.0);
  for (std::size_t i : {0u, 2u, 4u, 5u, 6u}) EXPECT_EQ(table.ys[i].Real(), double(i * i)) << i;
  ASSERT_EQ(controller.told.size(), 1u);
  EXPECT_EQ(controller.told[0], &table.ys[1]);
  EXPECT_EQ(wrapper.m_CurrentArg, 0);
  EXPECT_EQ(wrapper.m_DimsRecorded, 0);
}
