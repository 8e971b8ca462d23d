// A host keeps its pattern across a new set-up of the same equations: the
// Jacobian fills that pattern as long as the walk still meets what it
// registered, and refuses, within its slots, once it does not. A pattern that
// fails leaves nothing for the Jacobian to fill.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <vector>

#include "qxbase/framework/failures.h"
#include "tests/distribution_kinds.h"
#include "tests/guarded_host.h"

namespace {

using fixture::AxisSetup;

// Each distribution with second derivatives, junctions and every integral,
// on two sections per axis.
template <class Model>
typename fixture::Distributed<Model>::Setup Subject();

template <>
fixture::Distributed<QX_DISTRIBUTION1D>::Setup Subject<QX_DISTRIBUTION1D>() {
  return {.axes = {AxisSetup{.method = "CFD4", .sections = 2, .intervals = 4, .order = 2}},
          .integrals = fixture::Members<QX_DISTRIBUTION1D>::kAllIntegrals};
}
template <>
fixture::Distributed<QX_DISTRIBUTION2D>::Setup Subject<QX_DISTRIBUTION2D>() {
  return {.axes = {AxisSetup{.method = "OCFE3", .sections = 2, .intervals = 3, .order = 2},
                   AxisSetup{.method = "BFD2", .sections = 2, .intervals = 2, .order = 2}},
          .integrals = fixture::Members<QX_DISTRIBUTION2D>::kAllIntegrals};
}
template <>
fixture::Distributed<QX_DISTRIBUTION3D>::Setup Subject<QX_DISTRIBUTION3D>() {
  return {.axes = {AxisSetup{.method = "BFD2", .sections = 2, .intervals = 2, .order = 2},
                   AxisSetup{.method = "OCFE3", .sections = 2, .intervals = 3, .order = 2},
                   AxisSetup{.method = "CFD4", .sections = 2, .intervals = 4, .order = 2}},
          .integrals = fixture::Members<QX_DISTRIBUTION3D>::kAllIntegrals};
}

std::vector<std::uint64_t> Bits(const std::vector<double>& values) {
  std::vector<std::uint64_t> bits;
  for (double value : values) bits.push_back(std::bit_cast<std::uint64_t>(value));
  return bits;
}

// A subject and a host that keeps the pattern it was handed.
template <class Model>
struct Registered {
  Registered() : grid(Subject<Model>()), host(*grid.dist) {}

  // Sets up and patterns the equations, and gives every variable of the
  // pattern a value.
  void Register() {
    ASSERT_GT(host.SetUpEquations(), 0);
    ASSERT_GT(host.JacPattern(), 0);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    for (int column : host.PatternColumns()) {
      if (auto* variable = dynamic_cast<QX_REALVARIABLE*>(tevexp::VariableById(column)))
        variable->SetCurrentValue(uniform(random));
    }
  }

  // Result and value bits of a Jacobian pass over every group, then over
  // each group alone, and whether every pass kept to its slots.
  struct Passes {
    std::vector<int> results;
    std::vector<std::vector<std::uint64_t>> values;
    bool withinSlots = true;
    bool operator==(const Passes&) const = default;
  };
  Passes JacobianPasses() {
    Passes passes;
    for (int group = 0; group <= Model::kGroups; ++group) {
      passes.results.push_back(host.Jacobian(group == 0 ? 0 : grid.GroupBase() + group));
      passes.values.push_back(Bits(host.OwnJacobian()));
      passes.withinSlots = passes.withinSlots && host.GuardsIntact();
    }
    return passes;
  }

  // More instances: another section along the first axis, laid out again.
  void AddSection() {
    tevexp::Fix(grid.Domain(0).NUMSECTIONS, grid.Domain(0).NUMSECTIONS.v() + 1);
    tevexp::Prepare(grid.Domain(0));
    tevexp::Prepare(*grid.dist);
  }
  // Fewer instances: no integral wanted.
  void DropIntegrals() {
    tevexp::Fix(grid.dist->*fixture::Members<Model>::kIntegrals, QX_StrSetValue());
    tevexp::Prepare(*grid.dist);
  }

