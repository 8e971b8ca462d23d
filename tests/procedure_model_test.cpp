// A model's side of the wrapper: equations, names, pattern and the hand-over,
// and an end-to-end problem that interpolates through the module.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "tests/procedure_support.h"

using proc_test::Table;

namespace {

// One scalar output and one array output of three elements.
class TwoOutputs : public QX_ProcedureTemplate<TwoOutputs, 1, 2, 1, QX_ProcedureType_C, 2> {
 public:
  // Two scalar arguments, then one array of one dimension, which Declare sizes to 3.
  static constexpr unsigned char nDims[3] = {0, 0, 1};
  static constexpr unsigned char iTypes[3] = {4, 4, 4};
  // Value-initialised, so no argument is marked as a variable input and no slot is ever written
  // back to an element.
  static constexpr bool bIsVar[3] = {};
  // True: the wrapper takes the derivatives from the routine instead of stepping each input by
  // finite differences.
  static constexpr bool ReturnsDerivatives() { return true; }
  const char* ProcedureName() const override { return "TWO"; }
  const char* DLLName() const override { return "Tarnwick"; }
  void CreateDerivatives() { HandleDerivatives(false); }
  void NegateDerivatives() { HandleDerivatives(true); }

  // The same calls run twice, as in Table::Declare. The wrapper lays out and counts in the first
  // pass and binds in the second, so both passes must name the same arguments in the same order.
  void Declare(QX_VarParam& x, QX_VarParam& first, std::array<QX_REALVARIABLE, 3>& rest) {
    for (int pass = 0; pass < 2; ++pass) {
      Argument(x);
      Argument(first);
      // An argument without a variable opens an array; SetDimensionSize then gives it three
      // elements, taken in order.
      Argument();
      SetDimensionSize(3);
      for (auto& e : rest) Element(e);
      LastArgument();
    }
  }
};

// Its only output is an array without elements.
class NoOutputElements : public QX_ProcedureTemplate<NoOutputElements, 1, 1, 1, QX_ProcedureType_C, 2> {
 public:
  static constexpr unsigned char nDims[2] = {0, 1};
  static constexpr unsigned char iTypes[2] = {4, 4};
  static constexpr bool bIsVar[2] = {};
  static constexpr bool ReturnsDerivatives() { return true; }
  const char* ProcedureName() const override { return "NONE"; }
  const char* DLLName() const override { return "Tarnwick"; }
  void CreateDerivatives() { HandleDerivatives(false); }
  void NegateDerivatives() { HandleDerivatives(true); }
};

}  // namespace

