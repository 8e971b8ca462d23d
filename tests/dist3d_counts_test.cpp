// The instances the 3-D table gives: the order of its cross loops block by
// block, the worked counts of its groups and faces, the identities that wrong
// ranges break (every element defined once, every node outside the interior
// grid closed once, a square system), and the conditions that choose groups
// and blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tests/dist3d_fixture.h"

namespace {

using dist3d::AxisSetup;
using dist3d::Grid;
using dist3d::kX;
using dist3d::kY;
using dist3d::kZ;

// One equation instance: its site and the element it defines.
struct Row {
  int site;
  std::string array;
  std::array<int, 3> node;
};

// The instances in row order; of one group when group is not 0.
std::vector<Row> Rows(Grid& grid, int group = 0) {
  std::vector<Row> rows;
  for (const tevexp::EquationView& equation : tevexp::Equations(*grid.dist)) {
    if (group != 0 && equation.group != grid.GroupBase() + group) continue;
    const dist3d::Operand defined = dist3d::DefinedBy(grid, equation);
    rows.push_back({dist3d::SiteOf(equation.name), defined.array, defined.node});
  }
  return rows;
}

std::map<int, int> InstancesPerSite(const std::vector<Row>& rows) {
  std::map<int, int> count;
  for (const Row& row : rows) ++count[row.site];
  return count;
}

void Register(Grid& grid) {
  grid.problem.SetUpEquations();
  grid.problem.JacPattern();
}

// ---- Order of the cross loops ------------------------------------------------------

// Which cross index each block of a method's groups keeps outer, for the x, y
// and z group: the derivative block, the second derivatives (their junctions
// alike) and the integral blocks.
struct CrossOrder {
  const char* method;
  const char* derivatives;
  const char* secondDerivatives;
  const char* integrals = "kkj";
};

constexpr CrossOrder kCrossOrders[] = {
    {"BFD1", "kkj", "kii"},  {"BFD2", "kkj", "jii"},  {"FFD1", "kkj", "kii"},  {"FFD2", "kkj", "jii"},
    {"CFD2", "kkj", "jii"},  {"CFD4", "kkj", "jii"},  {"UBFD4", "jij", "jii"}, {"OCFE2", "kii", "jii"},
    {"OCFE3", "jii", "jii"}, {"OCFE4", "jii", "jii"},
};

// The cross index that changes less often over a run of instances, or '?'.
char OuterIndex(const std::vector<std::array<int, 3>>& nodes, int axis) {
  const int lower = axis == kX ? kY : kX, higher = axis == kZ ? kY : kZ;
  int lowerChanges = 0, higherChanges = 0;
  for (std::size_t n = 1; n < nodes.size(); ++n) {
    lowerChanges += nodes[n][lower] != nodes[n - 1][lower];
    higherChanges += nodes[n][higher] != nodes[n - 1][higher];
  }
  if (lowerChanges == higherChanges) return '?';
  return "ijk"[lowerChanges < higherChanges ? lower : higher];
}

// All three axes on the method, on two sections of its smallest layout, so
// that every block runs and every cross range has two members at least.
TEST(Distribution3DCounts, CrossLoopsNestAsEachGroupDeclares) {
  const std::string derivative[] = {"DDX", "DDY", "DDZ"};
  const std::string secondDerivative[] = {"D2DX2", "D2DY2", "D2DZ2"};
  const std::vector<std::string> families[] = {{"IDX"}, {"IDY", "IDXDY"}, {"IDZ", "IDXDZ", "IDYDZ", "IDXDYDZ"}};
  for (const CrossOrder& order : kCrossOrders) {
    SCOPED_TRACE(order.method);
    const AxisSetup axis{.method = order.method, .sections = 2, .intervals = 1, .order = 2};
    Grid grid({.axes = {axis, axis, axis}, .integrals = dist3d::kAllIntegrals});
    Register(grid);
    const std::vector<Row> rows = Rows(grid);
    for (int a : {kX, kY, kZ}) {
      SCOPED_TRACE("axis " + std::to_string(a));
      std::map<std::string, std::vector<std::array<int, 3>>> blocks;
      std::vector<std::array<int, 3>> junctions;
      int lastSecondDerivative = -1;  // its node along the axis; -1 before the first
      for (const Row& row : rows) {
        if (dist3d::GroupOf(row.site) < 8 || dist3d::AxisOf(row.site) != a) continue;
        if (row.array == derivative[a] && lastSecondDerivative >= 0) {
          // A junction follows the second derivatives of its own section or element.
          EXPECT_GT(lastSecondDerivative, row.node[a]) << "QX_Eqn" << row.site;
          junctions.push_back(row.node);
          continue;
        }
        if (row.array == secondDerivative[a]) lastSecondDerivative = row.node[a];
        blocks[row.array].push_back(row.node);
      }
      EXPECT_EQ(OuterIndex(blocks[derivative[a]], a), order.derivatives[a]);
      EXPECT_EQ(OuterIndex(blocks[secondDerivative[a]], a), order.secondDerivatives[a]);
      EXPECT_EQ(OuterIndex(junctions, a), order.secondDerivatives[a]);
      for (const std::string& family : families[a])
        EXPECT_EQ(OuterIndex(blocks[family], a), order.integrals[a]) << family;
    }
  }
}

// ---- Worked counts ----------------------------------------------------------------

// The cross domains of the worked counts: two intervals, interior {1}.
const AxisSetup kSmallCross{.intervals = 2};

struct WorkedCount {
  int group;
  AxisSetup x;
  std::vector<std::string> integrals;
  int instances, nonZeros;
  std::map<int, int> sites;
  std::vector<int> firstSites;  // the sites of the first instances, in order
};

TEST(Distribution3DCounts, WorkedCountsOfTheXGroups) {
  const WorkedCount cases[] = {
      {8, {.method = "BFD1", .sections = 2, .intervals = 2, .orderUsed = 2}, {}, 64, 274,
       {{13, 9}, {14, 36}, {15, 18}, {16, 1}}, {13, 14, 14, 14, 14, 13}},
      {17, {.method = "FFD2", .sections = 2, .intervals = 4, .orderUsed = 2}, {"idx"}, 208, 1022,
       {{83, 9}, {84, 36}, {85, 18}, {86, 18}, {87, 54}, {88, 1}, {89, 36}, {90, 36}},
       {83, 84, 84, 85, 86, 84, 84, 85, 86, 83}},
      {20, {.method = "CFD2", .sections = 2, .intervals = 4, .orderUsed = 2}, {"idx"}, 208, 986,
       {{115, 9}, {116, 54}, {117, 18}, {118, 54}, {119, 1}, {120, 36}, {121, 36}},
       {115, 116, 116, 116, 117, 116, 116, 116, 117, 115}},
      {23, {.method = "CFD4", .sections = 2, .intervals = 4, .orderUsed = 2}, {"idx"}, 208, 1438,
       {{144, 9}, {145, 18}, {146, 18}, {147, 18}, {148, 18}, {149, 18}, {150, 18}, {151, 18}, {152, 1},
        {153, 18}, {154, 18}, {155, 18}, {156, 18}},
       {144, 145, 146, 147, 148, 145, 146, 147, 148, 144}},
      {32, {.method = "OCFE3", .intervals = 6, .orderUsed = 2, .declaredOrder = 2}, {"idx"}, 154, 924,
       {{283, 9}, {284, 18}, {285, 18}, {286, 18}, {287, 18}, {288, 18}, {289, 1}, {290, 18}, {291, 18}, {292, 18}},
       {283, 284, 285, 286, 284, 285, 286, 283}},
      {35, {.method = "OCFE4", .intervals = 8, .orderUsed = 2, .declaredOrder = 2}, {"idx"}, 208, 1438,
       {{325, 9}, {326, 18}, {327, 18}, {328, 18}, {329, 18}, {330, 18}, {331, 18}, {332, 18}, {333, 1},
        {334, 18}, {335, 18}, {336, 18}, {337, 18}},
       {325, 326, 327, 328, 329, 326, 327, 328, 329, 325}},
  };
  for (const WorkedCount& c : cases) {
    SCOPED_TRACE("group " + std::to_string(c.group));
    Grid grid({.axes = {c.x, kSmallCross, kSmallCross}, .integrals = c.integrals});
    ASSERT_EQ(dist3d::Interior(grid, kY), std::vector<int>{1});
    grid.problem.SetUpEquations();
    // What the set-up registered for the group, instance by instance.
    const QX_EquationRegistry& registry = grid.dist->Registry();
    int instances = 0, nonZeros = 0;
    for (std::size_t i = 0; i < registry.setupGroups.size(); ++i) {
      if (registry.setupGroups[i] != grid.GroupBase() + c.group) continue;
      ++instances;
      const std::size_t end = i + 1 < registry.setupNzStart.size() ? registry.setupNzStart[i + 1] : registry.setupNz.size();
      nonZeros += static_cast<int>(end) - registry.setupNzStart[i];
    }
    EXPECT_EQ(instances, c.instances);
    EXPECT_EQ(nonZeros, c.nonZeros);
    grid.problem.JacPattern();
    const std::vector<Row> rows = Rows(grid, c.group);
    EXPECT_EQ(InstancesPerSite(rows), c.sites);
    std::vector<int> first;
    for (std::size_t r = 0; r < std::min(rows.size(), c.firstSites.size()); ++r) first.push_back(rows[r].site);
    EXPECT_EQ(first, c.firstSites);
  }
}

TEST(Distribution3DCounts, TheBfd1JunctionOfTheWorkedCountComesLastWithItsOperands) {
  Grid grid({.axes = {AxisSetup{.sections = 2, .intervals = 2, .orderUsed = 2}, kSmallCross, kSmallCross}});
  Register(grid);
  const tevexp::EquationView* last = nullptr;
  const std::vector<tevexp::EquationView> equations = tevexp::Equations(*grid.dist);
  for (const tevexp::EquationView& equation : equations)
    if (equation.group == grid.GroupBase() + 8) last = &equation;
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->name, "QX_Eqn16");
  std::vector<std::string> operands;
  for (const QX_ExprToken& token : last->tokens) {
    if (token.kind != QX_ExprToken::Term) continue;
    const dist3d::Operand operand = dist3d::Identify(grid, token.value);
    operands.push_back(operand.array == "h" ? "h of section " + std::to_string(operand.section)
                                            : operand.array + "(" + std::to_string(operand.node[0]) + "," +
                                                  std::to_string(operand.node[1]) + "," +
                                                  std::to_string(operand.node[2]) + ")");
  }
  EXPECT_EQ(operands, (std::vector<std::string>{"DDX(2,1,1)", "h of section 2", "VALUE(2,1,1)", "VALUE(3,1,1)"}));
}