  fixture::Distributed<Model> grid;
  guarded::Host host;
};

template <class Model>
class PatternLifetime : public ::testing::Test {};

using OneTwoAndThreeAxes = ::testing::Types<QX_DISTRIBUTION1D, QX_DISTRIBUTION2D, QX_DISTRIBUTION3D>;
TYPED_TEST_SUITE(PatternLifetime, OneTwoAndThreeAxes);

TYPED_TEST(PatternLifetime, ASetUpAgainWithNothingChangedKeepsTheJacobianOfThePattern) {
  Registered<TypeParam> line;
  line.Register();
  const int entries = line.grid.dist->LocalNonZeroCount();
  ASSERT_EQ(entries, line.host.PatternEntries());
  const auto before = line.JacobianPasses();
  EXPECT_EQ(before.results[0], line.host.Position() + entries);
  EXPECT_TRUE(before.withinSlots);
  for (std::uint64_t bits : before.values[0]) EXPECT_NE(bits, guarded::kUnwrittenBits);

  ASSERT_GT(line.host.SetUpEquations(), 0);
  EXPECT_EQ(line.grid.dist->LocalNonZeroCount(), entries);
  EXPECT_EQ(line.JacobianPasses(), before);
  EXPECT_GT(line.host.Residuals(), 0);
  EXPECT_TRUE(line.host.GuardsIntact());
}

// More or fewer instances than the pattern holds: the set-up registers the
// new walk and the residuals follow it; the Jacobian of the old pattern
// refuses it, over every group and over the groups that meet the change, and
// fills the groups that do not.
TYPED_TEST(PatternLifetime, ASetUpOfAnotherWalkLeavesAPatternTheJacobianRefuses) {
  for (bool more : {true, false}) {
    SCOPED_TRACE(more ? "another section" : "no integrals");
    Registered<TypeParam> line;
    line.Register();
    const int end = line.host.Position() + line.host.PatternEntries();
    if (more) line.AddSection();
    else line.DropIntegrals();
    ASSERT_GT(line.host.SetUpEquations(), 0);
    EXPECT_GT(line.host.Residuals(), 0);
    const auto after = line.JacobianPasses();
    EXPECT_EQ(after.results[0], qx::kWalkMismatch);
    int refused = 0;
    for (int result : after.results) {
      EXPECT_TRUE(result == end || result == qx::kWalkMismatch) << result;
      refused += result < 0 ? 1 : 0;
    }
    EXPECT_GT(refused, 1);
    EXPECT_LT(refused, static_cast<int>(after.results.size()));
    EXPECT_TRUE(after.withinSlots);
  }
}

TYPED_TEST(PatternLifetime, APatternThatFailsKeepsTheCountAndLeavesNothingToFill) {
  Registered<TypeParam> line;
  line.Register();
  const int entries = line.grid.dist->LocalNonZeroCount();
  ASSERT_GT(line.host.SetUpEquations(), 0);
  line.AddSection();
  EXPECT_EQ(line.host.JacPattern(), qx::kWalkMismatch);
  EXPECT_EQ(line.grid.dist->LocalNonZeroCount(), entries);
  EXPECT_EQ(line.host.Jacobian(), qx::kNothingRegistered);
  EXPECT_TRUE(line.host.GuardsIntact());
}

// The driver asks the models in every order a host may call it, and passes
// on their refusal.
TYPED_TEST(PatternLifetime, TheDriverPassesOnTheRefusalOfAPassBeforeItsRegistration) {
  fixture::Distributed<TypeParam> grid(Subject<TypeParam>());
  EXPECT_EQ(grid.problem.Residuals(), qx::kNothingRegistered);
  EXPECT_EQ(grid.problem.Jacobian(), qx::kNothingRegistered);
  ASSERT_GT(grid.problem.SetUpEquations(), 0);
  EXPECT_EQ(grid.problem.Jacobian(), qx::kNothingRegistered);
  ASSERT_GT(grid.problem.JacPattern(), 0);
  EXPECT_EQ(grid.problem.Residuals(), grid.problem.EquationCount());
  EXPECT_EQ(grid.problem.Jacobian(), grid.problem.PatternEntryCount());
}

}  // namespace
