// The instances the 2-D table gives: worked walks, row for row, and the cross
// loops over an axis of one node.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "tests/dist2d_fixture.h"
#include "tests/distribution_rows.h"
#include "tests/domain_test_support.h"

namespace {

using fixture::AxisSetup;
using dist2d::Grid;
using dist2d::kX;
using dist2d::kY;

using Row = fixture::Row<2>;
using fixture::ExpectRows;
using fixture::InstancesPerSite;
using fixture::Rows;

// The rows of one element along an axis, at a cross index: sites first + 1 to
// first + count, defining the array at the element's nodes k + 1 to k + count.
void AppendElement(std::vector<Row>& rows, int first, const std::string& array, int axis, int k, int count, int cross) {
  // Site first + m defines the array at node k + m along the axis, with the cross index fixed on
  // the other axis. For example, first 87, k 4 and count 4 give sites 88 to 91 at x nodes 5 to 8.
  for (int m = 1; m <= count; ++m)
    rows.push_back({first + m, array, axis == kX ? std::array{k + m, cross} : std::array{cross, k + m}});
}

// ---- Worked walks --------------------------------------------------------------

TEST(Distribution2DCounts, DefaultPropertiesGiveTheFirstDerivativesOfBothAxesOnly) {
  // 8 and 4 intervals give 9 and 5 nodes, so each axis's first derivatives give 45 instances, 90
  // in all. At four set-up nonzeros each, that is 360.
  Grid grid({.axes = {AxisSetup{.intervals = 8}, AxisSetup{.intervals = 4}}});
  ASSERT_EQ(grid.problem.SetUpEquations(), 2 * 9 * 5);
  EXPECT_EQ(grid.dist->LocalEqnCount(), 90);
  const QX_EquationRegistry& registry = grid.dist->Registry();
  EXPECT_EQ(registry.equationsByGroup,
            (std::map<int, int>{{grid.GroupBase() + 4, 45}, {grid.GroupBase() + 5, 45}}));
  EXPECT_EQ(registry.setupNonZeros, 4 * 90);
  grid.problem.JacPattern();
  // Along x, site 5 covers node 0 for the 5 y nodes and site 6 covers nodes 1 to 8, 40 instances.
  // Along y, site 10 covers the 9 x nodes and site 11 the remaining 36.
  EXPECT_EQ(InstancesPerSite(Rows(grid)), (std::map<int, int>{{5, 5}, {6, 40}, {10, 9}, {11, 36}}));
}

TEST(Distribution2DCounts, Bfd1AlongXOnSectionsOfFourAndThreeIntervals) {
  // Node counts 4 and 3 put the x end at node 7 and the section boundary at node 4.
  Grid grid({.axes = {AxisSetup{.sections = 2, .nodeCounts = {4, 3}, .orderUsed = 2},
                      AxisSetup{.nodeCounts = {5}, .orderUsed = 2}}});
  ASSERT_EQ(grid.EndNode(kX), 7);
  ASSERT_EQ(grid.EndNode(kY), 5);
  grid.problem.SetUpEquations();
  grid.problem.JacPattern();
  std::vector<Row> expected;
  for (int j = 0; j <= 5; ++j) {
    expected.push_back({5, "DDX", {0, j}});
    for (int i = 1; i <= 7; ++i) expected.push_back({6, "DDX", {i, j}});
  }
  // Second derivatives lie only inside each section, at nodes 1 to 3 and 5 to 6. They skip node 0,
  // the boundary 4 and the end 7.
  for (int j = 0; j <= 5; ++j)
    for (int i = 1; i <= 3; ++i) expected.push_back({7, "D2DX2", {i, j}});
  for (int j = 0; j <= 5; ++j)
    for (int i = 5; i <= 6; ++i) expected.push_back({7, "D2DX2", {i, j}});
  // The junction at boundary node 4 runs only over y nodes 1 to 4, not the y ends 0 and 5.
  for (int j = 1; j <= 4; ++j) expected.push_back({8, "DDX", {4, j}});
  ExpectRows(Rows(grid, 4), expected);
}

TEST(Distribution2DCounts, Cfd4AlongXOnTwoSectionsOfEightIntervals) {
  Grid grid({.axes = {AxisSetup{.method = "CFD4", .sections = 2, .order = 2}, AxisSetup{}}, .integrals = {"idx"}});
  grid.problem.SetUpEquations();
  grid.problem.JacPattern();
  std::vector<Row> derivatives, second, integrals;
  // Each y node gets 1 + 2 × (1 + 5 + 1 + 1) = 17 first derivatives, and 9 × 17 = 153.
  for (int j = 0; j <= 8; ++j) {
    derivatives.push_back({79, "DDX", {0, j}});
    for (int base : {0, 8}) {
      derivatives.push_back({80, "DDX", {base + 1, j}});
      for (int i = base + 2; i <= base + 6; ++i) derivatives.push_back({81, "DDX", {i, j}});
      derivatives.push_back({82, "DDX", {base + 7, j}});
      derivatives.push_back({83, "DDX", {base + 8, j}});
    }
  }
  // 2 × 9 × 7 = 126 second derivatives plus the 7 junctions at node 8 give 133.
  for (int base : {0, 8}) {
    for (int j = 0; j <= 8; ++j) {
      second.push_back({84, "D2DX2", {base + 1, j}});
      for (int i = base + 2; i <= base + 6; ++i) second.push_back({85, "D2DX2", {i, j}});
      second.push_back({86, "D2DX2", {base + 7, j}});
    }
  }
  for (int j = 1; j <= 7; ++j) second.push_back({87, "DDX", {8, j}});
  for (int j = 0; j <= 8; ++j)
    for (int k : {0, 4, 8, 12}) AppendElement(integrals, 87, "IDX", kX, k, 4, j);
  EXPECT_EQ(derivatives.size(), 153u);
  EXPECT_EQ(second.size(), 133u);
  EXPECT_EQ(integrals.size(), 144u);
  std::vector<Row> expected = derivatives;
  expected.insert(expected.end(), second.begin(), second.end());
  expected.insert(expected.end(), integrals.begin(), integrals.end());
  ExpectRows(Rows(grid, 14), expected);
}

TEST(Distribution2DCounts, Ubfd4AlongXOnTwoSectionsOfFourIntervals) {
  Grid grid({.axes = {AxisSetup{.method = "UBFD4", .sections = 2, .intervals = 4, .order = 2},
                      AxisSetup{.intervals = 4}},
             .integrals = {"idx"}});
  ASSERT_EQ(grid.EndNode(kX), 8);
  grid.problem.SetUpEquations();
  grid.problem.JacPattern();
  std::vector<Row> expected;
  for (int j = 0; j <= 4; ++j) {
    expected.push_back({109, "DDX", {0, j}});
    for (int base : {0, 4}) AppendElement(expected, 109, "DDX", kX, base, 4, j);
  }
  for (int base : {0, 4})
    for (int j = 0; j <= 4; ++j) AppendElement(expected, 113, "D2DX2", kX, base, 3, j);
  for (int j = 1; j <= 3; ++j) expected.push_back({117, "DDX", {4, j}});
  for (int j = 0; j <= 4; ++j)
    for (int k : {0, 4}) AppendElement(expected, 117, "IDX", kX, k, 4, j);
  // 45 first derivatives, 30 second derivatives, 3 junctions over y nodes 1 to 3 and 40 interval
  // integrals make 118.
  EXPECT_EQ(expected.size(), 118u);
  ExpectRows(Rows(grid, 16), expected);
}

TEST(Distribution2DCounts, Ocfe4AlongXOnOneSectionOfTwoElements) {
  Grid grid({.axes = {AxisSetup{.method = "OCFE4", .order = 2}, AxisSetup{}}, .integrals = {"idx"}});
  ASSERT_EQ(grid.EndNode(kX), 8);
  grid.problem.SetUpEquations();
  grid.problem.JacPattern();
  std::vector<Row> expected;
  for (int j = 0; j <= 8; ++j) {
    expected.push_back({178, "DDX", {0, j}});
    for (int k : {0, 4}) AppendElement(expected, 178, "DDX", kX, k, 4, j);
  }
  // Along x, the junction at element start 4 comes before that element's second derivatives, over
  // y nodes 1 to 7.
  for (int k : {0, 4}) {
    if (k != 0)
      for (int j = 1; j <= 7; ++j) expected.push_back({183, "DDX", {k, j}});
    for (int j = 0; j <= 8; ++j) AppendElement(expected, 183, "D2DX2", kX, k, 3, j);
  }
  for (int j = 0; j <= 8; ++j)
    for (int k : {0, 4}) AppendElement(expected, 186, "IDX", kX, k, 4, j);
  // 81 first derivatives, 7 junctions, 54 second derivatives and 72 integrals make 214.
  EXPECT_EQ(expected.size(), 214u);
  ExpectRows(Rows(grid, 22), expected);
}

// The y group of the same method: its junction equations after an element's
// second derivatives, over the x domain's interior (the polypoint nodes), the
// second derivatives over the x domain's all-nodes set, and the cell
// integrals from i = 1 after the interval integrals.
TEST(Distribution2DCounts, Ocfe4AlongYOverAnOcfe4XDomain) {
  const AxisSetup ocfe4{.method = "OCFE4", .order = 2};
  Grid grid({.axes = {ocfe4, ocfe4}, .integrals = {"idy", "idxdy"}});
  const std::vector<int> interior = domain_test::Members(grid.Domain(kX).INTERIOR.v());
  ASSERT_EQ(interior, (std::vector<int>{1, 2, 3, 5, 6, 7}));
  // Node 4, the element boundary inside the domain, is in neither set.
  const std::vector<int> allNodes = {0, 1, 2, 3, 5, 6, 7, 8};
  grid.problem.SetUpEquations();
  grid.problem.JacPattern();
  std::vector<Row> expected;
  for (int i = 0; i <= 8; ++i) {
    expected.push_back({191, "DDY", {i, 0}});
    for (int k : {0, 4}) AppendElement(expected, 191, "DDY", kY, k, 4, i);
  }
  for (int k : {0, 4}) {
    for (int i : allNodes) AppendElement(expected, 195, "D2DY2", kY, k, 3, i);
    // Unlike the x group, the junction comes after the element's second derivatives and runs only
    // over the x interior.
    if (k != 0)
      for (int i : interior) expected.push_back({199, "DDY", {i, k}});
  }
  for (int i = 0; i <= 8; ++i)
    for (int k : {0, 4}) AppendElement(expected, 199, "IDY", kY, k, 4, i);
  // Cell integrals start at i = 1 and take sites 204 to 207.
  for (int i = 1; i <= 8; ++i)
    for (int k : {0, 4}) AppendElement(expected, 203, "IDXDY", kY, k, 4, i);
  ExpectRows(Rows(grid, 23), expected);
}

// A y domain that reads as one node (unbound: ENDNODE 0, no interior): its
// all-nodes set is {0} once, not twice and not empty, and [1 : YE - 1] is
// empty.
TEST(Distribution2DCounts, AnAxisOfOneNodeGivesTheCrossLoopsNodeZeroOnce) {
  Grid grid({.axes = {AxisSetup{.method = "BFD2", .sections = 2, .order = 2}, AxisSetup{}},
             .integrals = {"idx", "idxdy"}});
  // Unbinding YDOMAIN and preparing again leaves the y axis with one node.
  grid.dist->YDOMAIN.Bind(nullptr);
  tevexp::Prepare(*grid.dist);
  grid.problem.SetUpEquations();
  grid.problem.JacPattern();
  const std::vector<Row> rows = Rows(grid);
  // With a single y node, each site's count is its number of instances along x alone.
  std::map<int, int> expected = {{1, 1}, {3, 1}, {4, 16}, {16, 1}, {17, 2}, {18, 14}, {19, 14}, {21, 8}, {22, 8}};
  EXPECT_EQ(InstancesPerSite(rows), expected);
  // No row lies off y node 0. The per-site counts above show that node was met once.
  for (const Row& row : rows) EXPECT_EQ(row.node[kY], 0) << row;
}

}  // namespace
