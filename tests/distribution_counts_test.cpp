// The instances the 2-D and 3-D tables give: the identities that wrong ranges
// break (every element defined once, every node outside the interior grid
// closed once, a square system), and the conditions that choose groups and
// blocks.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tests/distribution_kinds.h"
#include "tests/distribution_rows.h"
#include "tests/domain_test_support.h"

namespace {

using fixture::AxisSetup;

// What the tests ask of each distribution.
template <class Model>
struct Counts;

template <>
struct Counts<QX_DISTRIBUTION2D> {
  using Setup = fixture::Distributed<QX_DISTRIBUTION2D>::Setup;
  // Junction sites of the x and y groups, in group order.
  static inline const std::set<int> kJunctionSites = {8,  13, 20,  27,  36,  42,  50,  58,  67,  74,
                                                      87, 100, 117, 130, 143, 149, 159, 171, 183, 199};
  // Intervals per section of the closing equations' axes.
  static constexpr int kClosingIntervals[] = {4, 4};

  // The integral arrays that get equations for some codes.
  static Setup IntegralCodes(const std::vector<std::string>& codes) {
    return {.axes = {AxisSetup{.method = "CFD2", .intervals = 4}, AxisSetup{.method = "OCFE2", .intervals = 4}},
            .integrals = codes};
  }
  static inline const std::map<std::vector<std::string>, std::set<std::string>> kIntegralArrays = {
      {{"None"}, {}},
      {{"idx"}, {"IDX"}},
      {{"idy"}, {"IDY"}},
      {{"idxdy"}, {"IDX", "IDXDY"}},  // the cell integrals are built from IDX
      {{"idy", "idxdy"}, {"IDX", "IDY", "IDXDY"}},
  };

  // Methods whatever their letter case, and a code no method has, with the
  // groups that get instances.
  static Setup LetterCases() {
    return {.axes = {AxisSetup{.method = "bfd1", .intervals = 4}, AxisSetup{.method = "Ocfe3", .intervals = 3}}};
  }
  static inline const std::set<int> kLetterCaseGroups = {4, 21};
  static Setup UnknownMethod() {
    return {.axes = {AxisSetup{.method = "XYZ", .intervals = 4}, AxisSetup{.method = "CFD2", .intervals = 4}},
            .integrals = {"idx"}};
  }
  static inline const std::set<int> kUnknownMethodGroups = {1, 13};

  // The OCFE3 second derivatives and junctions of each axis.
  static constexpr int kOcfe3SecondDerivatives[] = {160, 170};
  static constexpr int kOcfe3Junctions[] = {159, 171};
};

template <>
struct Counts<QX_DISTRIBUTION3D> {
  using Setup = fixture::Distributed<QX_DISTRIBUTION3D>::Setup;
  // Junction sites of the x, y and z groups, in group order.
  static inline const std::set<int> kJunctionSites = {16,  21,  27,  36,  43,  52,  65,  71,  78,  88,
                                                      96,  106, 119, 126, 135, 152, 165, 182, 207, 220,
                                                      237, 258, 265, 274, 289, 299, 312, 333, 346, 363};
  static constexpr int kClosingIntervals[] = {4, 2, 2};