// ---- Zero faces -------------------------------------------------------------------

TEST(Distribution3DCounts, ZeroFacesCoverEachFaceOnce) {
  // Three different end nodes, every integral: the instance counts of groups
  // 1 to 7 follow from XE, YE and ZE.
  const AxisSetup axes[][3] = {{{.intervals = 2}, {.intervals = 2}, {.intervals = 2}},
                               {{.intervals = 2}, {.intervals = 3}, {.intervals = 4}},
                               {{.intervals = 5}, {.sections = 2, .intervals = 1}, {.intervals = 3}}};
  for (const auto& axis : axes) {
    Grid grid({.axes = {axis[0], axis[1], axis[2]}, .integrals = dist3d::kAllIntegrals});
    const int X = grid.EndNode(kX), Y = grid.EndNode(kY), Z = grid.EndNode(kZ);
    SCOPED_TRACE(std::to_string(X) + " " + std::to_string(Y) + " " + std::to_string(Z));
    const int expected[] = {(Y + 1) * (Z + 1),
                            (X + 1) * (Z + 1),
                            (X + 1) * (Y + 1),
                            (Y + 1) * (Z + 1) + X * (Z + 1),
                            (Y + 1) * (Z + 1) + X * (Y + 1),
                            (X + 1) * (Z + 1) + (X + 1) * Y,
                            (Y + 1) * (Z + 1) + X * (Z + 1) + X * Y};
    grid.problem.SetUpEquations();
    for (int group = 1; group <= 7; ++group)
      EXPECT_EQ(grid.dist->Registry().equationsByGroup.at(grid.GroupBase() + group), expected[group - 1]) << group;
  }
}

