// The instances the 2-D table gives: worked walks, row for row; the
// identities that wrong ranges break (every element defined once, every node
// outside the interior grid closed once, a square system); and the
// conditions that choose groups and blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tests/dist2d_fixture.h"
#include "tests/domain_test_support.h"

namespace {

using dist2d::AxisSetup;
using dist2d::Grid;
using dist2d::kX;
using dist2d::kY;

// One equation instance: its site and the element it defines.
struct Row {
  int site;
  std::string array;
  int i, j;
  bool operator==(const Row&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Row& row) {
  return out << "QX_Eqn" << row.site << " " << row.array << "(" << row.i << ", " << row.j << ")";
}

// The instances in row order; of one group when group is not 0.
std::vector<Row> Rows(Grid& grid, int group = 0) {
  std::vector<Row> rows;
  for (const tevexp::EquationView& equation : tevexp::Equations(*grid.dist)) {
    if (group != 0 && equation.group != grid.GroupBase() + group) continue;
    const dist2d::Operand defined = dist2d::DefinedBy(grid, equation);
    rows.push_back({dist2d::SiteOf(equation.name), defined.array, defined.node[0], defined.node[1]});
  }
  return rows;
}

std::map<int, int> InstancesPerSite(const std::vector<Row>& rows) {
  std::map<int, int> count;
  for (const Row& row : rows) ++count[row.site];
  return count;
}

// Compares row sequences and reports the first difference.
void ExpectRows(const std::vector<Row>& got, const std::vector<Row>& expected) {
  EXPECT_EQ(got.size(), expected.size());
  for (std::size_t r = 0; r < std::min(got.size(), expected.size()); ++r) {
    if (got[r] == expected[r]) continue;
    ADD_FAILURE() << "row " << r << ": got " << got[r] << ", expected " << expected[r];
    return;
  }
}

// ---- Worked walks --------------------------------------------------------------

TEST(Distribution2DCounts, DefaultPropertiesGiveTheFirstDerivativesOfBothAxesOnly) {
  Grid grid({.axes = {AxisSetup{.intervals = 8}, AxisSetup{.intervals = 4}}});
  ASSERT_EQ(grid.problem.SetUpEquations(), 2 * 9 * 5);
  EXPECT_EQ(grid.dist->LocalEqnCount(), 90);
  const QX_EquationRegistry& registry = grid.dist->Registry();
  EXPECT_EQ(registry.equationsByGroup,
            (std::map<int, int>{{grid.GroupBase() + 4, 45}, {grid.GroupBase() + 5, 45}}));
  EXPECT_EQ(registry.setupNonZeros, 4 * 90);
  grid.problem.JacPattern();
  EXPECT_EQ(InstancesPerSite(Rows(grid)), (std::map<int, int>{{5, 5}, {6, 40}, {10, 9}, {11, 36}}));
}

TEST(Distribution2DCounts, Bfd1AlongXOnSectionsOfFourAndThreeIntervals) {
  Grid grid({.axes = {AxisSetup{.sections = 2, .nodeCounts = {4, 3}, .orderUsed = 2},
                      AxisSetup{.nodeCounts = {5}, .orderUsed = 2}}});
  ASSERT_EQ(grid.EndNode(kX), 7);
  ASSERT_EQ(grid.EndNode(kY), 5);
  grid.problem.SetUpEquations();
  grid.problem.JacPattern();
  std::vector<Row> expected;
  for (int j = 0; j <= 5; ++j) {
    expected.push_back({5, "DDX", 0, j});
    for (int i = 1; i <= 7; ++i) expected.push_back({6, "DDX", i, j});
  }
  for (int j = 0; j <= 5; ++j)
    for (int i = 1; i <= 3; ++i) expected.push_back({7, "D2DX2", i, j});
  for (int j = 0; j <= 5; ++j)
    for (int i = 5; i <= 6; ++i) expected.push_back({7, "D2DX2", i, j});
  for (int j = 1; j <= 4; ++j) expected.push_back({8, "DDX", 4, j});
  ExpectRows(Rows(grid, 4), expected);
}

TEST(Distribution2DCounts, Cfd4AlongXOnTwoSectionsOfEightIntervals) {
  Grid grid({.axes = {AxisSetup{.method = "CFD4", .sections = 2, .order = 2}, AxisSetup{}}, .integrals = {"idx"}});
  grid.problem.SetUpEquations();
  grid.problem.JacPattern();
  std::vector<Row> derivatives, second, integrals;
  for (int j = 0; j <= 8; ++j) {
    derivatives.push_back({79, "DDX", 0, j});
    for (int base : {0, 8}) {
      derivatives.push_back({80, "DDX", base + 1, j});
      for (int i = base + 2; i <= base + 6; ++i) derivatives.push_back({81, "DDX", i, j});
      derivatives.push_back({82, "DDX", base + 7, j});
      derivatives.push_back({83, "DDX", base + 8, j});
    }
  }
  for (int base : {0, 8}) {
    for (int j = 0; j <= 8; ++j) {
      second.push_back({84, "D2DX2", base + 1, j});
      for (int i = base + 2; i <= base + 6; ++i) second.push_back({85, "D2DX2", i, j});
      second.push_back({86, "D2DX2", base + 7, j});
    }
  }
  for (int j = 1; j <= 7; ++j) second.push_back({87, "DDX", 8, j});
  for (int j = 0; j <= 8; ++j)
    for (int k : {0, 4, 8, 12})
      for (int m = 1; m <= 4; ++m) integrals.push_back({87 + m, "IDX", k + m, j});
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
    expected.push_back({109, "DDX", 0, j});
    for (int base : {0, 4}) {
      expected.push_back({110, "DDX", base + 1, j});
      expected.push_back({111, "DDX", base + 2, j});
      expected.push_back({112, "DDX", base + 3, j});
      expected.push_back({113, "DDX", base + 4, j});
    }
  }
  for (int base : {0, 4}) {
    for (int j = 0; j <= 4; ++j) {
      expected.push_back({114, "D2DX2", base + 1, j});
      expected.push_back({115, "D2DX2", base + 2, j});
      expected.push_back({116, "D2DX2", base + 3, j});
    }
  }
  for (int j = 1; j <= 3; ++j) expected.push_back({117, "DDX", 4, j});
  for (int j = 0; j <= 4; ++j)
    for (int k : {0, 4})
      for (int m = 1; m <= 4; ++m) expected.push_back({117 + m, "IDX", k + m, j});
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
    expected.push_back({178, "DDX", 0, j});
    for (int k : {0, 4})
      for (int m = 1; m <= 4; ++m) expected.push_back({178 + m, "DDX", k + m, j});
  }
  for (int k : {0, 4}) {
    if (k != 0)
      for (int j = 1; j <= 7; ++j) expected.push_back({183, "DDX", k, j});
    for (int j = 0; j <= 8; ++j)
      for (int m = 1; m <= 3; ++m) expected.push_back({183 + m, "D2DX2", k + m, j});
  }
  for (int j = 0; j <= 8; ++j)
    for (int k : {0, 4})
      for (int m = 1; m <= 4; ++m) expected.push_back({186 + m, "IDX", k + m, j});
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
  const std::vector<int> allNodes = {0, 1, 2, 3, 5, 6, 7, 8};
  grid.problem.SetUpEquations();
  grid.problem.JacPattern();
  std::vector<Row> expected;
  for (int i = 0; i <= 8; ++i) {
    expected.push_back({191, "DDY", i, 0});
    for (int k : {0, 4})
      for (int m = 1; m <= 4; ++m) expected.push_back({191 + m, "DDY", i, k + m});
  }
  for (int k : {0, 4}) {
    for (int i : allNodes)
      for (int m = 1; m <= 3; ++m) expected.push_back({195 + m, "D2DY2", i, k + m});
    if (k != 0)
      for (int i : interior) expected.push_back({199, "DDY", i, k});
  }
  for (int i = 0; i <= 8; ++i)
    for (int k : {0, 4})
      for (int m = 1; m <= 4; ++m) expected.push_back({199 + m, "IDY", i, k + m});
  for (int i = 1; i <= 8; ++i)
    for (int k : {0, 4})
      for (int m = 1; m <= 4; ++m) expected.push_back({203 + m, "IDXDY", i, k + m});
  ExpectRows(Rows(grid, 23), expected);
}

