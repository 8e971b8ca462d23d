// The four equation operations of the 3-D distribution agree with one another
// and with an independent reading of the expression lists, for every method
// along every axis; and they stay sound where the grid or the bindings are
// not what the table expects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "tests/dist3d_fixture.h"
#include "tests/expression_oracle.h"

namespace {

struct AxisMethod {
  int axis;
  const char* method;
};

std::vector<AxisMethod> EveryAxisAndMethod() {
  std::vector<AxisMethod> cases;
  for (int axis = 0; axis < 3; ++axis)
    for (const char* method : kMethods) cases.push_back({axis, method});
  return cases;
}

std::string CaseName(const ::testing::TestParamInfo<AxisMethod>& info) {
  return std::string("xyz").substr(info.param.axis, 1) + info.param.method;
}

class EveryMethodAlongEveryAxis : public ::testing::TestWithParam<AxisMethod> {};

TEST_P(EveryMethodAlongEveryAxis, ResidualsAndJacobianEqualTheExpressionListsBitForBit) {
  Box box(MethodAlong(GetParam().axis, GetParam().method));
  const int equations = box.problem.SetUpEquations();
  ASSERT_GT(equations, 0);
  ASSERT_EQ(box.problem.JacPattern(), equations);
  box.RandomiseVariables(7);
  ASSERT_EQ(box.problem.Residuals(0), equations);
  ASSERT_EQ(box.problem.Jacobian(0), box.problem.PatternEntryCount());

  const auto& residuals = box.problem.ResidualValues();
  const auto& jacobian = box.problem.JacobianValues();
  std::size_t entry = 0;
  for (const auto& equation : tevexp::Equations(*box.dist)) {
    oracle::Expression expression(equation.tokens);
    EXPECT_EQ(residuals[equation.index], expression.Value()) << equation.name;
    for (double derivative : expression.Derivatives()) {
      ASSERT_LT(entry, jacobian.size());
      EXPECT_EQ(jacobian[entry], derivative) << equation.name << " entry " << entry;
      ++entry;
    }
  }
  EXPECT_EQ(entry, jacobian.size());
}

TEST_P(EveryMethodAlongEveryAxis, SetUpOperandsArePatternTermsAndRowsAreEquations) {
  Box box(MethodAlong(GetParam().axis, GetParam().method));
  box.problem.SetUpEquations();
  box.problem.JacPattern();
  EXPECT_EQ(box.dist->Registry().setupNz, box.problem.PatternColumns());
  EXPECT_EQ(box.dist->LocalNonZeroCount(), box.problem.NonZeroCount());
  std::vector<int> terms, rows;
  for (const auto& equation : tevexp::Equations(*box.dist)) {
    const auto ids = oracle::Expression(equation.tokens).TermIds();
    terms.insert(terms.end(), ids.begin(), ids.end());
    rows.insert(rows.end(), ids.size(), equation.index);
  }
  EXPECT_EQ(terms, box.problem.PatternColumns());
  EXPECT_EQ(rows, box.problem.PatternRows());
}

// Each residual equals its expression list bit for bit (above), so the
// central differences are taken of the lists, one operand at a time.
TEST_P(EveryMethodAlongEveryAxis, JacobianMatchesCentralDifferencesOfTheResiduals) {
  Box box(MethodAlong(GetParam().axis, GetParam().method));
  box.problem.SetUpEquations();
  box.problem.JacPattern();
  box.RandomiseVariables(11);
  box.problem.Jacobian(0);
  const std::vector<double>& jacobian = box.problem.JacobianValues();
  std::size_t entry = 0;
  for (const auto& equation : tevexp::Equations(*box.dist)) {
    for (int id : oracle::Expression(equation.tokens).TermIds()) {
      QX_VarParam* operand = tevexp::VariableById(id);
      const double x = operand->Real();
      const double step = 1e-6 * std::max(1.0, std::fabs(x));
      operand->SetCurrentValue(x + step);
      const double up = oracle::Expression(equation.tokens).Value();
      operand->SetCurrentValue(x - step);
      const double down = oracle::Expression(equation.tokens).Value();
      operand->SetCurrentValue(x);
      const double estimate = (up - down) / (2 * step);
      ASSERT_LT(entry, jacobian.size());
      EXPECT_NEAR(jacobian[entry], estimate, 1e-5 * std::max(1.0, std::fabs(estimate)))
          << equation.name << " entry " << entry;
      ++entry;
    }
  }
  EXPECT_EQ(entry, jacobian.size());
}

TEST_P(EveryMethodAlongEveryAxis, OneGroupEqualsItsSliceOfTheFullPass) {
  Box box(MethodAlong(GetParam().axis, GetParam().method));
  const int equations = box.problem.SetUpEquations();
  box.problem.JacPattern();
  const int entries = box.problem.PatternEntryCount();
  box.RandomiseVariables(3);
  box.problem.Residuals(0);
  box.problem.Jacobian(0);
  const std::vector<double> residuals = box.problem.ResidualValues();
  const std::vector<double> jacobian = box.problem.JacobianValues();
  const auto all = tevexp::Equations(*box.dist);
  const auto& rows = box.problem.PatternRows();

  int groupsMet = 0;
  for (int group = 1; group <= QX_DISTRIBUTION3D::kGroups; ++group) {
    const int hostGroup = box.GroupBase() + group;
    if (!box.dist->ContainsGroup(hostGroup)) continue;
    ++groupsMet;
    std::fill(box.problem.ResidualValues().begin(), box.problem.ResidualValues().end(), -7.0);
    std::fill(box.problem.JacobianValues().begin(), box.problem.JacobianValues().end(), -7.0);
    EXPECT_EQ(box.problem.Residuals(hostGroup), equations);
    EXPECT_EQ(box.problem.Jacobian(hostGroup), entries);
    for (const auto& equation : all) {
      EXPECT_EQ(box.problem.ResidualValues()[equation.index],
                equation.group == hostGroup ? residuals[equation.index] : -7.0)
          << equation.name;
    }
    for (std::size_t e = 0; e < jacobian.size(); ++e) {
      EXPECT_EQ(box.problem.JacobianValues()[e], all[rows[e]].group == hostGroup ? jacobian[e] : -7.0) << e;
    }
  }
  // The seven zero faces and the three axes' groups.
  EXPECT_EQ(groupsMet, 10);
}

INSTANTIATE_TEST_SUITE_P(Distribution3D, EveryMethodAlongEveryAxis, ::testing::ValuesIn(EveryAxisAndMethod()),
                         CaseName);

// ---- Jacobian values in the arithmetic forms of the table's worked examples -------

struct WorkedEntries {
  const char* site;
  AxisSetup x;                     // the other axes: two intervals
  std::map<int, double> operands;  // values by place in the instance's pattern entries
  std::map<int, double> entries;   // expected values by place
};

TEST(Distribution3DJacobian, WorkedExamplesGiveTheirValuesExactly) {
  const WorkedEntries cases[] = {
      // h = 0.25, D2DX2 = 3.
      {"QX_Eqn15", {.orderUsed = 2, .intervals = 4}, {{0, 3.0}}, {{0, 0.0625}, {1, 1.5}, {2, -1}, {3, 2}, {4, -1}}},
      // h = 0.5, V(n) = 2, V(n+1) = 4.
      {"QX_Eqn17", {.intervals = 2}, {{2, 2.0}, {3, 4.0}}, {{0, 1}, {1, -3}, {2, -0.25}, {3, -0.25}}},
      // h = 0.125 on one section of eight intervals.
      {"QX_Eqn144", {.method = "CFD4", .intervals = 8}, {}, {{0, 3.0}}},
      {"QX_Eqn149", {.method = "CFD4", .orderUsed = 2, .intervals = 8}, {}, {{0, 0.1875}}},
      {"QX_Eqn153", {.method = "CFD4", .intervals = 8}, {}, {{2, -0.043576388888888894}, {3, -0.11215277777777778}}},
  };
  for (const WorkedEntries& c : cases) {
    SCOPED_TRACE(c.site);
    Box box({.x = c.x, .y = {.intervals = 2}, .z = {.intervals = 2}, .integrals = "idx\""});
    box.problem.SetUpEquations();
    box.problem.JacPattern();
    const auto equations = tevexp::Equations(*box.dist);
    const auto instance = std::find_if(equations.begin(), equations.end(),
                                       [&](const tevexp::EquationView& e) { return e.name == c.site; });
    ASSERT_NE(instance, equations.end());
    const auto& rows = box.problem.PatternRows();
    const std::size_t first = std::find(rows.begin(), rows.end(), instance->index) - rows.begin();
    for (const auto& [place, value] : c.operands)
      tevexp::VariableById(box.problem.PatternColumns()[first + place])->SetCurrentValue(value);
    box.problem.Jacobian(0);
    for (const auto& [place, value] : c.entries) EXPECT_EQ(box.problem.JacobianValues()[first + place], value) << place;
  }
}

// ---- Where the grid or the bindings are not what the table expects ----------------

TEST(Distribution3DSoundness, AWalkThatOutgrowsTheStoredCountsIsAFailureAndStaysInItsSlots) {
  Box box({.x = {.method = "CFD2", .orderUsed = 2}, .y = {.method = "OCFE3"}, .z = {.intervals = 2},
           .integrals = kAllIntegrals});
  const int equations = box.problem.SetUpEquations();
  box.problem.JacPattern();
  const int entries = box.dist->LocalNonZeroCount();
  // More sections along y after the set-up: the walk meets more instances
  // than the host sized room for.
  tevexp::Fix(box.domains[1]->NUMSECTIONS, 2);
  tevexp::Prepare(*box.domains[1]);
  std::vector<double> residuals(static_cast<std::size_t>(equations) + 1, -7.0);
  EXPECT_EQ(box.dist->Residuals(residuals.data(), 0, 0), qx::kWalkOutOfBounds);
  std::vector<double> jacobian(static_cast<std::size_t>(entries) + 1, -7.0);
  EXPECT_EQ(box.dist->Jacobian(jacobian.data(), 0, 0), qx::kWalkOutOfBounds);
  EXPECT_EQ(residuals.back(), -7.0);
  EXPECT_EQ(jacobian.back(), -7.0);
}

TEST(Distribution3DSoundness, StencilsReachingOutsideShortSectionsDoNotCrash) {
  // Sections of one interval under five-point methods along every axis:
  // stencils reach nodes below 0 and past the end, which the arrays create on
  // access.
  Box box({.x = {.method = "CFD4", .orderUsed = 2}, .y = {.method = "UBFD4", .orderUsed = 2},
           .z = {.method = "OCFE4", .orderUsed = 2}, .integrals = kAllIntegrals});
  for (int axis = 0; axis < 3; ++axis) {
    tevexp::Fix(box.domains[axis]->MINNODECOUNT, 1);
    tevexp::Fix((*box.domains[axis]->SECTION)(1).NODECOUNT, 1);
    tevexp::Prepare(*box.domains[axis]);
    ASSERT_EQ(box.EndNode(axis), 1);
  }
  tevexp::Prepare(*box.dist);
  const int equations = box.problem.SetUpEquations();
  EXPECT_GT(equations, 0);
  EXPECT_EQ(box.problem.JacPattern(), equations);
  EXPECT_EQ(box.problem.Residuals(0), equations);
  EXPECT_EQ(box.problem.Jacobian(0), box.problem.PatternEntryCount());
}

TEST(Distribution3DSoundness, UnboundDomainsAndValueRunEveryOperationWithoutCrashing) {
  domain_test::Owned<QX_DISTRIBUTION3D> dist(DISTRIBUTION3DFactory());
  tevexp::Fix(dist->INTEGRALS, QX_StrSetValue(kAllIntegrals));
  for (QX_INTEGERPARAMETER* used : {&dist->HIGHESTORDERXDERIVATIVEUSED, &dist->HIGHESTORDERYDERIVATIVEUSED,
                                    &dist->HIGHESTORDERZDERIVATIVEUSED})
    tevexp::Fix(*used, 2);
  tevexp::Prepare(*dist);
  tevexp::Problem problem({dist.get()});
  const int equations = problem.SetUpEquations();
  EXPECT_GT(equations, 0);
  EXPECT_EQ(problem.JacPattern(), equations);
  EXPECT_EQ(problem.Residuals(0), equations);
  EXPECT_EQ(problem.Jacobian(0), problem.PatternEntryCount());
}

}  // namespace
