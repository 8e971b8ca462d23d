// The four equation operations of the 2-D distribution agree with one another
// and with an independent reading of the expression lists, for every method
// along x and along y; and the Jacobian values of worked instances.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/dist2d_fixture.h"
#include "tests/equation_checks.h"

namespace {

using dist2d::AxisSetup;
using dist2d::Grid;

struct MethodAxis {
  const char* method;
  int axis;
};
void PrintTo(const MethodAxis& c, std::ostream* out) { *out << c.method << (c.axis == dist2d::kX ? " along x" : " along y"); }

// The method on its axis over two sections; the other axis CFD2 over three
// sections of two intervals, whose interior leaves out the section
// boundaries. Both axes build second derivatives with junctions; every
// integral is wanted. The method's group meets all its sites.
Grid::Setup Case(const MethodAxis& c) {
  Grid::Setup setup{.integrals = dist2d::kAllIntegrals};
  setup.axes[c.axis] = AxisSetup{.method = c.method, .sections = 2, .intervals = 4, .order = 2};
  setup.axes[1 - c.axis] = AxisSetup{.method = "CFD2", .sections = 3, .intervals = 2, .order = 2};
  return setup;
}

class EveryMethodAndAxis : public ::testing::TestWithParam<MethodAxis> {
 protected:
  EveryMethodAndAxis() : grid(Case(GetParam())) {
    grid.problem.SetUpEquations();
    grid.problem.JacPattern();
  }
  // The group of the method on the case's axis.
  int Group() const {
    const int position = static_cast<int>(std::find_if(std::begin(dist2d::kMethods), std::end(dist2d::kMethods),
                                                       [&](const char* m) { return std::string(m) == GetParam().method; }) -
                                          std::begin(dist2d::kMethods));
    return 4 + 2 * position + GetParam().axis;
  }
  Grid grid;
};

TEST_P(EveryMethodAndAxis, TheCaseMeetsEverySiteOfTheMethodsGroup) {
  std::set<int> met;
  for (const tevexp::EquationView& equation : tevexp::Equations(*grid.dist)) met.insert(dist2d::SiteOf(equation.name));
  const int group = Group();
  for (int site = dist2d_sites::kGroupFirstSite[group - 1]; site < dist2d_sites::kGroupFirstSite[group]; ++site)
    EXPECT_TRUE(met.count(site)) << "site " << site;
  EXPECT_NE(grid.EndNode(dist2d::kX), grid.EndNode(dist2d::kY));
}

TEST_P(EveryMethodAndAxis, ResidualsAndJacobianEqualTheExpressionListsBitForBit) {
  grid.RandomiseVariables(7);
  checks::ExpectPassesEqualTheExpressionLists(grid.problem, *grid.dist);
}

TEST_P(EveryMethodAndAxis, SetUpOperandsArePatternTermsAndAFullJacobianPassWritesTheStoredCount) {
  checks::ExpectSetUpOperandsArePatternTerms(grid.problem, *grid.dist, grid.dist->LocalNonZeroCount());
  std::vector<double> values(static_cast<std::size_t>(grid.dist->LocalNonZeroCount()), 0.0);
  EXPECT_EQ(grid.dist->Jacobian(values.data(), 0, 0), grid.dist->LocalNonZeroCount());
}

TEST_P(EveryMethodAndAxis, JacobianMatchesCentralDifferencesOfTheResiduals) {
  grid.RandomiseVariables(11);
  const int group = grid.GroupBase() + Group();
  checks::ExpectJacobianMatchesCentralDifferences(grid.problem, *grid.dist,
                                                  checks::FirstInstanceEntries(grid.problem, *grid.dist, group));
}

TEST_P(EveryMethodAndAxis, OneGroupEqualsItsSliceOfTheFullPass) {
  grid.RandomiseVariables(3);
  checks::ExpectEachGroupEqualsItsSlice(grid.problem, *grid.dist, grid.GroupBase(), QX_DISTRIBUTION2D::kGroups);
}

std::vector<MethodAxis> AllMethodsAndAxes() {
  std::vector<MethodAxis> cases;
  for (const char* method : dist2d::kMethods) {
    cases.push_back({method, dist2d::kX});
    cases.push_back({method, dist2d::kY});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Distribution2D, EveryMethodAndAxis, ::testing::ValuesIn(AllMethodsAndAxes()),
                         [](const ::testing::TestParamInfo<MethodAxis>& info) {
                           return std::string(info.param.method) + (info.param.axis == dist2d::kX ? "_x" : "_y");
                         });

// ---- Jacobian values of worked instances --------------------------------------

// The first instance of a site in x and of its twin in y, with some of its
// terms set (by entry), gives these values in entry order.
struct WorkedValues {
  const char* method;
  int site, twin;
  std::vector<std::pair<int, double>> terms;
  std::vector<double> values;
};

const WorkedValues kWorked[] = {
    {"BFD1", 7, 12, {{0, 3.0}, {1, 0.5}}, {0.25, 3.0, -1.0, 2.0, -1.0}},
    {"BFD1", 9, 14, {{1, 2.0}, {2, 1.0}, {3, 3.0}}, {1.0, -2.0, -1.0, -1.0}},
    {"BFD1", 5, 10, {{0, -4.0}, {1, 0.1}}, {0.1, -4.0, 1.0, -1.0}},
    {"BFD2", 16, 23, {{0, 3.0}, {1, 0.125}}, {0.25, 6.0, 1.0, 3.0, -4.0}},
    {"BFD2", 21, 28, {{0, 0.5}, {1, 0.125}}, {96.0, -384.0, 1.0, -5.0, -8.0}},
    {"FFD1", 32, 38, {{0, 3.0}, {1, 0.125}}, {0.125, 3.0, 1.0, -1.0}},
    {"FFD1", 37, 43, {{1, 0.125}, {2, 2.0}, {3, 4.0}}, {1.0, -3.0, -0.0625, -0.0625}},
    {"FFD2", 46, 54, {{0, 3.0}, {1, 0.5}}, {1.0, 6.0, 1.0, 3.0, -4.0}},
    {"FFD2", 49, 57, {{0, 4.0}, {1, 0.5}}, {0.25, 4.0, -1.0, 2.0, -1.0}},
    {"FFD2", 51, 59, {{0, 0.25}, {1, 3.0}}, {4.0, -0.3333333333333333, 1.0, -5.0, -8.0}},
    {"CFD2", 64, 71, {{0, 3.0}, {1, 0.5}}, {1.0, 6.0, 1.0, -1.0}},
    {"CFD2", 66, 73, {{0, 4.0}, {1, 0.5}}, {0.25, 4.0, -1.0, 2.0, -1.0}},
    {"CFD2", 68, 75, {{0, 0.25}, {1, 3.0}}, {4.0, -0.3333333333333333, 1.0, -5.0, -8.0}},
};

// The pattern entries of the first instance of a site.
std::vector<std::size_t> EntriesOfFirstInstance(Grid& grid, int site) {
  for (const tevexp::EquationView& equation : tevexp::Equations(*grid.dist)) {
    if (dist2d::SiteOf(equation.name) != site) continue;
    std::vector<std::size_t> entries;
    for (std::size_t e = 0; e < grid.problem.PatternRows().size(); ++e)
      if (grid.problem.PatternRows()[e] == equation.index) entries.push_back(e);
    return entries;
  }
  return {};
}

TEST(Distribution2DJacobian, ValuesOfWorkedInstances) {
  for (const WorkedValues& worked : kWorked) {
    const AxisSetup axis{.method = worked.method, .sections = 2, .intervals = 4, .order = 2};
    Grid grid({.axes = {axis, axis}, .integrals = {"idx", "idy"}});
    grid.problem.SetUpEquations();
    grid.problem.JacPattern();
    for (int site : {worked.site, worked.twin}) {
      SCOPED_TRACE("site " + std::to_string(site));
      const std::vector<std::size_t> entries = EntriesOfFirstInstance(grid, site);
      ASSERT_EQ(entries.size(), worked.values.size());
      for (const auto& [entry, value] : worked.terms)
        tevexp::VariableById(grid.problem.PatternColumns()[entries[entry]])->SetCurrentValue(value);
      ASSERT_EQ(grid.problem.Jacobian(0), grid.problem.PatternEntryCount());
      for (std::size_t e = 0; e < entries.size(); ++e)
        EXPECT_EQ(grid.problem.JacobianValues()[entries[e]], worked.values[e]) << "entry " << e;
    }
  }
}

}  // namespace