// ---- Identities that wrong ranges break ------------------------------------------

struct MethodPair {
  const char* x;
  const char* y;
};
void PrintTo(const MethodPair& pair, std::ostream* out) { *out << "x " << pair.x << ", y " << pair.y; }

class ClosingEquations : public ::testing::TestWithParam<MethodPair> {};

// Junction sites of the x and y groups, in group order.
const std::set<int> kJunctionSites = {8,  13, 20,  27,  36,  42,  50,  58,  67,  74,
                                      87, 100, 117, 130, 143, 149, 159, 171, 183, 199};

using Element = std::tuple<std::string, int, int>;

// Every element of the derivative and integral arrays is defined by exactly
// one equation besides the junction equations; every node outside XI x YI
// that is not on the outer boundary gets exactly one junction equation (DDX
// where x is not interior, DDY where it is), every other node none; and with
// one equation per interior node (the model's own) and one per outer boundary
// node (its boundary condition) the system is square.
TEST_P(ClosingEquations, EveryNodeOutsideTheInteriorGridIsClosedOnceAndTheSystemIsSquare) {
  Grid grid({.axes = {AxisSetup{.method = GetParam().x, .sections = 2, .intervals = 4, .order = 2},
                      AxisSetup{.method = GetParam().y, .sections = 3, .intervals = 4, .order = 2}},
             .integrals = dist2d::kAllIntegrals});
  const int equations = grid.problem.SetUpEquations();
  grid.problem.JacPattern();
  const int xe = grid.EndNode(kX), ye = grid.EndNode(kY);
  const std::vector<int> xInterior = domain_test::Members(grid.Domain(kX).INTERIOR.v());
  const std::vector<int> yInterior = domain_test::Members(grid.Domain(kY).INTERIOR.v());
  const std::set<int> xi(xInterior.begin(), xInterior.end()), yi(yInterior.begin(), yInterior.end());
  const auto all = [](const std::set<int>& interior, int end) {
    std::set<int> nodes = interior;
    nodes.insert(0);
    nodes.insert(end);
    return nodes;
  };

  std::map<Element, int> defined, expectedDefined, closed, expectedClosed;
  for (const Row& row : Rows(grid)) ++(kJunctionSites.count(row.site) ? closed : defined)[{row.array, row.i, row.j}];
  for (int i = 0; i <= xe; ++i) {
    for (int j = 0; j <= ye; ++j) {
      for (const char* array : {"DDX", "DDY", "IDX", "IDY", "IDXDY"}) expectedDefined[{array, i, j}] = 1;
      if (xi.count(i) && all(yi, ye).count(j)) expectedDefined[{"D2DX2", i, j}] = 1;
      if (all(xi, xe).count(i) && yi.count(j)) expectedDefined[{"D2DY2", i, j}] = 1;
      const bool outerBoundary = i == 0 || i == xe || j == 0 || j == ye;
      if (outerBoundary || (xi.count(i) && yi.count(j))) continue;
      expectedClosed[{xi.count(i) ? "DDY" : "DDX", i, j}] = 1;
    }
  }
  EXPECT_EQ(defined, expectedDefined);
  EXPECT_EQ(closed, expectedClosed);

  std::set<int> unknowns;
  for (int column : grid.problem.PatternColumns())
    if (dynamic_cast<QX_REALVARIABLE*>(tevexp::VariableById(column))) unknowns.insert(column);
  const int interiorNodes = static_cast<int>(xi.size() * yi.size());
  const int boundaryNodes = 2 * (xe + 1) + 2 * (ye + 1) - 4;
  EXPECT_EQ(static_cast<int>(unknowns.size()), equations + interiorNodes + boundaryNodes);
}