TEST(ProcedureEquations, OneNamedEquationPerOutputElement) {
  QX_REALVARIABLE x, first;
  std::array<QX_REALVARIABLE, 3> rest;
  auto model = std::make_unique<QX_ModelTypeEx>();
  auto* wrapper = new TwoOutputs;
  wrapper->Declare(x, first, rest);

  int count = 10;
  // Four output elements (first and rest[0..2]) give four equations, each with two non-zeros: its
  // own output column and the one solver input x. So the result is 8, and count moves from 10 to
  // 14.
  EXPECT_EQ(wrapper->NZAndEqnContribution(model.get(), 7, count), 4 * 2);
  EXPECT_EQ(count, 14);

  // Exactly the eight entries counted above; each cursor must advance past all of them.
  std::vector<int> rows(8, -1), cols(8, -1);
  int* rowCursor = rows.data();
  int* colCursor = cols.data();
  count = 10;
  wrapper->CreateEquationsAndSetGroup(7, 0, rowCursor, colCursor, count, model.get(), "TWO(x)", 0);
  EXPECT_EQ(count, 14);
  EXPECT_EQ(rowCursor - rows.data(), 8);

  const std::vector<tevexp::EquationView> equations = tevexp::Equations(*model);
  ASSERT_EQ(equations.size(), 4u);
  // A scalar output is named by its output number alone; an array output's element k adds "_k",
  // counted from 1.
  const char* names[4] = {"[1]", "[2_1]", "[2_2]", "[2_3]"};
  QX_VarParam* outputs[4] = {&first, &rest[0], &rest[1], &rest[2]};
  for (int e = 0; e < 4; ++e) {
    SCOPED_TRACE(names[e]);
    EXPECT_EQ(equations[e].name, names[e]);
    EXPECT_EQ(equations[e].index, 10 + e);
    EXPECT_EQ(equations[e].group, 7);
    // The procedure expression, then the output and the solver input.
    ASSERT_EQ(equations[e].tokens.size(), 3u);
    EXPECT_EQ(equations[e].tokens[0].kind, QX_ExprToken::Procedure);
    // The procedure token carries the equation's number among the wrapper's output elements, the
    // same number its equation object reports.
    EXPECT_EQ(equations[e].tokens[0].value, e + 1);
    EXPECT_EQ(equations[e].tokens[1].value, outputs[e]->Id());
    EXPECT_EQ(equations[e].tokens[2].value, x.Id());
    // Each equation's first pattern entry sits on its own row, in the column of its own output.
    EXPECT_EQ(rows[2 * e], 10 + e);
    EXPECT_EQ(cols[2 * e], outputs[e]->Id());
    auto* object = static_cast<QX_ProcedureEquationType*>(model->Registry().equationObjects[e]);
    EXPECT_EQ(object->Number(), e + 1);
    EXPECT_EQ(object->Procedure(), wrapper);
    EXPECT_STREQ(object->Text(), "TWO(x)");
  }
  // The wrapper is registered once for the whole call, under the group it was given, and not once
  // per equation.
  ASSERT_EQ(model->Registry().procedureCalls.size(), 1u);
  EXPECT_EQ(model->Registry().procedureCalls[0].first, wrapper);
  EXPECT_EQ(model->Registry().procedureCalls[0].second, 7);
}

TEST(ProcedureEquations, WrapperWithoutOutputElementsDeletesItself) {
  QX_REALVARIABLE x;
  QX_ModelTypeEx model;
  const long live = tevexp::LiveAllocations();
  auto* wrapper = new NoOutputElements;
  for (int pass = 0; pass < 2; ++pass) {
    wrapper->Argument(x);
    wrapper->Argument();
    // A size of 0 leaves the only output without elements, so there is no equation to create.
    wrapper->SetDimensionSize(0);
    wrapper->LastArgument();
  }
  int count = 3;
  EXPECT_EQ(wrapper->NZAndEqnContribution(&model, 2, count), 0);
  EXPECT_EQ(count, 3);
  // With no entries to write, the cursors are never advanced.
  int* rows = nullptr;
  int* cols = nullptr;
  wrapper->CreateEquationsAndSetGroup(2, 0, rows, cols, count, &model, "NONE(x)", 0);
  EXPECT_EQ(count, 3);
  // The count is back to its value from before the new, so the wrapper has freed itself.
  EXPECT_EQ(tevexp::LiveAllocations(), live);
  EXPECT_TRUE(tevexp::Equations(model).empty());
  ASSERT_EQ(model.Registry().procedureCalls.size(), 1u);
  // The call stays registered with a null procedure, which is why the model below skips null
  // entries.
  EXPECT_EQ(model.Registry().procedureCalls[0].first, nullptr);
  EXPECT_EQ(model.Registry().procedureCalls[0].second, 2);
}

namespace {

// A model with one interpolation: y = INTERP(x, xs, ys, 5).
class InterpolationModel : public QX_ModelTypeEx {
 public:
  // Point 3.0 lies on the segment from 2 to 4, whose ordinates are 3 and 2, so INTERP gives 3 +
  // 1·(-1)/2 = 2.5. With y at 2.0, the residual is -0.5.
  InterpolationModel() : table({0, 1, 2, 4, 8}, {1, -1, 3, 2, 0.5}, 3.0, 5) { table.y.SetCurrentValue(2.0); }

  int SetUpEquations() override {
    int count = QX_ModelType::SetUpEquations();
    if (count < 0) return count;
    m_groupBase = QX_ModelType::m_stLastGroup;
    // A stack wrapper is used only to count; it goes out of scope before JacPattern builds the one
    // that is registered.
    QXProc_INTERPOLATE counting(true, 0);
    table.Declare(counting);
    const int entries = counting.NZAndEqnContribution(this, m_groupBase + 1, count);
    // The host sizes the pattern from the non-zeros; the columns come with JacPattern.
    for (int i = 0; i < entries; ++i) AddNonZero(nullptr);
    return SetLocalEqnCount(count);
  }

