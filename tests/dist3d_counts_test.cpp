// The instances the 3-D table gives: the order of its cross loops block by
// block, and the worked counts of its groups and faces.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "tests/dist3d_fixture.h"
#include "tests/distribution_operands.h"
#include "tests/distribution_rows.h"

namespace {

using fixture::AxisSetup;
using dist3d::Grid;
using dist3d::kX;
using dist3d::kY;
using dist3d::kZ;

using Row = fixture::Row<3>;
using fixture::InstancesPerSite;
using fixture::Rows;

// Registers the equations and then builds the Jacobian pattern, in that order. Every test that
// reads rows or equation views below goes through both steps first.
void Register(Grid& grid) {
  grid.problem.SetUpEquations();
  grid.problem.JacPattern();
}

// ---- Order of the cross loops ------------------------------------------------------

// Which cross index each block of a method's groups keeps outer, for the x, y
// and z group: the derivative block, the second derivatives (their junctions
// alike) and the integral blocks.
struct CrossOrder {
  // Each string below holds one letter per group, for x, y and z in turn; the letter names the
  // cross index that stays outer over the block's instances.
  const char* method;
  const char* derivatives;
  const char* secondDerivatives;
  // Every method shares this integral order unless its entry overrides it, and none in the table
  // does.
  const char* integrals = "kkj";
};

// For example, UBFD4's "jij" expects the derivative block to keep j outer in the x group, i in the
// y group and j in the z group.
constexpr CrossOrder kCrossOrders[] = {
    {"BFD1", "kkj", "kii"},  {"BFD2", "kkj", "jii"},  {"FFD1", "kkj", "kii"},  {"FFD2", "kkj", "jii"},
    {"CFD2", "kkj", "jii"},  {"CFD4", "kkj", "jii"},  {"UBFD4", "jij", "jii"}, {"OCFE2", "kii", "jii"},
    {"OCFE3", "jii", "jii"}, {"OCFE4", "jii", "jii"},
};

// The cross index that changes less often over a run of instances, or '?'.
char OuterIndex(const std::vector<std::array<int, 3>>& nodes, int axis) {
  // These are the two cross axes in ascending order: x gives y and z, y gives x and z, and z gives
  // x and y.
  const int lower = axis == kX ? kY : kX, higher = axis == kZ ? kY : kZ;
  // An index held outer changes only when the inner one wraps, so it changes fewer times between
  // consecutive instances.
  int lowerChanges = 0, higherChanges = 0;
  for (std::size_t n = 1; n < nodes.size(); ++n) {
    lowerChanges += nodes[n][lower] != nodes[n - 1][lower];
    higherChanges += nodes[n][higher] != nodes[n - 1][higher];
  }
  // Equal counts give '?', which matches no expected letter. That includes blocks with fewer than
  // two instances, where both counts are zero.
  if (lowerChanges == higherChanges) return '?';
  // For axis x, the run (1,1,0), (1,1,1), (1,2,0), (1,2,1) changes y once and z three times, so
  // this returns 'j'.
  return "ijk"[lowerChanges < higherChanges ? lower : higher];
}

// All three axes on the method, on two sections of its smallest layout, so
// that every block runs and every cross range has two members at least.
TEST(Distribution3DCounts, CrossLoopsNestAsEachGroupDeclares) {
  const std::string derivative[] = {"DDX", "DDY", "DDZ"};
  const std::string secondDerivative[] = {"D2DX2", "D2DY2", "D2DZ2"};
  // The integral arrays whose highest axis is this group's axis, since the instances are sorted
  // into groups by that axis.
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
      // A derivative row seen after a second-derivative row is treated as a junction and kept out
      // of the derivative block.
      int lastSecondDerivative = -1;  // its node along the axis; -1 before the first
      for (const Row& row : rows) {
        // Groups 1 to 7 are the zero faces, counted separately in ZeroFacesCoverEachFaceOnce.
        if (fixture::GroupOf<QX_DISTRIBUTION3D>(row.site) < 8) continue;
        if (fixture::AxisOf<QX_DISTRIBUTION3D>(row.site) != a) continue;
        if (row.array == derivative[a] && lastSecondDerivative >= 0) {
          // A junction follows the second derivatives of its own section or element.
          EXPECT_GT(lastSecondDerivative, row.node[a]) << "QX_Eqn" << row.site;
          junctions.push_back(row.node);
          continue;
        }
        // This records the latest second-derivative node, so the next junction can be checked
        // against it.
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

// The expected set-up registrations of one x group, given relative to GroupBase. nonZeros counts
// the registered entries, summed over the instances.
struct WorkedCount {
  int group;
  AxisSetup x;
  std::vector<std::string> integrals;
  int instances, nonZeros;
  std::map<int, int> sites;
  std::vector<int> firstSites;  // the sites of the first instances, in order
};

TEST(Distribution3DCounts, WorkedCountsOfTheXGroups) {
  // In each case the per-site counts add up to the instance count: for group 8 that is 9 + 36 + 18
  // + 1 = 64, and for group 17 it is 9 + 36 + 18 + 18 + 54 + 1 + 36 + 36 = 208.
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
    // This confirms the cross setup leaves the single interior node 1 that the per-site counts
    // assume.
    ASSERT_EQ(dist3d::Interior(grid, kY), std::vector<int>{1});
    grid.problem.SetUpEquations();
    // What the set-up registered for the group, instance by instance.
    const QX_EquationRegistry& registry = grid.dist->Registry();
    int instances = 0, nonZeros = 0;
    // The registry keeps one group entry per instance; setupNzStart[i] is where instance i's
    // entries start in setupNz. The last instance runs to the end of setupNz.
    for (std::size_t i = 0; i < registry.setupGroups.size(); ++i) {
      if (registry.setupGroups[i] != grid.GroupBase() + c.group) continue;
      ++instances;
      // For example, starts 0 and 4 with 7 entries in setupNz give the two instances 4 and 3
      // entries.
      const std::size_t end = i + 1 < registry.setupNzStart.size() ? registry.setupNzStart[i + 1] : registry.setupNz.size();
      nonZeros += static_cast<int>(end) - registry.setupNzStart[i];
    }
    EXPECT_EQ(instances, c.instances);
    EXPECT_EQ(nonZeros, c.nonZeros);
    // Rows are read only after the pattern is built, whereas the counts above come from the set-up
    // alone.
    grid.problem.JacPattern();
    const std::vector<Row> rows = Rows(grid, c.group);
    EXPECT_EQ(InstancesPerSite(rows), c.sites);
    std::vector<int> first;
    // This compares only as many leading rows as the case lists, or fewer if the group has fewer.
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
  // Site 16 has the single instance in the group-8 worked count, so it is expected to close the
  // group.
  EXPECT_EQ(last->name, "QX_Eqn16");
  std::vector<std::string> operands;
  for (const QX_ExprToken& token : last->tokens) {
    if (token.kind != QX_ExprToken::Term) continue;
    const fixture::Operand<3> operand = fixture::Identify(grid, token.value);
    operands.push_back(operand.array == "h" ? "h of section " + std::to_string(operand.section)
                                            : operand.array + "(" + std::to_string(operand.node[0]) + "," +
                                                  std::to_string(operand.node[1]) + "," +
                                                  std::to_string(operand.node[2]) + ")");
  }
  // Operands are listed in token order: the derivative, the h of section 2, then the two values it
  // differences.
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
    // Group 1 is the x = 0 face, and groups 2 and 3 are the y = 0 and z = 0 faces. Groups 4 to 7
    // join faces without counting a shared line twice. For X = Y = Z = 2, group 7 counts 9 + 2·3 +
    // 2·2 = 19 nodes.
    const int expected[] = {(Y + 1) * (Z + 1),
                            (X + 1) * (Z + 1),
                            (X + 1) * (Y + 1),
                            (Y + 1) * (Z + 1) + X * (Z + 1),
                            (Y + 1) * (Z + 1) + X * (Y + 1),
                            (X + 1) * (Z + 1) + (X + 1) * Y,
                            (Y + 1) * (Z + 1) + X * (Z + 1) + X * Y};
    // Only SetUpEquations runs here, since equationsByGroup is read from the registry before any
    // pattern is built.
    grid.problem.SetUpEquations();
    for (int group = 1; group <= 7; ++group)
      EXPECT_EQ(grid.dist->Registry().equationsByGroup.at(grid.GroupBase() + group), expected[group - 1]) << group;
  }
}

TEST(Distribution3DCounts, VolumeZeroFacesInTheirOrder) {
  // Each axis ends at node 2, so the volume's zero faces hold 9 + 6 + 4 = 19 instances, matching
  // group 7 above.
  Grid grid({.axes = {kSmallCross, kSmallCross, kSmallCross}, .integrals = {"idxdydz"}});
  Register(grid);
  std::vector<std::array<int, 3>> nodes;
  for (const Row& row : Rows(grid, 7)) nodes.push_back(row.node);
  std::vector<std::array<int, 3>> expected;
  // First the whole x = 0 face, with j outer. Then y = 0 for i from 1, with i outer. Last z = 0
  // for i and j from 1.
  for (int j = 0; j <= 2; ++j)
    for (int k = 0; k <= 2; ++k) expected.push_back({0, j, k});
  for (int i = 1; i <= 2; ++i)
    for (int k = 0; k <= 2; ++k) expected.push_back({i, 0, k});
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 2; ++j) expected.push_back({i, j, 0});
  EXPECT_EQ(nodes, expected);
}

}  // namespace
