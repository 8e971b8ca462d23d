// Sound behaviour of the 2-D distribution's equation operations where the
// host's data or the layout leave a fault: Residuals and Jacobian stay in
// their own slots and report a walk that no longer matches the registered
// counts as a failure; short sections, unbound domains and a VALUE instance
// of the wrong class are walked without reaching outside any object.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/dist2d_fixture.h"
#include "tests/equation_checks.h"

namespace {

using dist2d::AxisSetup;
using dist2d::Grid;

// Both axes with second derivatives, junctions and every integral.
Grid::Setup TwoAxes() {
  return {.axes = {AxisSetup{.method = "BFD2", .sections = 2, .intervals = 4, .order = 2},
                   AxisSetup{.method = "OCFE3", .sections = 2, .intervals = 3, .order = 2}},
          .integrals = dist2d::kAllIntegrals};
}

// The host's value array with guard slots on both sides of the model's own.
class Distribution2DGuardedSlots : public ::testing::Test {
 protected:
  static constexpr int kPad = 16;
  static constexpr double kGuard = 1e300;  // no residual or Jacobian value here comes near

  Distribution2DGuardedSlots() : grid(TwoAxes()) {
    grid.problem.SetUpEquations();
    grid.problem.JacPattern();
    grid.RandomiseVariables(5);
    equations = grid.dist->LocalEqnCount();
    entries = grid.dist->LocalNonZeroCount();
  }

  std::vector<double> Slots(int own) const { return std::vector<double>(static_cast<std::size_t>(2 * kPad + own), kGuard); }
  static bool GuardsHold(const std::vector<double>& slots) {
    return std::all_of(slots.begin(), slots.begin() + kPad, [](double v) { return v == kGuard; }) &&
           std::all_of(slots.end() - kPad, slots.end(), [](double v) { return v == kGuard; });
  }
  static bool OwnSlotsWritten(const std::vector<double>& slots) {
    return std::none_of(slots.begin() + kPad, slots.end() - kPad, [](double v) { return v == kGuard; });
  }
  int HostGroup(int group) const { return grid.GroupBase() + group; }

