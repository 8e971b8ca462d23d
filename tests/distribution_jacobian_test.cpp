// The Jacobian values of worked instances of the 2-D and 3-D tables.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "tests/dist2d_fixture.h"
#include "tests/dist3d_fixture.h"
#include "tests/distribution_operands.h"

namespace {

using fixture::AxisSetup;
using Terms = std::vector<std::pair<int, double>>;  // values by entry

// The Jacobian values of the first instance of a site, in entry order, after
// its terms were set as given and a full Jacobian pass; none where the site
// has no instance or fewer entries than the terms name.
template <class Model>
std::vector<double> FirstInstanceJacobian(fixture::Distributed<Model>& grid, int site, const Terms& terms) {
  std::vector<std::size_t> entries;
  for (const tevexp::EquationView& equation : tevexp::Equations(*grid.dist)) {
    if (fixture::SiteOf(equation.name) != site) continue;
    for (std::size_t e = 0; e < grid.problem.PatternRows().size(); ++e)
      if (grid.problem.PatternRows()[e] == equation.index) entries.push_back(e);
    break;
  }
  for (const auto& [entry, value] : terms) {
    if (static_cast<std::size_t>(entry) >= entries.size()) return {};
    tevexp::VariableById(grid.problem.PatternColumns()[entries[entry]])->SetCurrentValue(value);
  }
  if (grid.problem.Jacobian(0) != grid.problem.PatternEntryCount()) return {};
  std::vector<double> values;
  for (std::size_t entry : entries) values.push_back(grid.problem.JacobianValues()[entry]);
  return values;
}

// The first instance of a site in x and of its twin in y, with some of its
// terms set, gives these values in entry order.
struct WorkedValues2D {
  const char* method;
  int site, twin;
  Terms terms;
  std::vector<double> values;
};

TEST(Distribution2DJacobian, ValuesOfWorkedInstances) {
  const WorkedValues2D worked[] = {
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
  for (const WorkedValues2D& c : worked) {
    const AxisSetup axis{.method = c.method, .sections = 2, .intervals = 4, .order = 2};
    dist2d::Grid grid({.axes = {axis, axis}, .integrals = {"idx", "idy"}});
    grid.problem.SetUpEquations();
    grid.problem.JacPattern();
    for (int site : {c.site, c.twin})
      EXPECT_EQ(FirstInstanceJacobian(grid, site, c.terms), c.values) << "site " << site;
  }
}

// The first instance of a site, on the x axis laid out as given (the other
// axes two intervals), with some of its terms set, gives these values (by
// entry), in the arithmetic forms the table states: 2·h·X as (h·2)·X, the
// five-point weights times w = h·0.001388888888888889.
struct WorkedValues3D {
  int site;
  AxisSetup x;
  Terms terms;
  std::vector<std::pair<std::size_t, double>> values;
};

TEST(Distribution3DJacobian, ValuesOfWorkedInstances) {
  const WorkedValues3D worked[] = {
      // h = 0.25 and D2DX2 = 3.
      {15, {.intervals = 4, .orderUsed = 2}, {{0, 3.0}}, {{0, 0.0625}, {1, 1.5}, {2, -1.0}, {3, 2.0}, {4, -1.0}}},
      // h = 0.5, V(n) = 2, V(n+1) = 4.
      {17, {.intervals = 2}, {{2, 2.0}, {3, 4.0}}, {{0, 1.0}, {1, -3.0}, {2, -0.25}, {3, -0.25}}},
      // h = 0.125 on one section of eight intervals.
      {144, {.method = "CFD4", .intervals = 8}, {}, {{0, 3.0}}},
      {149, {.method = "CFD4", .intervals = 8, .orderUsed = 2}, {}, {{0, 0.1875}}},
      {153, {.method = "CFD4", .intervals = 8}, {}, {{2, -0.043576388888888894}, {3, -0.11215277777777778}}},
  };
  for (const WorkedValues3D& c : worked) {
    SCOPED_TRACE("site " + std::to_string(c.site));
    dist3d::Grid grid({.axes = {c.x, AxisSetup{.intervals = 2}, AxisSetup{.intervals = 2}}, .integrals = {"idx"}});
    grid.problem.SetUpEquations();
    grid.problem.JacPattern();
    const std::vector<double> values = FirstInstanceJacobian(grid, c.site, c.terms);
    ASSERT_FALSE(values.empty());
    for (const auto& [entry, value] : c.values) {
      ASSERT_LT(entry, values.size());
      EXPECT_EQ(values[entry], value) << "entry " << entry;
    }
  }
}

}  // namespace