  int JacPattern(int*& rows, int*& cols, QX_EquationType** types) override {
    ResetExpressions();
    int count = QX_ModelType::JacPattern(rows, cols, types);
    // This one is heap-allocated because CreateEquationsAndSetGroup registers it in
    // procedureCalls. Its group must be the m_groupBase + 1 counted in SetUpEquations.
    auto* wrapper = new QXProc_INTERPOLATE(true, 0);
    table.Declare(*wrapper);
    wrapper->CreateEquationsAndSetGroup(m_groupBase + 1, 0, rows, cols, count, this, "INTERP", 0);
    return count;
  }

  // The host's procedures answer for the model's equations.
  int Residuals(double* values, int group, int position) override {
    int at = QX_ModelType::Residuals(values, group, position);
    if (at < 0) return at;
    for (auto& [procedure, procedureGroup] : Registry().procedureCalls) {
      if (!procedure) continue;
      // The procedure advances at past the slots it writes, so each further procedure appends
      // after it. A negative result is passed up unchanged.
      const int result = procedure->Residuals(values, at);
      if (result < 0) return result;
    }
    return at;
  }

  int Jacobian(double* values, int group, int position) override {
    int at = QX_ModelType::Jacobian(values, group, position);
    if (at < 0) return at;
    for (auto& [procedure, procedureGroup] : Registry().procedureCalls) {
      if (!procedure) continue;
      const int result = procedure->Jacobian(values, at);
      if (result < 0) return result;
    }
    return at;
  }

  Table table;
  int m_groupBase = 0;
};

}  // namespace

TEST(ProcedureEquations, ProblemInterpolatesThroughTheModule) {
  InterpolationModel model;
  // The fixed first abscissa is no solver variable, so it gets no column.
  tevexp::Fix(model.table.xs[0], 0.0);
  tevexp::Problem problem({&model});
  ASSERT_EQ(problem.SetUpEquations(), 1);
  ASSERT_EQ(problem.JacPattern(), 1);
  // The output y, the point, the four free abscissae and the five ordinates. The constant count
  // has no element.
  ASSERT_EQ(problem.PatternEntryCount(), 1 + 1 + 4 + 5);
  ASSERT_EQ(tevexp::Equations(model).at(0).name, "[1]");

  // Pattern: the output, then the solver inputs in element-list order.
  std::vector<QX_VarParam*> columns{&model.table.y};
  for (QX_VarParam* input : model.table.InputElements()) {
    if (input->IsSolverVariable()) columns.push_back(input);
  }
  for (std::size_t i = 0; i < columns.size(); ++i) {
    EXPECT_EQ(problem.PatternRows()[i], 0);
    EXPECT_EQ(problem.PatternColumns()[i], columns[i]->Id()) << i;
  }

  ASSERT_GE(problem.Residuals(), 0);
  const double value = proc_test::Interpolate(3.0, {0, 1, 2, 4, 8}, {1, -1, 3, 2, 0.5}, 5);
  EXPECT_DOUBLE_EQ(problem.ResidualValues()[0], 2.0 - value);

  ASSERT_GE(problem.Jacobian(), 0);
  const std::vector<double> expected = proc_test::ExpectedRow(model.table);
  ASSERT_EQ(problem.JacobianValues().size(), expected.size());
  // The row is 1.0 for the output, then minus the gradient for each solver input. The routine's
  // own derivatives allow the tight tolerance.
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(problem.JacobianValues()[i], expected[i], 1e-9) << i;

  // A new point: the next request calls the routine again.
  model.table.x.SetCurrentValue(6.0);
  ASSERT_GE(problem.Residuals(), 0);
  EXPECT_DOUBLE_EQ(problem.ResidualValues()[0], 2.0 - proc_test::Interpolate(6.0, {0, 1, 2, 4, 8}, {1, -1, 3, 2, 0.5}, 5));
}