  Grid grid;
  int equations = 0, entries = 0;
};

TEST_F(Distribution2DGuardedSlots, FullAndSingleGroupPassesWriteOnlyTheirOwnSlots) {
  std::vector<double> residuals = Slots(equations), jacobian = Slots(entries);
  EXPECT_EQ(grid.dist->Residuals(residuals.data(), 0, kPad), kPad + equations);
  EXPECT_EQ(grid.dist->Jacobian(jacobian.data(), 0, kPad), kPad + entries);
  EXPECT_TRUE(GuardsHold(residuals) && OwnSlotsWritten(residuals));
  EXPECT_TRUE(GuardsHold(jacobian) && OwnSlotsWritten(jacobian));
  for (int group = 1; group <= QX_DISTRIBUTION2D::kGroups; ++group) {
    std::vector<double> one = Slots(equations), oneJacobian = Slots(entries);
    EXPECT_EQ(grid.dist->Residuals(one.data(), HostGroup(group), kPad), kPad + equations) << "group " << group;
    EXPECT_EQ(grid.dist->Jacobian(oneJacobian.data(), HostGroup(group), kPad), kPad + entries) << "group " << group;
    EXPECT_TRUE(GuardsHold(one) && GuardsHold(oneJacobian)) << "group " << group;
  }
}

// More x sections after the set-up: the walk now meets more instances than
// the host has slots for.
TEST_F(Distribution2DGuardedSlots, AWalkThatOutgrowsTheRegisteredCountsFailsWithinItsSlots) {
  tevexp::Fix(grid.Domain(dist2d::kX).NUMSECTIONS, 3);
  tevexp::Prepare(grid.Domain(dist2d::kX));
  for (int group : {0, HostGroup(21)}) {  // every group; the last group met, y OCFE3
    std::vector<double> residuals = Slots(equations), jacobian = Slots(entries);
    EXPECT_LT(grid.dist->Residuals(residuals.data(), group, kPad), 0) << "group " << group;
    EXPECT_LT(grid.dist->Jacobian(jacobian.data(), group, kPad), 0) << "group " << group;
    EXPECT_TRUE(GuardsHold(residuals) && GuardsHold(jacobian)) << "group " << group;
  }
}

// Pending the frame's rule for walks that no longer match their registered
// counts within the model's slots: a pass for a group that grew into the
// slots of the groups after it, and a pass that met fewer instances than were
// registered, are still reported as success. Enable once the frame reports
// them as failures.
TEST_F(Distribution2DGuardedSlots, AWalkThatNoLongerMatchesWithinTheModelsSlotsIsAFailure) {
  // The x group (BFD2, 6) grows into the slots of the y group after it.
  tevexp::Fix(grid.Domain(dist2d::kX).NUMSECTIONS, 3);
  tevexp::Prepare(grid.Domain(dist2d::kX));
  std::vector<double> residuals = Slots(equations), jacobian = Slots(entries);
  EXPECT_LT(grid.dist->Residuals(residuals.data(), HostGroup(6), kPad), 0);
  EXPECT_LT(grid.dist->Jacobian(jacobian.data(), HostGroup(6), kPad), 0);

  // Fewer integrals wanted than at the set-up: the walk stops short.
  Grid fewer(TwoAxes());
  fewer.problem.SetUpEquations();
  fewer.problem.JacPattern();
  QX_StrSetValue idxOnly;
  idxOnly += "idx";
  tevexp::Fix(fewer.dist->INTEGRALS, idxOnly);
  std::vector<double> shortResiduals = Slots(fewer.dist->LocalEqnCount());
  std::vector<double> shortJacobian = Slots(fewer.dist->LocalNonZeroCount());
  EXPECT_LT(fewer.dist->Residuals(shortResiduals.data(), 0, kPad), 0);
  EXPECT_LT(fewer.dist->Jacobian(shortJacobian.data(), 0, kPad), 0);
}

// Sets up, patterns and evaluates a grid; every pass keeps to the counts it
// registered and agrees with the expression lists.
void ExpectConsistentPasses(Grid& grid) {
  const int equations = grid.problem.SetUpEquations();
  ASSERT_GE(equations, 0);
  ASSERT_EQ(grid.problem.JacPattern(), equations);
  grid.RandomiseVariables(9);
  checks::ExpectPassesEqualTheExpressionLists(grid.problem, *grid.dist);
}

// Sections of one and two intervals under five-point methods: the stencils
// reach nodes of the next section, below node 0 and past the last node, which
// the arrays create on access.
TEST(Distribution2DShortSections, StencilsReachingOutsideTheirSectionDoNotCrash) {
  Grid grid({.axes = {AxisSetup{.method = "CFD4", .sections = 2, .nodeCounts = {1, 2}, .order = 2},
                      AxisSetup{.method = "OCFE4", .sections = 2, .nodeCounts = {2, 1}, .order = 2}},
             .integrals = dist2d::kAllIntegrals});
  ASSERT_EQ(grid.EndNode(dist2d::kX), 3);
  ExpectConsistentPasses(grid);
  EXPECT_GT(grid.problem.EquationCount(), 0);
}

TEST(Distribution2DUnboundReferences, AnUnboundDomainReadsAsADomainOfOneNode) {
  for (int unbound : {dist2d::kX, dist2d::kY}) {
    SCOPED_TRACE(unbound == dist2d::kX ? "x unbound" : "y unbound");
    Grid grid(TwoAxes());
    (grid.dist->*fixture::Members<QX_DISTRIBUTION2D>::kDomain[unbound]).Bind(nullptr);
    tevexp::Prepare(*grid.dist);
    ExpectConsistentPasses(grid);
    EXPECT_GT(grid.problem.EquationCount(), 0);
  }
  Grid neither(TwoAxes());
  neither.dist->XDOMAIN.Bind(nullptr);
  neither.dist->YDOMAIN.Bind(nullptr);
  tevexp::Prepare(*neither.dist);
  ExpectConsistentPasses(neither);
}

// A VALUE instance of another class (an array of one index) is not read as
// the distribution's values: the operations read a detached default array.
TEST(Distribution2DUnboundReferences, AValueInstanceOfAnotherClassIsNotDereferenced) {
  Grid grid(TwoAxes());
  grid.dist->VALUE.SetInstance(new QX_ARRAY_I<QX_REALVARIABLE, QX_REALVARIABLE>);
  ExpectConsistentPasses(grid);
  EXPECT_GT(grid.problem.EquationCount(), 0);
}

}  // namespace
