// Sound behaviour of the 2-D and 3-D distributions' equation operations where
// the host's data or the layout leave a fault: Residuals and Jacobian stay in
// their own slots and report a walk that no longer matches the registered
// counts as a failure; short sections, unbound domains and a VALUE instance
// of the wrong class are walked without reaching outside any object; a box
// beyond a domain's limits is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/distribution_kinds.h"
#include "tests/equation_checks.h"

namespace {

using fixture::AxisSetup;

// What the tests ask of each distribution.
template <class Model>
struct Faults;

template <>
struct Faults<QX_DISTRIBUTION2D> {
  using Setup = fixture::Distributed<QX_DISTRIBUTION2D>::Setup;
  // Both axes with second derivatives, junctions and every integral.
  static Setup Full() {
    return {.axes = {AxisSetup{.method = "BFD2", .sections = 2, .intervals = 4, .order = 2},
                     AxisSetup{.method = "OCFE3", .sections = 2, .intervals = 3, .order = 2}},
            .integrals = dist2d::kAllIntegrals};
  }
  // More x sections after the set-up: the walk meets more instances than the
  // host has slots for; the y group (OCFE3, 21), the last group met, more
  // than were registered for it, and the x group (BFD2, 6) grows into the
  // slots of the y group after it.
  static constexpr int kGrownAxis = dist2d::kX;
  static constexpr int kGrownGroups[] = {21, 6};
  // Sections of one and two intervals under five-point methods.
  static Setup ShortSections() {
    return {.axes = {AxisSetup{.method = "CFD4", .sections = 2, .nodeCounts = {1, 2}, .order = 2},
                     AxisSetup{.method = "OCFE4", .sections = 2, .nodeCounts = {2, 1}, .order = 2}},
            .integrals = dist2d::kAllIntegrals};
  }
};

template <>
struct Faults<QX_DISTRIBUTION3D> {
  using Setup = fixture::Distributed<QX_DISTRIBUTION3D>::Setup;
  // Every axis with second derivatives and junctions, every integral wanted.
  static Setup Full() {
    return {.axes = {AxisSetup{.method = "BFD2", .sections = 2, .intervals = 2, .order = 2},
                     AxisSetup{.method = "OCFE3", .sections = 2, .intervals = 3, .order = 2},
                     AxisSetup{.method = "CFD4", .sections = 2, .intervals = 4, .order = 2}},
            .integrals = dist3d::kAllIntegrals};
  }
  // More y sections after the set-up: the y group (OCFE3, 33) meets more
  // instances than were registered for it, and grows into the slots of the z
  // group after it.
  static constexpr int kGrownAxis = dist3d::kY;
  static constexpr int kGrownGroups[] = {33};
  static Setup ShortSections() {
    return {.axes = {AxisSetup{.method = "CFD4", .sections = 2, .nodeCounts = {1, 2}, .order = 2},
                     AxisSetup{.method = "UBFD4", .sections = 2, .nodeCounts = {2, 1}, .order = 2},
                     AxisSetup{.method = "OCFE4", .sections = 2, .nodeCounts = {1, 3}, .order = 2}},
            .integrals = dist3d::kAllIntegrals};
  }
};

// The host's value array with guard slots on both sides of the model's own.
template <class Model>
class GuardedSlots : public ::testing::Test {
 protected:
  static constexpr int kPad = 16;
  static constexpr double kGuard = 1e300;  // no residual or Jacobian value here comes near

