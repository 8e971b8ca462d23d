// The four equation operations of the 1-D distribution agree with one another
// and with an independent reading of the expression lists, for every method.
#include <gtest/gtest.h>

#include <numeric>

#include "tests/dist1d_fixture.h"
#include "tests/equation_checks.h"

namespace {

// Runs each test once per method code in kMethods.
class EveryMethod : public ::testing::TestWithParam<const char*> {};

// Two sections, second derivatives with junctions, and integrals: every site
// of the method's group is met.
LineSetup Full(const char* method) { return {.method = method, .sections = 2, .order = 2, .integrals = true}; }

// SetUpEquations must give a positive count and JacPattern one pattern row per equation. Only then
// are the residual and Jacobian passes compared with the expression lists at randomised values.
TEST_P(EveryMethod, ResidualsAndJacobianEqualTheExpressionListsBitForBit) {
  Line line(Full(GetParam()));
  ASSERT_GT(line.problem.SetUpEquations(), 0);
  ASSERT_EQ(line.problem.JacPattern(), line.problem.EquationCount());
  line.RandomiseVariables(7);
  checks::ExpectPassesEqualTheExpressionLists(line.problem, *line.dist);
}

TEST_P(EveryMethod, SetUpOperandsArePatternTermsAndRowsAreEquations) {
  Line line(Full(GetParam()));
  line.problem.SetUpEquations();
  line.problem.JacPattern();
  checks::ExpectSetUpOperandsArePatternTerms(line.problem, *line.dist, line.dist->LocalNonZeroCount());
}

// Every pattern entry index, 0 to PatternEntryCount() - 1, is checked against central differences,
// not a sample.
TEST_P(EveryMethod, JacobianMatchesCentralDifferencesOfTheResiduals) {
  Line line(Full(GetParam()));
  line.problem.SetUpEquations();
  line.problem.JacPattern();
  line.RandomiseVariables(11);
  std::vector<std::size_t> every(static_cast<std::size_t>(line.problem.PatternEntryCount()));
  std::iota(every.begin(), every.end(), std::size_t{0});
  checks::ExpectJacobianMatchesCentralDifferences(line.problem, *line.dist, every);
}

// Compares each group of the table, from GroupBase() for kGroups groups, with the same slice of a
// full pass.
TEST_P(EveryMethod, OneGroupEqualsItsSliceOfTheFullPass) {
  Line line(Full(GetParam()));
  line.problem.SetUpEquations();
  line.problem.JacPattern();
  line.RandomiseVariables(3);
  checks::ExpectEachGroupEqualsItsSlice(line.problem, *line.dist, line.GroupBase(), QX_DISTRIBUTION1D::kGroups);
}

INSTANTIATE_TEST_SUITE_P(Distribution1D, EveryMethod, ::testing::ValuesIn(kMethods));

// ---- The protocol's results -----------------------------------------------------

class Protocol : public ::testing::Test {
 protected:
  // One BFD2 section with second derivatives and integrals. own and entries keep the counts the
  // set-up stored, and values gets 100 slots beyond the larger of them. Every slot is set to -7.0,
  // so any write shows in Untouched().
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

// A negative set-up result from the host is returned as is. Neither the group base nor the local
// count changes, even with m_stLastGroup moved 50 past the base. Negative residual and Jacobian
// results are likewise returned with no slot written, even though the group is accepted.
TEST_F(Protocol, NegativeBaseResultsPassThroughUnchanged) {
  tevexp::HostState(*line.dist).setUpFailure = -3;
  const int groupBase = line.dist->GroupBase();
  QX_ModelType::m_stLastGroup = groupBase + 50;
  EXPECT_EQ(line.dist->SetUpEquations(), -3);
  EXPECT_EQ(line.dist->GroupBase(), groupBase);
  EXPECT_EQ(line.dist->LocalEqnCount(), own);

  tevexp::HostState(*line.dist).residualsFailure = -1;
  tevexp::HostState(*line.dist).jacobianFailure = -2;
  tevexp::HostState(*line.dist).containsGroupAnswer = 1;
  EXPECT_EQ(line.dist->Residuals(values.data(), 0, 10), -1);
  EXPECT_EQ(line.dist->Jacobian(values.data(), 0, 10), -2);
  EXPECT_TRUE(Untouched());
}

// A group the model does not contain is skipped as though its slots were filled. From start 10 the
// return is 10 + own for residuals and 10 + entries for the Jacobian, with every value still -7.0.
TEST_F(Protocol, AGroupTheModelLacksGivesEndWithNothingWritten) {
  tevexp::HostState(*line.dist).containsGroupAnswer = 0;
  EXPECT_EQ(line.dist->Residuals(values.data(), 0, 10), 10 + own);
  EXPECT_EQ(line.dist->Jacobian(values.data(), line.GroupBase() + 3, 10), 10 + entries);
  EXPECT_TRUE(Untouched());
}

TEST_F(Protocol, AnAcceptedGroupOutsideTheTableSkipsEveryGroup) {
  tevexp::HostState(*line.dist).containsGroupAnswer = 1;
  // GroupBase() + 40 lies past the table's groups, so no group runs and the end offset is
  // returned.
  EXPECT_EQ(line.dist->Residuals(values.data(), line.GroupBase() + 40, 10), 10 + own);
  EXPECT_TRUE(Untouched());
}

TEST_F(Protocol, AGroupWhoseMethodDoesNotMatchWritesNothingAndGivesEnd) {
  tevexp::HostState(*line.dist).containsGroupAnswer = 1;
  // GroupBase() + 2 is the BFD1 group, which this BFD2 line never fills.
  EXPECT_EQ(line.dist->Residuals(values.data(), line.GroupBase() + 2, 10), 10 + own);
  EXPECT_TRUE(Untouched());
}

TEST_F(Protocol, AWalkThatOutgrowsTheStoredCountsIsAFailureAndStaysInItsSlots) {
  // More sections after the set-up: the walk now meets more instances than the
  // host sized room for.
  tevexp::Fix(line.domain->NUMSECTIONS, 3);
  // The domain is prepared again with three sections, while own and entries keep the one-section
  // counts. Both buffers are sized exactly to those counts.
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
  // Setting the domain's minimum and section 1's node count to one leaves a single interval. The
  // distribution is then prepared again so its arrays follow.
  tevexp::Fix(line.domain->MINNODECOUNT, 1);
  tevexp::Fix((*line.domain->SECTION)(1).NODECOUNT, 1);
  tevexp::Prepare(*line.dist);
  const int equations = line.problem.SetUpEquations();
  EXPECT_GT(equations, 0);
  line.problem.JacPattern();
  // From start 0, each pass returns its end offset: the equation count for residuals and the
  // pattern entry count for the Jacobian.
  EXPECT_EQ(line.problem.Residuals(0), equations);
  EXPECT_EQ(line.problem.Jacobian(0), line.problem.PatternEntryCount());
}

}  // namespace