INSTANTIATE_TEST_SUITE_P(Distribution2D, ClosingEquations,
                         ::testing::Values(MethodPair{"BFD1", "BFD1"}, MethodPair{"BFD2", "BFD2"},
                                           MethodPair{"FFD1", "FFD1"}, MethodPair{"FFD2", "FFD2"},
                                           MethodPair{"CFD2", "CFD2"}, MethodPair{"CFD4", "CFD4"},
                                           MethodPair{"UBFD4", "UBFD4"}, MethodPair{"OCFE2", "OCFE2"},
                                           MethodPair{"OCFE3", "OCFE3"}, MethodPair{"OCFE4", "OCFE4"},
                                           MethodPair{"CFD4", "OCFE3"}, MethodPair{"OCFE3", "CFD4"},
                                           MethodPair{"OCFE2", "UBFD4"}, MethodPair{"BFD1", "OCFE4"},
                                           MethodPair{"FFD2", "BFD2"}),
                         [](const ::testing::TestParamInfo<MethodPair>& info) {
                           return std::string(info.param.x) + "_" + info.param.y;
                         });

// A y domain that reads as one node (unbound: ENDNODE 0, no interior): its
// all-nodes set is {0} once, not twice and not empty, and [1 : YE - 1] is
// empty.
TEST(Distribution2DCounts, AnAxisOfOneNodeGivesTheCrossLoopsNodeZeroOnce) {
  Grid grid({.axes = {AxisSetup{.method = "BFD2", .sections = 2, .order = 2}, AxisSetup{}},
             .integrals = {"idx", "idxdy"}});
  grid.dist->YDOMAIN.Bind(nullptr);
  tevexp::Prepare(*grid.dist);
  grid.problem.SetUpEquations();
  grid.problem.JacPattern();
  const std::vector<Row> rows = Rows(grid);
  std::map<int, int> expected = {{1, 1}, {3, 1}, {4, 16}, {16, 1}, {17, 2}, {18, 14}, {19, 14}, {21, 8}, {22, 8}};
  EXPECT_EQ(InstancesPerSite(rows), expected);
  for (const Row& row : rows) EXPECT_EQ(row.j, 0) << row;
}

