// Sound behaviour of the 3-D distribution's equation operations where the
// host's data or the layout leave a fault: Residuals and Jacobian stay in
// their own slots and report a walk that no longer matches the registered
// counts as a failure; short sections, unbound domains and a VALUE instance
// of the wrong class are walked without reaching outside any object.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/dist3d_fixture.h"
#include "tests/equation_checks.h"

namespace {

using dist3d::AxisSetup;
using dist3d::Grid;

// Every axis with second derivatives and junctions, every integral wanted.
Grid::Setup ThreeAxes() {
  return {.axes = {AxisSetup{.method = "BFD2", .sections = 2, .intervals = 2, .order = 2},
                   AxisSetup{.method = "OCFE3", .sections = 2, .intervals = 3, .order = 2},
                   AxisSetup{.method = "CFD4", .sections = 2, .intervals = 4, .order = 2}},
          .integrals = dist3d::kAllIntegrals};
}

// The host's value array with guard slots on both sides of the model's own.
class Distribution3DGuardedSlots : public ::testing::Test {
 protected:
  static constexpr int kPad = 16;
  static constexpr double kGuard = 1e300;  // no residual or Jacobian value here comes near

  Distribution3DGuardedSlots() : grid(ThreeAxes()) {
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

TEST_F(Distribution3DGuardedSlots, FullAndSingleGroupPassesWriteOnlyTheirOwnSlots) {
  std::vector<double> residuals = Slots(equations), jacobian = Slots(entries);
  EXPECT_EQ(grid.dist->Residuals(residuals.data(), 0, kPad), kPad + equations);
  EXPECT_EQ(grid.dist->Jacobian(jacobian.data(), 0, kPad), kPad + entries);
  EXPECT_TRUE(GuardsHold(residuals) && OwnSlotsWritten(residuals));
  EXPECT_TRUE(GuardsHold(jacobian) && OwnSlotsWritten(jacobian));
  for (int group = 1; group <= QX_DISTRIBUTION3D::kGroups; ++group) {
    std::vector<double> one = Slots(equations), oneJacobian = Slots(entries);
    EXPECT_EQ(grid.dist->Residuals(one.data(), HostGroup(group), kPad), kPad + equations) << "group " << group;
    EXPECT_EQ(grid.dist->Jacobian(oneJacobian.data(), HostGroup(group), kPad), kPad + entries) << "group " << group;
    EXPECT_TRUE(GuardsHold(one) && GuardsHold(oneJacobian)) << "group " << group;
  }
}

// More y sections after the set-up: the y group (OCFE3, 33) meets more
// instances than were registered for it, and grows into the slots of the z
// group after it.
TEST_F(Distribution3DGuardedSlots, AWalkThatNoLongerMatchesTheRegisteredCountsFailsWithinItsSlots) {
  tevexp::Fix(grid.Domain(dist3d::kY).NUMSECTIONS, 3);
  tevexp::Prepare(grid.Domain(dist3d::kY));
  for (int group : {0, HostGroup(33)}) {
    std::vector<double> residuals = Slots(equations), jacobian = Slots(entries);
    EXPECT_LT(grid.dist->Residuals(residuals.data(), group, kPad), 0) << "group " << group;
    EXPECT_LT(grid.dist->Jacobian(jacobian.data(), group, kPad), 0) << "group " << group;
    EXPECT_TRUE(GuardsHold(residuals) && GuardsHold(jacobian)) << "group " << group;
  }
}

TEST_F(Distribution3DGuardedSlots, AWalkThatMeetsFewerInstancesThanRegisteredFails) {
  QX_StrSetValue idxOnly;
  idxOnly += "idx";
  tevexp::Fix(grid.dist->INTEGRALS, idxOnly);
  std::vector<double> residuals = Slots(equations), jacobian = Slots(entries);
  EXPECT_LT(grid.dist->Residuals(residuals.data(), 0, kPad), 0);
  EXPECT_LT(grid.dist->Jacobian(jacobian.data(), 0, kPad), 0);
  EXPECT_TRUE(GuardsHold(residuals) && GuardsHold(jacobian));
}

// Three domains each well inside a domain's limits whose box is not: every
// operation refuses it at once, before any instance.
TEST(Distribution3DLimits, ABoxOfMoreNodesThanADomainMayHoldIsRefused) {
  const AxisSetup axis{.intervals = 128};
  Grid grid({.axes = {axis, axis, axis}, .integrals = dist3d::kAllIntegrals});
  ASSERT_EQ(grid.EndNode(dist3d::kX), 128);
  EXPECT_EQ(grid.problem.SetUpEquations(), qx::kBeyondLayoutLimits);
  EXPECT_EQ(grid.dist->Registry().setupEquations, 0);
  std::vector<double> values(16, 0.0);
  EXPECT_LT(grid.dist->Residuals(values.data(), 0, 0), 0);
  EXPECT_LT(grid.dist->Jacobian(values.data(), 0, 0), 0);

  // A box within the limits is walked; its domains' interiors count too.
  Grid small({.axes = {axis, AxisSetup{.intervals = 2}, AxisSetup{.intervals = 2}}});
  EXPECT_GT(small.problem.SetUpEquations(), 0);
  tevexp::Fix(small.Domain(dist3d::kY).INTERIOR, QX_IntSetValue(1, 200000));
  EXPECT_EQ(small.problem.SetUpEquations(), qx::kBeyondLayoutLimits);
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
TEST(Distribution3DShortSections, StencilsReachingOutsideTheirSectionDoNotCrash) {
  Grid grid({.axes = {AxisSetup{.method = "CFD4", .sections = 2, .nodeCounts = {1, 2}, .order = 2},
                      AxisSetup{.method = "UBFD4", .sections = 2, .nodeCounts = {2, 1}, .order = 2},
                      AxisSetup{.method = "OCFE4", .sections = 2, .nodeCounts = {1, 3}, .order = 2}},
             .integrals = dist3d::kAllIntegrals});
  ASSERT_EQ(grid.EndNode(dist3d::kX), 3);
  ExpectConsistentPasses(grid);
  EXPECT_GT(grid.problem.EquationCount(), 0);
}

TEST(Distribution3DUnboundReferences, AnUnboundDomainReadsAsADomainOfOneNode) {
  for (int unbound : {dist3d::kX, dist3d::kY, dist3d::kZ}) {
    SCOPED_TRACE(std::string("xyz").substr(unbound, 1) + " unbound");
    Grid grid(ThreeAxes());
    (grid.dist->*fixture::Members<QX_DISTRIBUTION3D>::kDomain[unbound]).Bind(nullptr);
    tevexp::Prepare(*grid.dist);
    ExpectConsistentPasses(grid);
    EXPECT_GT(grid.problem.EquationCount(), 0);
  }
  Grid none(ThreeAxes());
  for (int axis : {dist3d::kX, dist3d::kY, dist3d::kZ})
    (none.dist->*fixture::Members<QX_DISTRIBUTION3D>::kDomain[axis]).Bind(nullptr);
  tevexp::Prepare(*none.dist);
  ExpectConsistentPasses(none);
}

// A VALUE instance of another class (an array of one index) is not read as
// the distribution's values: the operations read a detached default array.
TEST(Distribution3DUnboundReferences, AValueInstanceOfAnotherClassIsNotDereferenced) {
  Grid grid(ThreeAxes());
  grid.dist->VALUE.SetInstance(new QX_ARRAY_I<QX_REALVARIABLE, QX_REALVARIABLE>);
  ExpectConsistentPasses(grid);
  EXPECT_GT(grid.problem.EquationCount(), 0);
}

}  // namespace