TEST(Distribution3DCounts, VolumeZeroFacesInTheirOrder) {
  Grid grid({.axes = {kSmallCross, kSmallCross, kSmallCross}, .integrals = {"idxdydz"}});
  Register(grid);
  std::vector<std::array<int, 3>> nodes;
  for (const Row& row : Rows(grid, 7)) nodes.push_back(row.node);
  std::vector<std::array<int, 3>> expected;
  for (int j = 0; j <= 2; ++j)
    for (int k = 0; k <= 2; ++k) expected.push_back({0, j, k});
  for (int i = 1; i <= 2; ++i)
    for (int k = 0; k <= 2; ++k) expected.push_back({i, 0, k});
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 2; ++j) expected.push_back({i, j, 0});
  EXPECT_EQ(nodes, expected);
}

// ---- Identities that wrong ranges break ------------------------------------------

struct MethodTriple {
  const char* x;
  const char* y;
  const char* z;
};
void PrintTo(const MethodTriple& c, std::ostream* out) { *out << c.x << ", " << c.y << ", " << c.z; }

class ClosingEquationsOfTheBox : public ::testing::TestWithParam<MethodTriple> {};

// Junction sites of the x, y and z groups, in group order.
const std::set<int> kJunctionSites = {16,  21,  27,  36,  43,  52,  65,  71,  78,  88,  96,  106, 119, 126, 135,
                                      152, 165, 182, 207, 220, 237, 258, 265, 274, 289, 299, 312, 333, 346, 363};