// ---- Conditions ------------------------------------------------------------------

std::set<std::string> DefinedArrays(const std::vector<Row>& rows) {
  std::set<std::string> arrays;
  for (const Row& row : rows) arrays.insert(row.array);
  return arrays;
}

TEST(Distribution2DCounts, IntegralCodesChooseTheIntegralBlocks) {
  struct Case {
    std::vector<std::string> codes;
    std::set<std::string> integrals;  // the integral arrays that get equations
  };
  const Case cases[] = {
      {{"None"}, {}},
      {{"idx"}, {"IDX"}},
      {{"idy"}, {"IDY"}},
      {{"idxdy"}, {"IDX", "IDXDY"}},  // the cell integrals are built from IDX
      {{"idy", "idxdy"}, {"IDX", "IDY", "IDXDY"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codes.front() + (c.codes.size() > 1 ? " and more" : ""));
    Grid grid({.axes = {AxisSetup{.method = "CFD2", .intervals = 4}, AxisSetup{.method = "OCFE2", .intervals = 4}},
               .integrals = c.codes});
    grid.problem.SetUpEquations();
    grid.problem.JacPattern();
    std::set<std::string> expected = c.integrals;
    expected.insert({"DDX", "DDY"});
    EXPECT_EQ(DefinedArrays(Rows(grid)), expected);
  }
}

TEST(Distribution2DCounts, EachAxisTestsItsOwnMethodWhateverTheLetterCase) {
  Grid grid({.axes = {AxisSetup{.method = "bfd1", .intervals = 4}, AxisSetup{.method = "Ocfe3", .intervals = 3}}});
  grid.problem.SetUpEquations();
  grid.problem.JacPattern();
  std::set<int> groups;
  for (const tevexp::EquationView& equation : tevexp::Equations(*grid.dist)) groups.insert(equation.group - grid.GroupBase());
  EXPECT_EQ(groups, (std::set<int>{4, 21}));

  Grid unknown({.axes = {AxisSetup{.method = "XYZ", .intervals = 4}, AxisSetup{.method = "CFD2", .intervals = 4}},
                .integrals = {"idx"}});
  unknown.problem.SetUpEquations();
  unknown.problem.JacPattern();
  groups.clear();
  for (const tevexp::EquationView& equation : tevexp::Equations(*unknown.dist))
    groups.insert(equation.group - unknown.GroupBase());
  EXPECT_EQ(groups, (std::set<int>{1, 13}));
}

// A collocation junction needs the declared order 2: with the order used
// raised to 2 from a declared 1, the second derivatives stand without them.
TEST(Distribution2DCounts, CollocationJunctionsFollowTheDeclaredOrderNotTheOrderUsed) {
  for (int declared : {1, 2}) {
    SCOPED_TRACE("declared order " + std::to_string(declared));
    const AxisSetup ocfe3{.method = "OCFE3", .sections = 2, .intervals = 3, .order = 2, .declaredOrder = declared};
    Grid grid({.axes = {ocfe3, ocfe3}});
    EXPECT_EQ(grid.dist->HIGHESTORDERXDERIVATIVEUSED.v(), 2);
    EXPECT_EQ(grid.dist->HIGHESTORDERYDERIVATIVEUSED.v(), 2);
    grid.problem.SetUpEquations();
    grid.problem.JacPattern();
    const std::map<int, int> sites = InstancesPerSite(Rows(grid));
    EXPECT_TRUE(sites.count(160) && sites.count(170));
    EXPECT_EQ(sites.count(159), declared == 2 ? 1u : 0u);
    EXPECT_EQ(sites.count(171), declared == 2 ? 1u : 0u);
  }
}

}  // namespace