  GuardedSlots() : grid(Faults<Model>::Full()) {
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

  // Both passes for a group end past the model's slots and leave the guards
  // alone; the passes for every group write every slot of the model's.
  void ExpectPassesWithinTheSlots(int group) {
    std::vector<double> residuals = Slots(equations), jacobian = Slots(entries);
    EXPECT_EQ(grid.dist->Residuals(residuals.data(), group, kPad), kPad + equations) << "group " << group;
    EXPECT_EQ(grid.dist->Jacobian(jacobian.data(), group, kPad), kPad + entries) << "group " << group;
    EXPECT_TRUE(GuardsHold(residuals) && GuardsHold(jacobian)) << "group " << group;
    if (group == 0) {
      EXPECT_TRUE(OwnSlotsWritten(residuals) && OwnSlotsWritten(jacobian));
    }
  }

  // Both passes for a group fail and leave the guards alone.
  void ExpectFailuresWithinTheSlots(int group) {
    std::vector<double> residuals = Slots(equations), jacobian = Slots(entries);
    EXPECT_LT(grid.dist->Residuals(residuals.data(), group, kPad), 0) << "group " << group;
    EXPECT_LT(grid.dist->Jacobian(jacobian.data(), group, kPad), 0) << "group " << group;
    EXPECT_TRUE(GuardsHold(residuals) && GuardsHold(jacobian)) << "group " << group;
  }

  fixture::Distributed<Model> grid;
  int equations = 0, entries = 0;
};

TYPED_TEST_SUITE(GuardedSlots, kinds::TwoAndThreeAxes);

TYPED_TEST(GuardedSlots, FullAndSingleGroupPassesWriteOnlyTheirOwnSlots) {
  this->ExpectPassesWithinTheSlots(0);
  for (int group = 1; group <= TypeParam::kGroups; ++group) this->ExpectPassesWithinTheSlots(this->HostGroup(group));
}

TYPED_TEST(GuardedSlots, AWalkThatOutgrowsTheRegisteredCountsFailsWithinItsSlots) {
  QX_DOMAIN& grown = this->grid.Domain(Faults<TypeParam>::kGrownAxis);
  tevexp::Fix(grown.NUMSECTIONS, 3);
  tevexp::Prepare(grown);
  this->ExpectFailuresWithinTheSlots(0);
  for (int group : Faults<TypeParam>::kGrownGroups) this->ExpectFailuresWithinTheSlots(this->HostGroup(group));
}

TYPED_TEST(GuardedSlots, AWalkThatMeetsFewerInstancesThanRegisteredFails) {
  QX_StrSetValue idxOnly;
  idxOnly += "idx";
  tevexp::Fix(this->grid.dist->INTEGRALS, idxOnly);
  this->ExpectFailuresWithinTheSlots(0);
}

// Sets up, patterns and evaluates a grid; every pass keeps to the counts it
// registered and agrees with the expression lists.
template <class Model>
void ExpectConsistentPasses(fixture::Distributed<Model>& grid) {
  const int equations = grid.problem.SetUpEquations();
  ASSERT_GE(equations, 0);
  ASSERT_EQ(grid.problem.JacPattern(), equations);
  grid.RandomiseVariables(9);
  checks::ExpectPassesEqualTheExpressionLists(grid.problem, *grid.dist);
}

template <class Model>
class Faulty : public ::testing::Test {};

TYPED_TEST_SUITE(Faulty, kinds::TwoAndThreeAxes);

// The stencils reach nodes of the next section, below node 0 and past the
// last node, which the arrays create on access.
TYPED_TEST(Faulty, ShortSectionsStencilsReachingOutsideTheirSectionDoNotCrash) {
  fixture::Distributed<TypeParam> grid(Faults<TypeParam>::ShortSections());
  ASSERT_EQ(grid.EndNode(0), 3);
  ExpectConsistentPasses(grid);
  EXPECT_GT(grid.problem.EquationCount(), 0);
}

TYPED_TEST(Faulty, AnUnboundDomainReadsAsADomainOfOneNode) {
  using Grid = fixture::Distributed<TypeParam>;
  const auto unbind = [](Grid& grid, std::size_t axis) {
    (grid.dist->*fixture::Members<TypeParam>::kDomain[axis]).Bind(nullptr);
  };
  for (std::size_t unbound = 0; unbound < Grid::kAxes; ++unbound) {
    SCOPED_TRACE(std::string(1, kinds::kAxisLetters[unbound]) + " unbound");
    Grid grid(Faults<TypeParam>::Full());
    unbind(grid, unbound);
    tevexp::Prepare(*grid.dist);
    ExpectConsistentPasses(grid);
    EXPECT_GT(grid.problem.EquationCount(), 0);
  }
  Grid none(Faults<TypeParam>::Full());
  for (std::size_t axis = 0; axis < Grid::kAxes; ++axis) unbind(none, axis);
  tevexp::Prepare(*none.dist);
  ExpectConsistentPasses(none);
}

// A VALUE instance of another class (an array of one index) is not read as
// the distribution's values: the operations read a detached default array.
TYPED_TEST(Faulty, AValueInstanceOfAnotherClassIsNotDereferenced) {
  fixture::Distributed<TypeParam> grid(Faults<TypeParam>::Full());
  grid.dist->VALUE.SetInstance(new QX_ARRAY_I<QX_REALVARIABLE, QX_REALVARIABLE>);
  ExpectConsistentPasses(grid);
  EXPECT_GT(grid.problem.EquationCount(), 0);
}

// Three domains each well inside a domain's limits whose box is not: every
// operation refuses it at once, before any instance.
TEST(Distribution3DLimits, ABoxOfMoreNodesThanADomainMayHoldIsRefused) {
  const AxisSetup axis{.intervals = 128};
  dist3d::Grid grid({.axes = {axis, axis, axis}, .integrals = dist3d::kAllIntegrals});
  ASSERT_EQ(grid.EndNode(dist3d::kX), 128);
  EXPECT_EQ(grid.problem.SetUpEquations(), qx::kBeyondLayoutLimits);
  EXPECT_EQ(grid.dist->Registry().setupEquations, 0);
  std::vector<double> values(16, 0.0);
  EXPECT_LT(grid.dist->Residuals(values.data(), 0, 0), 0);
  EXPECT_LT(grid.dist->Jacobian(values.data(), 0, 0), 0);

  // A box within the limits is walked; its domains' interiors count too.
  dist3d::Grid small({.axes = {axis, AxisSetup{.intervals = 2}, AxisSetup{.intervals = 2}}});
  EXPECT_GT(small.problem.SetUpEquations(), 0);
  tevexp::Fix(small.Domain(dist3d::kY).INTERIOR, QX_IntSetValue(1, 200000));
  EXPECT_EQ(small.problem.SetUpEquations(), qx::kBeyondLayoutLimits);
}

}  // namespace