using Element = std::tuple<std::string, int, int, int>;

// With second derivatives along every axis: every element of the derivative
// and integral arrays is defined by exactly one equation besides the junction
// equations; every node strictly inside the box but outside XI x YI x ZI gets
// exactly one junction equation (along the first axis on whose interior it
// is not), every other node none; and with one equation per node of the
// interior grid (the model's own) and one per node of the outer faces (its
// boundary condition) the system is square.
TEST_P(ClosingEquationsOfTheBox, EveryNodeOutsideTheInteriorGridIsClosedOnceAndTheSystemIsSquare) {
  const MethodTriple& c = GetParam();
  Grid grid({.axes = {AxisSetup{.method = c.x, .sections = 2, .intervals = 4, .order = 2},
                      AxisSetup{.method = c.y, .sections = 3, .intervals = 2, .order = 2},
                      AxisSetup{.method = c.z, .sections = 2, .intervals = 2, .order = 2}},
             .integrals = dist3d::kAllIntegrals});
  const int equations = grid.problem.SetUpEquations();
  grid.problem.JacPattern();
  const std::array<int, 3> end = {grid.EndNode(kX), grid.EndNode(kY), grid.EndNode(kZ)};
  std::array<std::set<int>, 3> interior, all;
  for (int a : {kX, kY, kZ}) {
    const std::vector<int> members = dist3d::Interior(grid, a);
    interior[a].insert(members.begin(), members.end());
    all[a] = interior[a];
    all[a].insert({0, end[a]});
  }

  std::map<Element, int> defined, expectedDefined, closed, expectedClosed;
  for (const Row& row : Rows(grid))
    ++(kJunctionSites.count(row.site) ? closed : defined)[{row.array, row.node[0], row.node[1], row.node[2]}];
  const char* derivative[] = {"DDX", "DDY", "DDZ"};
  const char* secondDerivative[] = {"D2DX2", "D2DY2", "D2DZ2"};
  int interiorNodes = 0, boundaryNodes = 0;
  for (int i = 0; i <= end[kX]; ++i) {
    for (int j = 0; j <= end[kY]; ++j) {
      for (int k = 0; k <= end[kZ]; ++k) {
        const std::array<int, 3> node = {i, j, k};
        for (const char* array : {"DDX", "DDY", "DDZ", "IDX", "IDY", "IDZ", "IDXDY", "IDXDZ", "IDYDZ", "IDXDYDZ"})
          expectedDefined[{array, i, j, k}] = 1;
        for (int a : {kX, kY, kZ}) {
          if (interior[a].count(node[a]) && all[(a + 1) % 3].count(node[(a + 1) % 3]) &&
              all[(a + 2) % 3].count(node[(a + 2) % 3]))
            expectedDefined[{secondDerivative[a], i, j, k}] = 1;
        }
        bool outerFace = false;
        int open = -1;  // the first axis on whose interior the node is not
        for (int a : {kZ, kY, kX}) {
          outerFace = outerFace || node[a] == 0 || node[a] == end[a];
          if (!interior[a].count(node[a])) open = a;
        }
        if (outerFace) {
          ++boundaryNodes;
        } else if (open < 0) {
          ++interiorNodes;
        } else {
          expectedClosed[{derivative[open], i, j, k}] = 1;
        }
      }
    }
  }
  EXPECT_EQ(defined, expectedDefined);
  EXPECT_EQ(closed, expectedClosed);

  std::set<int> unknowns;
  for (int column : grid.problem.PatternColumns())
    if (dynamic_cast<QX_REALVARIABLE*>(tevexp::VariableById(column))) unknowns.insert(column);
  EXPECT_EQ(static_cast<int>(unknowns.size()), equations + interiorNodes + boundaryNodes);
}

