// The four equation operations of the 2-D and 3-D distributions agree with one
// another and with an independent reading of the expression lists, for every
// method along each axis.
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tests/distribution_kinds.h"
#include "tests/distribution_operands.h"
#include "tests/equation_checks.h"

namespace {

// One case: a method of fixture::kMethods along one axis of a distribution over `axes` axes; axis
// runs from 0 to axes - 1 and picks its letter from kinds::kAxisLetters.
struct MethodAlong {
  std::size_t axes;  // of the distribution
  const char* method;
  int axis;
};
// Googletest prints a case through this in failure messages, e.g. "CFD4 along y".
void PrintTo(const MethodAlong& c, std::ostream* out) { *out << c.method << " along " << kinds::kAxisLetters[c.axis]; }

class EveryMethodAlongEachAxis : public ::testing::TestWithParam<MethodAlong> {
 protected:
  // Runs check(grid, group) on the case's grid, set up and patterned, with
  // the table's group of the method along the case's axis.
  template <class Check>
  void OnGrid(Check&& check) {
    // Each call builds a fresh grid, so no test sees values or a pattern left by another.
    const MethodAlong& c = GetParam();
    // OnDistribution runs the lambda only for the model whose kAxes equals c.axes and reports a
    // failure if none does.
    kinds::OnDistribution<QX_DISTRIBUTION2D, QX_DISTRIBUTION3D>(c.axes, [&]<class Model>(std::type_identity<Model>) {
      fixture::Distributed<Model> grid(fixture::Table<Model>::MethodAlong(c.axis, c.method));
      grid.problem.SetUpEquations();
      // Equations are set up and the Jacobian pattern built before check runs, so every check
      // starts from a patterned grid.
      grid.problem.JacPattern();
      check(grid, fixture::MethodGroup<Model>(c.method, c.axis));
    });
  }
};

TEST_P(EveryMethodAlongEachAxis, TheCaseMeetsEverySiteOfTheMethodsGroup) {
  OnGrid([]<class Model>(fixture::Distributed<Model>& grid, int group) {
    // Sites of all equation instances; a name not of the form QX_Eqn<n> adds 0, which no group's
    // range holds.
    std::set<int> met;
    for (const tevexp::EquationView& equation : tevexp::Equations(*grid.dist))
      met.insert(fixture::SiteOf(equation.name));
    const auto& first = fixture::Table<Model>::kGroupFirstSite;
    // The group's sites run from its first site up to the next group's first site; e.g. first
    // sites 16 and 21 require sites 16 to 20 to appear.
    for (int site = first[group - 1]; site < first[group]; ++site) EXPECT_TRUE(met.count(site)) << "site " << site;
    std::set<int> ends;
    for (std::size_t axis = 0; axis < grid.kAxes; ++axis) ends.insert(grid.EndNode(axis));
    // The set keeps one copy of a repeated end node, so its size equals kAxes only when every axis
    // ends at a different node.
    EXPECT_EQ(ends.size(), grid.kAxes);
  });
}

TEST_P(EveryMethodAlongEachAxis, ResidualsAndJacobianEqualTheExpressionListsBitForBit) {
  OnGrid([](auto& grid, int) {
    grid.RandomiseVariables(7);
    checks::ExpectPassesEqualTheExpressionLists(grid.problem, *grid.dist);
  });
}

TEST_P(EveryMethodAlongEachAxis, SetUpOperandsArePatternTermsAndAFullJacobianPassWritesTheStoredCount) {
  OnGrid([](auto& grid, int) {
    checks::ExpectSetUpOperandsArePatternTerms(grid.problem, *grid.dist, grid.dist->LocalNonZeroCount());
    // A full pass (group 0, offset 0) must return the count of entries it was sized for.
    std::vector<double> values(static_cast<std::size_t>(grid.dist->LocalNonZeroCount()), 0.0);
    EXPECT_EQ(grid.dist->Jacobian(values.data(), 0, 0), grid.dist->LocalNonZeroCount());
  });
}

TEST_P(EveryMethodAlongEachAxis, JacobianMatchesCentralDifferencesOfTheResiduals) {
  OnGrid([](auto& grid, int group) {
    grid.RandomiseVariables(11);
    // Only the entries of the first instance of the method's host group, GroupBase() + group, are
    // differenced.
    checks::ExpectJacobianMatchesCentralDifferences(
        grid.problem, *grid.dist, checks::FirstInstanceEntries(grid.problem, *grid.dist, grid.GroupBase() + group));
  });
}

TEST_P(EveryMethodAlongEachAxis, OneGroupEqualsItsSliceOfTheFullPass) {
  OnGrid([](auto& grid, int) {
    grid.RandomiseVariables(3);
    checks::ExpectEachGroupEqualsItsSlice(grid.problem, *grid.dist, grid.GroupBase(), grid.dist->kGroups);
  });
}

// Axis-major: for two axes and M methods, the M x cases come before the M y cases.
std::vector<MethodAlong> EveryMethodAlongEachOf(std::size_t axes) {
  std::vector<MethodAlong> cases;
  for (int axis = 0; axis < static_cast<int>(axes); ++axis)
    for (const char* method : fixture::kMethods) cases.push_back({axes, method, axis});
  return cases;
}

std::string CaseName(const ::testing::TestParamInfo<MethodAlong>& info) {
  return std::string(info.param.method) + "_" + kinds::kAxisLetters[info.param.axis];
}

// One instantiation per distribution; the Distribution2D and Distribution3D prefixes keep equal
// case names like "BFD1_x" apart.
INSTANTIATE_TEST_SUITE_P(Distribution2D, EveryMethodAlongEachAxis, ::testing::ValuesIn(EveryMethodAlongEachOf(2)),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Distribution3D, EveryMethodAlongEachAxis, ::testing::ValuesIn(EveryMethodAlongEachOf(3)),
                         CaseName);

}  // namespace
