// The four equation operations of the 1-D distribution agree with one another
// and with an independent reading of the expression lists, for every method.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/dist1d_fixture.h"
#include "tests/expression_oracle.h"

namespace {

class EveryMethod : public ::testing::TestWithParam<const char*> {};

// Two sections, second derivatives with junctions, and integrals: every site
// of the method's group is met.
LineSetup Full(const char* method) { return {.method = method, .sections = 2, .order = 2, .integrals = true}; }

TEST_P(EveryMethod, ResidualsAndJacobianEqualTheExpressionListsBitForBit) {
  Line line(Full(GetParam()));
  const int equations = line.problem.SetUpEquations();
  ASSERT_GT(equations, 0);
  ASSERT_EQ(line.problem.JacPattern(), equations);
  line.RandomiseVariables(7);
  ASSERT_EQ(line.problem.Residuals(0), equations);
  ASSERT_EQ(line.problem.Jacobian(0), line.problem.PatternEntryCount());

  const auto& residuals = line.problem.ResidualValues();
  const auto& jacobian = line.problem.JacobianValues();
  std::size_t entry = 0;
  for (const auto& equation : tevexp::Equations(*line.dist)) {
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

TEST_P(EveryMethod, SetUpOperandsArePatternTermsAndRowsAreEquations) {
  Line line(Full(GetParam()));
  line.problem.SetUpEquations();
  line.problem.JacPattern();
  const QX_EquationRegistry& registry = line.dist->Registry();
  EXPECT_EQ(registry.setupNz, line.problem.PatternColumns());
  EXPECT_EQ(line.dist->LocalNonZeroCount(), line.problem.NonZeroCount());
  std::vector<int> terms;
  for (const auto& equation : tevexp::Equations(*line.dist)) {
    const auto ids = oracle::Expression(equation.tokens).TermIds();
    terms.insert(terms.end(), ids.begin(), ids.end());
    for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(line.problem.PatternRows()[terms.size() - ids.size() + i], equation.index);
  }
  EXPECT_EQ(terms, line.problem.PatternColumns());
}

TEST_P(EveryMethod, JacobianMatchesCentralDifferencesOfTheResiduals) {
  Line line(Full(GetParam()));
  line.problem.SetUpEquations();
  line.problem.JacPattern();
  line.RandomiseVariables(11);
  line.problem.Jacobian(0);
  const std::vector<double> jacobian = line.problem.JacobianValues();
  const auto& rows = line.problem.PatternRows();
  const auto& columns = line.problem.PatternColumns();
  for (std::size_t entry = 0; entry < jacobian.size(); ++entry) {
    QX_VarParam* operand = tevexp::VariableById(columns[entry]);
    const double x = operand->Real();
    const double step = 1e-6 * std::max(1.0, std::fabs(x));
    operand->SetCurrentValue(x + step);
    line.problem.Residuals(0);
    const double up = line.problem.ResidualValues()[rows[entry]];
    operand->SetCurrentValue(x - step);
    line.problem.Residuals(0);
    const double down = line.problem.ResidualValues()[rows[entry]];
    operand->SetCurrentValue(x);
    const double estimate = (up - down) / (2 * step);
    EXPECT_NEAR(jacobian[entry], estimate, 1e-5 * std::max(1.0, std::fabs(estimate))) << "entry " << entry;
  }
}

TEST_P(EveryMethod, OneGroupEqualsItsSliceOfTheFullPass) {
  Line line(Full(GetParam()));
  const int equations = line.problem.SetUpEquations();
  const int entries = [&] { line.problem.JacPattern(); return line.problem.PatternEntryCount(); }();
  line.RandomiseVariables(3);
  line.problem.Residuals(0);
  line.problem.Jacobian(0);
  const std::vector<double> residuals = line.problem.ResidualValues();
  const std::vector<double> jacobian = line.problem.JacobianValues();

  for (int group = 1; group <= QX_DISTRIBUTION1D::kGroups; ++group) {
    const int hostGroup = line.GroupBase() + group;
    if (!line.dist->ContainsGroup(hostGroup)) continue;
    std::fill(line.problem.ResidualValues().begin(), line.problem.ResidualValues().end(), -7.0);
    std::fill(line.problem.JacobianValues().begin(), line.problem.JacobianValues().end(), -7.0);
    EXPECT_EQ(line.problem.Residuals(hostGroup), equations);
    EXPECT_EQ(line.problem.Jacobian(hostGroup), entries);
    for (const auto& equation : tevexp::Equations(*line.dist)) {
      const double written = line.problem.ResidualValues()[equation.index];
      EXPECT_EQ(written, equation.group == hostGroup ? residuals[equation.index] : -7.0) << equation.name;
    }
    const auto& rows = line.problem.PatternRows();
    for (std::size_t e = 0; e < jacobian.size(); ++e) {
      const bool inGroup = tevexp::Equations(*line.dist)[rows[e]].group == hostGroup;
      EXPECT_EQ(line.problem.JacobianValues()[e], inGroup ? jacobian[e] : -7.0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Distribution1D, EveryMethod, ::testing::ValuesIn(kMethods));

// ---- The protocol's results -----------------------------------------------------

class Protocol : public ::testing::Test {
 protected:
  Protocol() : line({.method = "BFD2", .order = 2, .integrals = true}) {
    line.problem.SetUpEquations();
    line.problem.JacPattern();
    own = line.dist->LocalEqnCount();
    entries = line.dist->LocalNonZeroCount();
    values.assign(100 + std::max(own, entries), -7.0);
  }
  bool Untouched() const {
    return std::all_of(values.begin(), values.end(), [](double v) { return v == -7.0; });
  }
  Line line;
  int own = 0, entries = 0;
  std::vector<double> values;
};

TEST_F(Protocol, NegativeBaseResultsPassThroughUnchanged) {
  line.dist->HostState().setUpFailure = -3;
  const int groupBase = line.dist->GroupBase();
  QX_ModelType::m_stLastGroup = groupBase + 50;
  EXPECT_EQ(line.dist->SetUpEquations(), -3);
  EXPECT_EQ(line.dist->GroupBase(), groupBase);
  EXPECT_EQ(line.dist->LocalEqnCount(), own);

  line.dist->HostState().residualsFailure = -1;
  line.dist->HostState().jacobianFailure = -2;
  line.dist->HostState().containsGroupAnswer = 1;
  EXPECT_EQ(line.dist->Residuals(values.data(), 0, 10), -1);
  EXPECT_EQ(line.dist->Jacobian(values.data(), 0, 10), -2);
  EXPECT_TRUE(Untouched());
}

TEST_F(Protocol, AGroupTheModelLacksGivesEndWithNothingWritten) {
  line.dist->HostState().containsGroupAnswer = 0;
  EXPECT_EQ(line.dist->Residuals(values.data(), 0, 10), 10 + own);
  EXPECT_EQ(line.dist->Jacobian(values.data(), line.GroupBase() + 3, 10), 10 + entries);
  EXPECT_TRUE(Untouched());
}

TEST_F(Protocol, AnAcceptedGroupOutsideTheTableSkipsEveryGroup) {
  line.dist->HostState().containsGroupAnswer = 1;
  EXPECT_EQ(line.dist->Residuals(values.data(), line.GroupBase() + 40, 10), 10 + own);
  EXPECT_TRUE(Untouched());
}

TEST_F(Protocol, AGroupWhoseMethodDoesNotMatchWritesNothingAndGivesEnd) {
  line.dist->HostState().containsGroupAnswer = 1;
  EXPECT_EQ(line.dist->Residuals(values.data(), line.GroupBase() + 2, 10), 10 + own);
  EXPECT_TRUE(Untouched());
}

TEST_F(Protocol, AWalkThatOutgrowsTheStoredCountsIsAFailureAndStaysInItsSlots) {
  // More sections after the set-up: the walk now meets more instances than the
  // host sized room for.
  tevexp::Fix(line.domain->NUMSECTIONS, 3);
  tevexp::Prepare(*line.domain);
  std::vector<double> exact(static_cast<std::size_t>(own), -7.0);
  EXPECT_EQ(line.dist->Residuals(exact.data(), 0, 0), qx::kWalkMismatch);
  std::vector<double> jacobian(static_cast<std::size_t>(entries), -7.0);
  EXPECT_EQ(line.dist->Jacobian(jacobian.data(), 0, 0), qx::kWalkMismatch);
}

TEST(Distribution1DShortSections, StencilsReachingOutsideTheirSectionDoNotCrash) {
  // A section of one interval under a five-point method: stencils reach nodes
  // below 0 and past the end, which the arrays create on access.
  Line line({.method = "CFD4", .integrals = true});
  tevexp::Fix(line.domain->MINNODECOUNT, 1);
  tevexp::Fix((*line.domain->SECTION)(1).NODECOUNT, 1);
  tevexp::Prepare(*line.dist);
  const int equations = line.problem.SetUpEquations();
  EXPECT_GT(equations, 0);
  line.problem.JacPattern();
  EXPECT_EQ(line.problem.Residuals(0), equations);
  EXPECT_EQ(line.problem.Jacobian(0), line.problem.PatternEntryCount());
}

}  // namespace
