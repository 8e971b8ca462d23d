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
  void Register(int groupCounter = 0) {
    ASSERT_GT(host.SetUpEquations(3, groupCounter), 0);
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
  Passes JacobianPasses() { return PassesOf(&guarded::Host::Jacobian, &guarded::Host::OwnJacobian); }
  // The same of residual passes.
  Passes ResidualPasses() { return PassesOf(&guarded::Host::Residuals, &guarded::Host::OwnResiduals); }
  Passes PassesOf(int (guarded::Host::*pass)(int), std::vector<double> (guarded::Host::*written)() const) {
    Passes passes;
    for (int group = 0; group <= Model::kGroups; ++group) {
      passes.results.push_back((host.*pass)(group == 0 ? 0 : grid.GroupBase() + group));
      passes.values.push_back(Bits((host.*written)()));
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

// The host numbers the groups afresh at every set-up: the Jacobian of the
// pattern answers to the numbering of the last set-up, as the residuals do,
// and no longer to the one the pattern was taken under.
TYPED_TEST(PatternLifetime, ASetUpFromAnotherGroupBaseRenumbersTheJacobiansGroups) {
  Registered<TypeParam> line;
  line.Register(100);
  ASSERT_EQ(line.grid.GroupBase(), 100);
  const auto before = line.JacobianPasses();
  const int end = line.host.Position() + line.host.PatternEntries();

  ASSERT_GT(line.host.SetUpEquations(3, 200), 0);
  ASSERT_EQ(line.grid.GroupBase(), 200);
  EXPECT_EQ(line.JacobianPasses(), before);
  for (int group = 1; group <= TypeParam::kGroups; ++group) {
    SCOPED_TRACE(group);
    EXPECT_EQ(line.host.Jacobian(100 + group), end);
    for (double value : line.host.OwnJacobian()) EXPECT_TRUE(guarded::IsUnwritten(value));
    EXPECT_EQ(line.host.Residuals(200 + group), line.host.Position() + line.host.OwnEquations());
  }
  EXPECT_TRUE(line.host.GuardsIntact());
}

// A set-up the host refuses (from another group counter) changes nothing the
// passes work to: each writes, group by group, what it wrote before.
TYPED_TEST(PatternLifetime, ASetUpTheHostRefusesLeavesTheLastOneItAcceptedInPlace) {
  Registered<TypeParam> line;
  line.Register(100);
  const auto residuals = line.ResidualPasses();
  const auto jacobian = line.JacobianPasses();
  EXPECT_TRUE(residuals.withinSlots);
  for (std::uint64_t bits : residuals.values[0]) EXPECT_NE(bits, guarded::kUnwrittenBits);

  tevexp::HostState(*line.grid.dist).setUpFailure = -7;
  ASSERT_EQ(line.host.SetUpEquations(3, 200), -7);
  EXPECT_EQ(line.grid.GroupBase(), 100);
  EXPECT_EQ(line.ResidualPasses(), residuals);
  EXPECT_EQ(line.JacobianPasses(), jacobian);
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

// The driver refuses a pass before the problem registered what it works to,
// in every order a host may call it, asking no model.
TYPED_TEST(PatternLifetime, TheDriverRefusesAPassBeforeItsRegistration) {
  fixture::Distributed<TypeParam> grid(Subject<TypeParam>());
  constexpr int kRefused = tevexp::Problem::kNotRegistered;
  EXPECT_EQ(grid.problem.Residuals(), kRefused);
  EXPECT_EQ(grid.problem.Jacobian(), kRefused);
  EXPECT_EQ(grid.problem.JacPattern(), kRefused);
  ASSERT_GT(grid.problem.SetUpEquations(), 0);
  EXPECT_EQ(grid.problem.Jacobian(), kRefused);
  ASSERT_GT(grid.problem.JacPattern(), 0);
  EXPECT_EQ(grid.problem.Residuals(), grid.problem.EquationCount());
  EXPECT_EQ(grid.problem.Jacobian(), grid.problem.PatternEntryCount());
}

// BFD1 on one section along every axis: fewer equations and entries than
// the subject has.
template <class Model>
typename fixture::Distributed<Model>::Setup Smaller() {
  typename fixture::Distributed<Model>::Setup setup{.integrals = fixture::Members<Model>::kAllIntegrals};
  for (AxisSetup& axis : setup.axes) axis = AxisSetup{.method = "BFD1", .sections = 1, .intervals = 4, .order = 2};
  return setup;
}

// A model set up and patterned in one problem, then assigned one set up in
// another (the smaller the larger, and the other way round), is registered
// as neither: its passes refuse, writing nothing, until its problem sets it
// up and patterns it again; then it answers for what it now is.
TYPED_TEST(PatternLifetime, AnAssignedModelAnswersOnlyOnceItIsSetUpAgain) {
  for (bool smallerTakesLarger : {true, false}) {
    SCOPED_TRACE(smallerTakesLarger ? "the smaller assigned the larger" : "the larger assigned the smaller");
    fixture::Distributed<TypeParam> smaller(Smaller<TypeParam>()), larger(Subject<TypeParam>());
    fixture::Distributed<TypeParam>& target = smallerTakesLarger ? smaller : larger;
    fixture::Distributed<TypeParam>& source = smallerTakesLarger ? larger : smaller;
    for (auto* grid : {&target, &source}) {
      ASSERT_GT(grid->problem.SetUpEquations(), 0);
      ASSERT_GT(grid->problem.JacPattern(), 0);
    }
    ASSERT_LT(smaller.problem.EquationCount(), larger.problem.EquationCount());
    ASSERT_EQ(target.problem.Residuals(), target.problem.EquationCount());
    ASSERT_EQ(target.problem.Jacobian(), target.problem.PatternEntryCount());
    const std::vector<double> residuals = target.problem.ResidualValues();
    const std::vector<double> jacobian = target.problem.JacobianValues();

    *target.dist = *source.dist;
    for (int group = 0; group <= TypeParam::kGroups; ++group) {
      const int asked = group == 0 ? 0 : target.GroupBase() + group;
      EXPECT_EQ(target.problem.Residuals(asked), qx::kNothingRegistered) << asked;
      EXPECT_EQ(target.problem.Jacobian(asked), qx::kNothingRegistered) << asked;
    }
    EXPECT_EQ(target.problem.ResidualValues(), residuals);
    EXPECT_EQ(target.problem.JacobianValues(), jacobian);

    ASSERT_GT(target.problem.SetUpEquations(), 0);
    EXPECT_EQ(target.problem.Residuals(), target.problem.EquationCount());
    EXPECT_EQ(target.problem.Jacobian(), qx::kNothingRegistered);
    ASSERT_GT(target.problem.JacPattern(), 0);
    EXPECT_EQ(target.problem.Jacobian(), target.problem.PatternEntryCount());
    // It walks what it took: the source's domains, orders and integrals.
    EXPECT_EQ(target.problem.EquationCount(), source.problem.EquationCount());
    EXPECT_EQ(target.problem.PatternEntryCount(), source.problem.PatternEntryCount());
  }
}

// A problem of two lines, as the host holds it: the first model registers
// anew before the second fails.
struct TwoLines {
  static fixture::Distributed<QX_DISTRIBUTION1D>::Setup Line() {
    return {.axes = {AxisSetup{.method = "CFD4", .sections = 2, .intervals = 4, .order = 2}},
            .integrals = fixture::Members<QX_DISTRIBUTION1D>::kAllIntegrals};
  }
  TwoLines() : first(Line()), second(Line()), problem({first.dist, second.dist}) {}

  void Register() {
    ASSERT_GT(problem.SetUpEquations(), 0);
    ASSERT_GT(problem.JacPattern(), 0);
    ASSERT_EQ(problem.Residuals(), problem.EquationCount());
    ASSERT_EQ(problem.Jacobian(), problem.PatternEntryCount());
  }
  // More equations and entries for a model: its domain grows to six sections.
  static void Grow(fixture::Distributed<QX_DISTRIBUTION1D>& line) {
    tevexp::Fix(line.Domain(0).NUMSECTIONS, 6);
    tevexp::Prepare(line.Domain(0));
    tevexp::Prepare(*line.dist);
  }
  // Every pass refuses, over every group and each group alone, and leaves
  // the driver's arrays as they were.
  void ExpectPassesRefused(bool residuals) {
    const std::vector<double> residualValues = problem.ResidualValues();
    const std::vector<double> jacobianValues = problem.JacobianValues();
    for (int group = 0; group <= QX_DISTRIBUTION1D::kGroups; ++group) {
      const int asked = group == 0 ? 0 : first.GroupBase() + group;
      if (residuals) {
        EXPECT_EQ(problem.Residuals(asked), tevexp::Problem::kNotRegistered) << asked;
      }
      EXPECT_EQ(problem.Jacobian(asked), tevexp::Problem::kNotRegistered) << asked;
    }
    EXPECT_EQ(problem.ResidualValues(), residualValues);
    EXPECT_EQ(problem.JacobianValues(), jacobianValues);
  }

  fixture::Distributed<QX_DISTRIBUTION1D> first, second;
  tevexp::Problem problem;
};

TEST(DriverAfterAFailure, ASetUpThatFailsPartWayLeavesThePassesRefusingUntilTheProblemRegistersAgain) {
  {
    SCOPED_TRACE("the first set-up");
    TwoLines lines;
    tevexp::HostState(*lines.second.dist).setUpFailure = -7;
    EXPECT_EQ(lines.problem.SetUpEquations(), -7);
    lines.ExpectPassesRefused(true);
    EXPECT_EQ(lines.problem.JacPattern(), tevexp::Problem::kNotRegistered);
  }
  SCOPED_TRACE("a set-up of more equations after a sound one");
  TwoLines lines;
  lines.Register();
  const int equations = lines.problem.EquationCount();
  TwoLines::Grow(lines.first);
  tevexp::HostState(*lines.second.dist).setUpFailure = -7;
  EXPECT_EQ(lines.problem.SetUpEquations(), -7);
  lines.ExpectPassesRefused(true);

  tevexp::HostState(*lines.second.dist).setUpFailure = 0;
  ASSERT_GT(lines.problem.SetUpEquations(), equations);
  EXPECT_EQ(lines.problem.Residuals(), lines.problem.EquationCount());
  EXPECT_EQ(lines.problem.Jacobian(), tevexp::Problem::kNotRegistered);
  ASSERT_GT(lines.problem.JacPattern(), 0);
  EXPECT_EQ(lines.problem.Jacobian(), lines.problem.PatternEntryCount());
}

TEST(DriverAfterAFailure, APatternThatFailsPartWayLeavesTheJacobianRefusingUntilTheProblemPatternsAgain) {
  TwoLines lines;
  lines.Register();
  // The first model patterns its new walk; the second's walk no longer meets its set-up.
  TwoLines::Grow(lines.first);
  ASSERT_GT(lines.problem.SetUpEquations(), 0);
  TwoLines::Grow(lines.second);
  EXPECT_EQ(lines.problem.JacPattern(), qx::kWalkMismatch);
  lines.ExpectPassesRefused(false);

  ASSERT_GT(lines.problem.SetUpEquations(), 0);
  EXPECT_EQ(lines.problem.Jacobian(), tevexp::Problem::kNotRegistered);
  ASSERT_GT(lines.problem.JacPattern(), 0);
  EXPECT_EQ(lines.problem.Residuals(), lines.problem.EquationCount());
  EXPECT_EQ(lines.problem.Jacobian(), lines.problem.PatternEntryCount());
}

}  // namespace