  static Setup IntegralCodes(const std::vector<std::string>& codes) {
    return {.axes = {AxisSetup{.method = "CFD2", .intervals = 2}, AxisSetup{.method = "OCFE2", .intervals = 2},
                     AxisSetup{.method = "BFD1", .intervals = 2}},
            .integrals = codes};
  }
  static inline const std::map<std::vector<std::string>, std::set<std::string>> kIntegralArrays = {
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

  static Setup LetterCases() {
    return {.axes = {AxisSetup{.method = "bfd2", .intervals = 2}, AxisSetup{.method = "Ocfe3", .intervals = 3},
                     AxisSetup{.method = "uBFD4", .intervals = 4}}};
  }
  static inline const std::set<int> kLetterCaseGroups = {11, 33, 28};
  static Setup UnknownMethod() {
    return {.axes = {AxisSetup{.method = "XYZ", .intervals = 2}, AxisSetup{.method = "CFD2", .intervals = 2},
                     AxisSetup{.intervals = 2}},
            .integrals = {"idx"}};
  }
  static inline const std::set<int> kUnknownMethodGroups = {1, 10, 21};

  static constexpr int kOcfe3SecondDerivatives[] = {287, 297, 310};
  static constexpr int kOcfe3Junctions[] = {289, 299, 312};
};

// ---- Identities that wrong ranges break ------------------------------------------

class ClosingEquations : public ::testing::TestWithParam<kinds::MethodPerAxis> {};

// With second derivatives along every axis: every element of the derivative
// and integral arrays is defined by exactly one equation besides the junction
// equations, and every element of a second-derivative array inside the
// interior along its axis and on the all-nodes sets along the others; every
// node strictly inside the grid but outside the grid of the interiors gets
// exactly one junction equation (along the first axis on whose interior it is
// not), every other node none; and with one equation per node of the interior
// grid (the model's own) and one per node of the outer boundary (its boundary
// condition) the system is square.
template <class Model>
void ExpectEveryNodeClosedOnce(const kinds::MethodPerAxis& methods) {
  using Grid = fixture::Distributed<Model>;
  constexpr std::size_t kAxes = Grid::kAxes;
  constexpr int kSections[] = {2, 3, 2};
  typename Grid::Setup setup{.integrals = fixture::Members<Model>::kAllIntegrals};
  for (std::size_t a = 0; a < kAxes; ++a)
    setup.axes[a] = AxisSetup{.method = methods[a], .sections = kSections[a],
                              .intervals = Counts<Model>::kClosingIntervals[a], .order = 2};
  Grid grid(setup);
  const int equations = grid.problem.SetUpEquations();
  grid.problem.JacPattern();
  std::array<int, kAxes> end;
  std::array<std::set<int>, kAxes> interior, all;
  for (std::size_t a = 0; a < kAxes; ++a) {
    end[a] = grid.EndNode(a);
    const std::vector<int> members = domain_test::Members(grid.Domain(a).INTERIOR.v());
    interior[a].insert(members.begin(), members.end());
    all[a] = interior[a];
    all[a].insert({0, end[a]});
  }

  using Element = std::tuple<std::string, std::array<int, kAxes>>;
  std::map<Element, int> defined, expectedDefined, closed, expectedClosed;
  for (const auto& row : fixture::Rows(grid))
    ++(Counts<Model>::kJunctionSites.count(row.site) ? closed : defined)[{row.array, row.node}];
  int interiorNodes = 0, boundaryNodes = 0;
  std::array<int, kAxes> node{};
  for (bool more = true; more;) {
    for (const auto& [array, member] : fixture::Members<Model>::Arrays(*grid.dist)) {
      const std::string name = array;
      if (name == "VALUE") continue;
      bool wanted = true;
      if (name.starts_with("D2D")) {
        // Along its own axis over the interior, along the others over all nodes.
        const std::size_t along = static_cast<std::size_t>(name[3] - 'X');
        for (std::size_t a = 0; a < kAxes; ++a) wanted = wanted && (a == along ? interior : all)[a].count(node[a]);
      }
      if (wanted) expectedDefined[{name, node}] = 1;
    }
    bool outerBoundary = false;
    int open = -1;  // the first axis on whose interior the node is not
    for (int a = static_cast<int>(kAxes) - 1; a >= 0; --a) {
      outerBoundary = outerBoundary || node[a] == 0 || node[a] == end[a];
      if (!interior[a].count(node[a])) open = a;
    }
    if (outerBoundary) ++boundaryNodes;
    else if (open < 0) ++interiorNodes;
    else expectedClosed[{std::string("DD") + "XYZ"[open], node}] = 1;
    // The next node, the last axis running fastest.
    more = false;
    for (int a = static_cast<int>(kAxes) - 1; a >= 0 && !more; --a) {
      more = node[a] < end[a];
      node[a] = more ? node[a] + 1 : 0;
    }
  }
  EXPECT_EQ(defined, expectedDefined);
  EXPECT_EQ(closed, expectedClosed);

  std::set<int> unknowns;
  for (int column : grid.problem.PatternColumns())
    if (dynamic_cast<QX_REALVARIABLE*>(tevexp::VariableById(column))) unknowns.insert(column);
  EXPECT_EQ(static_cast<int>(unknowns.size()), equations + interiorNodes + boundaryNodes);
}

TEST_P(ClosingEquations, EveryNodeOutsideTheInteriorGridIsClosedOnceAndTheSystemIsSquare) {
  kinds::OnDistribution<QX_DISTRIBUTION2D, QX_DISTRIBUTION3D>(
      GetParam().size(), [&]<class Model>(std::type_identity<Model>) { ExpectEveryNodeClosedOnce<Model>(GetParam()); });
}

std::string CaseName(const ::testing::TestParamInfo<kinds::MethodPerAxis>& info) { return kinds::CaseName(info.param); }

using Methods = kinds::MethodPerAxis;

INSTANTIATE_TEST_SUITE_P(Distribution2D, ClosingEquations,
                         ::testing::Values(Methods{"BFD1", "BFD1"}, Methods{"BFD2", "BFD2"}, Methods{"FFD1", "FFD1"},
                                           Methods{"FFD2", "FFD2"}, Methods{"CFD2", "CFD2"}, Methods{"CFD4", "CFD4"},
                                           Methods{"UBFD4", "UBFD4"}, Methods{"OCFE2", "OCFE2"},
                                           Methods{"OCFE3", "OCFE3"}, Methods{"OCFE4", "OCFE4"},
                                           Methods{"CFD4", "OCFE3"}, Methods{"OCFE3", "CFD4"},
                                           Methods{"OCFE2", "UBFD4"}, Methods{"BFD1", "OCFE4"},
                                           Methods{"FFD2", "BFD2"}),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Distribution3D, ClosingEquations,
                         ::testing::Values(Methods{"BFD1", "BFD1", "BFD1"}, Methods{"BFD2", "OCFE3", "CFD4"},
                                           Methods{"OCFE2", "FFD1", "UBFD4"}, Methods{"FFD2", "CFD2", "OCFE4"},
                                           Methods{"OCFE4", "OCFE2", "OCFE3"}, Methods{"UBFD4", "CFD4", "FFD2"}),
                         CaseName);

// ---- Conditions ------------------------------------------------------------------

template <class Model>
void Register(fixture::Distributed<Model>& grid) {
  grid.problem.SetUpEquations();
  grid.problem.JacPattern();
}

// The groups that got instances.
template <class Model>
std::set<int> Groups(fixture::Distributed<Model>& grid) {
  std::set<int> groups;
  for (const tevexp::EquationView& equation : tevexp::Equations(*grid.dist))
    groups.insert(equation.group - grid.GroupBase());
  return groups;
}

template <class Model>
class Conditions : public ::testing::Test {};

TYPED_TEST_SUITE(Conditions, kinds::TwoAndThreeAxes);

TYPED_TEST(Conditions, IntegralCodesChooseTheIntegralBlocks) {
  for (const auto& [codes, integrals] : Counts<TypeParam>::kIntegralArrays) {
    SCOPED_TRACE(codes.front() + (codes.size() > 1 ? " and more" : ""));
    fixture::Distributed<TypeParam> grid(Counts<TypeParam>::IntegralCodes(codes));
    Register(grid);
    std::set<std::string> expected = integrals;
    for (std::size_t axis = 0; axis < grid.kAxes; ++axis) expected.insert(std::string("DD") + "XYZ"[axis]);
    EXPECT_EQ(fixture::DefinedArrays(fixture::Rows(grid)), expected);
  }
}

TYPED_TEST(Conditions, EachAxisTestsItsOwnMethodWhateverTheLetterCase) {
  fixture::Distributed<TypeParam> grid(Counts<TypeParam>::LetterCases());
  Register(grid);
  EXPECT_EQ(Groups(grid), Counts<TypeParam>::kLetterCaseGroups);
  fixture::Distributed<TypeParam> unknown(Counts<TypeParam>::UnknownMethod());
  Register(unknown);
  EXPECT_EQ(Groups(unknown), Counts<TypeParam>::kUnknownMethodGroups);
}

// A collocation junction needs the declared order 2: with the order used
// raised to 2 from a declared 1, the second derivatives stand without them.
TYPED_TEST(Conditions, CollocationJunctionsFollowTheDeclaredOrderNotTheOrderUsed) {
  using Grid = fixture::Distributed<TypeParam>;
  for (int declared : {1, 2}) {
    SCOPED_TRACE("declared order " + std::to_string(declared));
    typename Grid::Setup setup;
    for (AxisSetup& axis : setup.axes)
      axis = {.method = "OCFE3", .sections = 2, .intervals = 3, .order = 2, .declaredOrder = declared};
    Grid grid(setup);
    Register(grid);
    for (std::size_t a = 0; a < Grid::kAxes; ++a)
      EXPECT_EQ((grid.dist->*fixture::Members<TypeParam>::kOrderUsed[a]).v(), 2) << a;
    const std::map<int, int> sites = fixture::InstancesPerSite(fixture::Rows(grid));
    for (int secondDerivative : Counts<TypeParam>::kOcfe3SecondDerivatives)
      EXPECT_TRUE(sites.count(secondDerivative)) << secondDerivative;
    for (int junction : Counts<TypeParam>::kOcfe3Junctions)
      EXPECT_EQ(sites.count(junction), declared == 2 ? 1u : 0u) << junction;
  }
}

}  // namespace