INSTANTIATE_TEST_SUITE_P(Distribution3D, ClosingEquationsOfTheBox,
                         ::testing::Values(MethodTriple{"BFD1", "BFD1", "BFD1"}, MethodTriple{"BFD2", "OCFE3", "CFD4"},
                                           MethodTriple{"OCFE2", "FFD1", "UBFD4"},
                                           MethodTriple{"FFD2", "CFD2", "OCFE4"},
                                           MethodTriple{"OCFE4", "OCFE2", "OCFE3"},
                                           MethodTriple{"UBFD4", "CFD4", "FFD2"}),
                         [](const ::testing::TestParamInfo<MethodTriple>& info) {
                           return std::string(info.param.x) + "_" + info.param.y + "_" + info.param.z;
                         });

// ---- Conditions ------------------------------------------------------------------

std::set<std::string> DefinedArrays(const std::vector<Row>& rows) {
  std::set<std::string> arrays;
  for (const Row& row : rows) arrays.insert(row.array);
  return arrays;
}

TEST(Distribution3DCounts, IntegralCodesChooseTheIntegralBlocks) {
  struct Case {
    std::vector<std::string> codes;
    std::set<std::string> integrals;  // the integral arrays that get equations
  };
  const Case cases[] = {
      {{"None"}, {}},
      {{"idx"}, {"IDX"}},
      {{"idy"}, {"IDY"}},
      {{"idz"}, {"IDZ"}},
      {{"idxdy"}, {"IDX", "IDXDY"}},  // cell and volume integrals are built from the integrals below them
      {{"idxdz"}, {"IDX", "IDXDZ"}},
      {{"idydz"}, {"IDY", "IDYDZ"}},
      {{"idxdydz"}, {"IDX", "IDXDY", "IDXDYDZ"}},
      {{"idz", "idxdy"}, {"IDX", "IDZ", "IDXDY"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codes.front() + (c.codes.size() > 1 ? " and more" : ""));
    Grid grid({.axes = {AxisSetup{.method = "CFD2", .intervals = 2}, AxisSetup{.method = "OCFE2", .intervals = 2},
                                   AxisSetup{.method = "BFD1", .intervals = 2}},
                          .integrals = c.codes});
    Register(grid);
    std::set<std::string> expected = c.integrals;
    expected.insert({"DDX", "DDY", "DDZ"});
    EXPECT_EQ(DefinedArrays(Rows(grid)), expected);
  }
}

TEST(Distribution3DCounts, EachAxisTestsItsOwnMethodWhateverTheLetterCase) {
  Grid grid({.axes = {AxisSetup{.method = "bfd2", .intervals = 2}, AxisSetup{.method = "Ocfe3", .intervals = 3},
                                 AxisSetup{.method = "uBFD4", .intervals = 4}}});
  Register(grid);
  std::set<int> groups;
  for (const Row& row : Rows(grid)) groups.insert(dist3d::GroupOf(row.site));
  EXPECT_EQ(groups, (std::set<int>{11, 33, 28}));

  Grid unknown({.axes = {AxisSetup{.method = "XYZ", .intervals = 2}, AxisSetup{.method = "CFD2", .intervals = 2},
                                    AxisSetup{.intervals = 2}},
                           .integrals = {"idx"}});
  Register(unknown);
  groups.clear();
  for (const Row& row : Rows(unknown)) groups.insert(dist3d::GroupOf(row.site));
  EXPECT_EQ(groups, (std::set<int>{1, 10, 21}));
}

// A collocation junction needs the declared order 2: with the order used
// raised to 2 from a declared 1, the second derivatives stand without them.
TEST(Distribution3DCounts, CollocationJunctionsFollowTheDeclaredOrderNotTheOrderUsed) {
  for (int declared : {1, 2}) {
    SCOPED_TRACE("declared order " + std::to_string(declared));
    const AxisSetup ocfe3{.method = "OCFE3", .sections = 2, .intervals = 3, .order = 2, .declaredOrder = declared};
    Grid grid({.axes = {ocfe3, ocfe3, ocfe3}});
    Register(grid);
    for (int a : {kX, kY, kZ}) EXPECT_EQ((grid.dist->*fixture::Members<QX_DISTRIBUTION3D>::kOrderUsed[a]).v(), 2);
    const std::map<int, int> sites = InstancesPerSite(Rows(grid));
    for (int secondDerivative : {287, 297, 310}) EXPECT_TRUE(sites.count(secondDerivative)) << secondDerivative;
    for (int junction : {289, 299, 312}) EXPECT_EQ(sites.count(junction), declared == 2 ? 1u : 0u) << junction;
  }
}

}  // namespace
