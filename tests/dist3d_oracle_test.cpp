// The four equation operations of the 3-D distribution agree with one another
// and with an independent reading of the expression lists, for every method
// along x, y and z; and the Jacobian values of worked instances.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/dist3d_fixture.h"
#include "tests/equation_checks.h"

namespace {

using dist3d::AxisSetup;
using dist3d::Grid;

struct MethodAxis {
  const char* method;
  int axis;
};
void PrintTo(const MethodAxis& c, std::ostream* out) { *out << c.method << " along " << "xyz"[c.axis]; }

class EveryMethodAlongEachOfThreeAxes : public ::testing::TestWithParam<MethodAxis> {
 protected:
  EveryMethodAlongEachOfThreeAxes() : grid(dist3d::MethodAlong(GetParam().axis, GetParam().method)) {
    grid.problem.SetUpEquations();
    grid.problem.JacPattern();
  }
  // The group of the method on the case's axis.
  int Group() const {
    const auto method = std::find_if(std::begin(dist3d::kMethods), std::end(dist3d::kMethods),
                                     [&](const char* m) { return std::string(m) == GetParam().method; });
    return 8 + 3 * static_cast<int>(method - std::begin(dist3d::kMethods)) + GetParam().axis;
  }
  Grid grid;
};

TEST_P(EveryMethodAlongEachOfThreeAxes, TheCaseMeetsEverySiteOfTheMethodsGroup) {
  std::set<int> met;
  for (const tevexp::EquationView& equation : tevexp::Equations(*grid.dist)) met.insert(dist3d::SiteOf(equation.name));
  const int group = Group();
  for (int site = dist3d::kGroupFirstSite[group - 1]; site < dist3d::kGroupFirstSite[group]; ++site)
    EXPECT_TRUE(met.count(site)) << "site " << site;
}

TEST_P(EveryMethodAlongEachOfThreeAxes, ResidualsAndJacobianEqualTheExpressionListsBitForBit) {
  grid.RandomiseVariables(7);
  checks::ExpectPassesEqualTheExpressionLists(grid.problem, *grid.dist);
}

TEST_P(EveryMethodAlongEachOfThreeAxes, SetUpOperandsArePatternTermsAndAFullJacobianPassWritesTheStoredCount) {
  checks::ExpectSetUpOperandsArePatternTerms(grid.problem, *grid.dist, grid.dist->LocalNonZeroCount());
  std::vector<double> values(static_cast<std::size_t>(grid.dist->LocalNonZeroCount()), 0.0);
  EXPECT_EQ(grid.dist->Jacobian(values.data(), 0, 0), grid.dist->LocalNonZeroCount());
}

TEST_P(EveryMethodAlongEachOfThreeAxes, JacobianMatchesCentralDifferencesOfTheResiduals) {
  grid.RandomiseVariables(11);
  const int group = grid.GroupBase() + Group();
  checks::ExpectJacobianMatchesCentralDifferences(grid.problem, *grid.dist,
                                                  checks::FirstInstanceEntries(grid.problem, *grid.dist, group));
}

TEST_P(EveryMethodAlongEachOfThreeAxes, OneGroupEqualsItsSliceOfTheFullPass) {
  grid.RandomiseVariables(3);
  checks::ExpectEachGroupEqualsItsSlice(grid.problem, *grid.dist, grid.GroupBase(), QX_DISTRIBUTION3D::kGroups);
}

std::vector<MethodAxis> AllMethodsAndAxes() {
  std::vector<MethodAxis> cases;
  for (int axis : {dist3d::kX, dist3d::kY, dist3d::kZ})
    for (const char* method : dist3d::kMethods) cases.push_back({method, axis});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Distribution3D, EveryMethodAlongEachOfThreeAxes, ::testing::ValuesIn(AllMethodsAndAxes()),
                         [](const ::testing::TestParamInfo<MethodAxis>& info) {
                           return std::string(info.param.method) + "_" + "xyz"[info.param.axis];
                         });

// ---- Jacobian values of worked instances --------------------------------------

// The first instance of a site, on the x axis laid out as given (the other
// axes two intervals), with some of its terms set (by entry), gives these
// values (by entry), in the arithmetic forms the table states: 2·h·X as
// (h·2)·X, the five-point weights times w = h·0.001388888888888889.
struct WorkedValues {
  int site;
  AxisSetup x;
  std::vector<std::pair<int, double>> terms;
  std::vector<std::pair<int, double>> values;
};

TEST(Distribution3DJacobian, ValuesOfWorkedInstances) {
  const WorkedValues worked[] = {
      // h = 0.25 and D2DX2 = 3.
      {15, {.intervals = 4, .orderUsed = 2}, {{0, 3.0}}, {{0, 0.0625}, {1, 1.5}, {2, -1.0}, {3, 2.0}, {4, -1.0}}},
      // h = 0.5, V(n) = 2, V(n+1) = 4.
      {17, {.intervals = 2}, {{2, 2.0}, {3, 4.0}}, {{0, 1.0}, {1, -3.0}, {2, -0.25}, {3, -0.25}}},
      // h = 0.125 on one section of eight intervals.
      {144, {.method = "CFD4", .intervals = 8}, {}, {{0, 3.0}}},
      {149, {.method = "CFD4", .intervals = 8, .orderUsed = 2}, {}, {{0, 0.1875}}},
      {153, {.method = "CFD4", .intervals = 8}, {}, {{2, -0.043576388888888894}, {3, -0.11215277777777778}}},
  };
  for (const WorkedValues& c : worked) {
    SCOPED_TRACE("site " + std::to_string(c.site));
    Grid grid({.axes = {c.x, AxisSetup{.intervals = 2}, AxisSetup{.intervals = 2}}, .integrals = {"idx"}});
    grid.problem.SetUpEquations();
    grid.problem.JacPattern();
    std::vector<std::size_t> entries;
    for (const tevexp::EquationView& equation : tevexp::Equations(*grid.dist)) {
      if (dist3d::SiteOf(equation.name) != c.site) continue;
      for (std::size_t e = 0; e < grid.problem.PatternRows().size(); ++e)
        if (grid.problem.PatternRows()[e] == equation.index) entries.push_back(e);
      break;
    }
    ASSERT_FALSE(entries.empty());
    for (const auto& [entry, value] : c.terms)
      tevexp::VariableById(grid.problem.PatternColumns()[entries[entry]])->SetCurrentValue(value);
    ASSERT_EQ(grid.problem.Jacobian(0), grid.problem.PatternEntryCount());
    for (const auto& [entry, value] : c.values)
      EXPECT_EQ(grid.problem.JacobianValues()[entries[entry]], value) << "entry " << entry;
  }
}

}  // namespace
