// The 3-D equation table: every site's residual, group and name against the
// table of equations, the order of its cross loops, the census of its trees
// and the worked counts of its groups.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/dist3d_fixture.h"
#include "tests/dist3d_site_residuals.h"
#include "tests/residual_text.h"

namespace {

// The first site of each group 1 to 37, and one past the last site.
constexpr int kFirstSites[] = {1,   2,   3,   4,   6,   8,   10,  13,  18,  24,  32,  39,  48,
                               61,  67,  74,  83,  91,  101, 115, 122, 131, 144, 157, 174, 199,
                               212, 229, 254, 261, 270, 283, 293, 306, 325, 338, 355, 380};

int GroupOfSite(int site) {
  return static_cast<int>(std::upper_bound(std::begin(kFirstSites), std::end(kFirstSites), site) -
                          std::begin(kFirstSites));
}

// The site a name "QX_Eqn<site>" stands for, or 0.
int SiteOf(const std::string& name) {
  if (name.rfind("QX_Eqn", 0) != 0 || name.size() == 6) return 0;
  return std::stoi(name.substr(6));
}

const char* OperatorName(int code) {
  switch (code) {
    case 1: return "single";
    case 19: return "add";
    case 20: return "sub";
    case 21: return "mul";
    case 22: return "div";
    case 40: return "sq";
    default: return "?";
  }
}

// An instance's expression list in the canonical form of the table's text:
// its terms read along the text's axis, with the cross indices of every term
// those of its first term.
std::string Canonical(Box& box, const std::vector<QX_ExprToken>& tokens, const residual_text::Canonical& text) {
  std::string form;
  std::array<int, 3> first{};
  bool haveFirst = false;
  for (const QX_ExprToken& token : tokens) {
    std::string item;
    switch (token.kind) {
      case QX_ExprToken::Operator: item = OperatorName(token.value); break;
      case QX_ExprToken::IntegerLiteral: item = residual_text::Integer(token.value); break;
      case QX_ExprToken::RealLiteral: item = residual_text::Real(token.real); break;
      case QX_ExprToken::Term: {
        const Operand operand = box.Describe(token.value);
        if (operand.array == "h") {
          item = operand.axis == text.axis ? "h" : "h(other axis)";
        } else if (operand.array.empty() || text.axis < 0) {
          item = "?";
        } else {
          if (!haveFirst) {
            first = operand.index;
            haveFirst = true;
            if (text.anchor && first[text.axis] != *text.anchor) item = "(anchor) ";
          }
          for (int place = 0; place < 3; ++place) {
            if (place != text.axis && operand.index[place] != first[place]) item += "(cross) ";
          }
          item += residual_text::Term(operand.array, operand.index[text.axis] - first[text.axis]);
        }
        break;
      }
      default: item = "?"; break;
    }
    form += (form.empty() ? "" : " ") + item;
  }
  return form;
}

const std::vector<residual_text::Canonical>& TextForms() {
  static const std::vector<residual_text::Canonical> forms = [] {
    std::vector<residual_text::Canonical> all(380);
    for (const SiteResidual& row : kSiteResiduals) all[row.site] = residual_text::Read(row.residual);
    return all;
  }();
  return forms;
}

struct SiteInstances {
  int group = 0;
  std::set<std::string> forms;       // canonical forms of its instances
  std::vector<QX_ExprToken> tokens;  // its first instance's expression list
};

// What JacPattern hands over for every site, over the ten methods along each
// axis.
const std::map<int, SiteInstances>& Sites() {
  static const std::map<int, SiteInstances> sites = [] {
    std::map<int, SiteInstances> all;
    for (int axis = 0; axis < 3; ++axis) {
      for (const char* method : kMethods) {
        Box box(MethodAlong(axis, method));
        box.problem.SetUpEquations();
        box.problem.JacPattern();
        for (const auto& equation : tevexp::Equations(*box.dist)) {
          const int site = SiteOf(equation.name);
          SiteInstances& instances = all[site];
          if (instances.tokens.empty()) {
            instances.group = equation.group - box.GroupBase();
            instances.tokens = equation.tokens;
          }
          if (site > 0 && site < 380) instances.forms.insert(Canonical(box, equation.tokens, TextForms()[site]));
        }
      }
    }
    return all;
  }();
  return sites;
}

TEST(Distribution3DTable, EverySiteHandsOverTheResidualOfTheTableInItsGroup) {
  const auto& sites = Sites();
  for (const SiteResidual& row : kSiteResiduals) {
    SCOPED_TRACE("site " + std::to_string(row.site) + ": " + row.residual);
    const residual_text::Canonical& text = TextForms()[row.site];
    ASSERT_TRUE(text.error.empty()) << text.error;
    const auto found = sites.find(row.site);
    ASSERT_NE(found, sites.end());
    EXPECT_EQ(found->second.group, GroupOfSite(row.site));
    EXPECT_EQ(found->second.forms, std::set<std::string>{text.prefix});
  }
  // Every instance is named QX_Eqn and a site of the table.
  EXPECT_EQ(sites.size(), 379u);
  EXPECT_EQ(sites.count(0), 0u);
}

TEST(Distribution3DTable, CensusOfTheTreesOfAllSites) {
  std::map<int, int> operators;
  int integers = 0, reals = 0, terms = 0;
  for (const auto& [site, instances] : Sites()) {
    for (const QX_ExprToken& token : instances.tokens) {
      switch (token.kind) {
        case QX_ExprToken::Operator: ++operators[token.value]; break;
        case QX_ExprToken::IntegerLiteral: ++integers; break;
        case QX_ExprToken::RealLiteral: ++reals; break;
        case QX_ExprToken::Term: ++terms; break;
      }
    }
  }
  EXPECT_EQ(operators, (std::map<int, int>{{1, 12}, {19, 704}, {20, 713}, {21, 1714}, {22, 42}, {40, 51}}));
  EXPECT_EQ(integers, 772);
  EXPECT_EQ(reals, 617);
  EXPECT_EQ(terms, 2163);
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
    {"BFD1", "kkj", "kii"},  {"BFD2", "kkj", "jii"},  {"FFD1", "kkj", "kii"}, {"FFD2", "kkj", "jii"},
    {"CFD2", "kkj", "jii"},  {"CFD4", "kkj", "jii"},  {"UBFD4", "jij", "jii"}, {"OCFE2", "kii", "jii"},
    {"OCFE3", "jii", "jii"}, {"OCFE4", "jii", "jii"},
};

// The cross index that changes less often over a run of instances, or '?'.
char OuterIndex(const std::vector<std::array<int, 3>>& nodes, int axis) {
  const int lower = axis == 0 ? 1 : 0, higher = axis == 2 ? 1 : 2;
  int lowerChanges = 0, higherChanges = 0;
  for (std::size_t n = 1; n < nodes.size(); ++n) {
    lowerChanges += nodes[n][lower] != nodes[n - 1][lower];
    higherChanges += nodes[n][higher] != nodes[n - 1][higher];
  }
  if (lowerChanges == higherChanges) return '?';
  return "ijk"[lowerChanges < higherChanges ? lower : higher];
}

// All three axes on one method, on two sections of the method's smallest
// layout, with second derivatives, junctions and every integral: every block
// of the three groups runs, each cross range with two members at least.
BoxSetup SameMethodOnEveryAxis(const char* method) {
  const AxisSetup axis{.method = method, .sections = 2, .domainOrder = 2, .intervals = 1};
  return {.x = axis, .y = axis, .z = axis, .integrals = kAllIntegrals};
}

TEST(Distribution3DTable, CrossLoopsNestAsEachGroupDeclares) {
  for (const CrossOrder& order : kCrossOrders) {
    SCOPED_TRACE(order.method);
    Box box(SameMethodOnEveryAxis(order.method));
    box.problem.SetUpEquations();
    box.problem.JacPattern();
    const std::string derivativeArrays[] = {"DDX", "DDY", "DDZ"};
    const std::string secondDerivativeArrays[] = {"D2DX2", "D2DY2", "D2DZ2"};
    for (int axis = 0; axis < 3; ++axis) {
      SCOPED_TRACE("axis " + std::to_string(axis));
      // The defined element of each instance of the group, by the array it defines.
      std::map<std::string, std::vector<std::array<int, 3>>> blocks;
      std::vector<std::array<int, 3>> junctions;
      bool secondDerivativesBegun = false;
      int previousSecondDerivative = -1;  // axis node of the last second derivative before a junction
      for (const auto& equation : tevexp::Equations(*box.dist)) {
        const int group = equation.group - box.GroupBase();
        if (group < 8 || (group - 8) % 3 != axis) continue;
        const Operand first = box.Describe(FirstTermId(equation.tokens));
        if (first.array == secondDerivativeArrays[axis]) {
          secondDerivativesBegun = true;
          previousSecondDerivative = first.index[axis];
          blocks[first.array].push_back(first.index);
        } else if (first.array == derivativeArrays[axis] && secondDerivativesBegun) {
          // A junction follows the second derivatives of its own section or element.
          EXPECT_GT(previousSecondDerivative, first.index[axis]) << equation.name;
          junctions.push_back(first.index);
        } else {
          blocks[first.array].push_back(first.index);
        }
      }
      EXPECT_EQ(OuterIndex(blocks[derivativeArrays[axis]], axis), order.derivatives[axis]);
      EXPECT_EQ(OuterIndex(blocks[secondDerivativeArrays[axis]], axis), order.secondDerivatives[axis]);
      EXPECT_EQ(OuterIndex(junctions, axis), order.secondDerivatives[axis]);
      const std::vector<std::string> families[] = {{"IDX"}, {"IDY", "IDXDY"}, {"IDZ", "IDXDZ", "IDYDZ", "IDXDYDZ"}};
      for (const std::string& family : families[axis]) {
        EXPECT_EQ(OuterIndex(blocks[family], axis), order.integrals[axis]) << family;
      }
    }
  }
}

// ---- Worked counts ----------------------------------------------------------------

// The instances of one group as the set-up registered them, with their
// non-zeros, and as the pattern named them.
struct GroupCount {
  int instances = 0;
  int nonZeros = 0;
  std::map<int, int> sites;  // instances per site
  std::vector<int> order;    // sites in registration order
};

GroupCount CountGroup(Box& box, int group) {
  GroupCount count;
  box.problem.SetUpEquations();
  const QX_EquationRegistry& registry = box.dist->Registry();
  const int hostGroup = box.GroupBase() + group;
  for (std::size_t i = 0; i < registry.setupGroups.size(); ++i) {
    if (registry.setupGroups[i] != hostGroup) continue;
    ++count.instances;
    const int end = i + 1 < registry.setupNzStart.size() ? registry.setupNzStart[i + 1]
                                                         : static_cast<int>(registry.setupNz.size());
    count.nonZeros += end - registry.setupNzStart[i];
  }
  box.problem.JacPattern();
  for (const auto& equation : tevexp::Equations(*box.dist)) {
    if (equation.group != hostGroup) continue;
    ++count.sites[SiteOf(equation.name)];
    count.order.push_back(SiteOf(equation.name));
  }
  return count;
}

// The cross domains of the worked counts: two intervals, interior {1}.
constexpr AxisSetup kSmallCross{.intervals = 2};

struct WorkedCount {
  const char* method;
  int group;
  AxisSetup x;
  const char* integrals;
  int instances, nonZeros;
  std::map<int, int> sites;
  std::vector<int> firstSites;  // the first registered instances' sites
};

TEST(Distribution3DTable, WorkedCountsOfTheXGroups) {
  const WorkedCount cases[] = {
      {"BFD1", 8, {.method = "BFD1", .sections = 2, .orderUsed = 2, .intervals = 2}, nullptr, 64, 274,
       {{13, 9}, {14, 36}, {15, 18}, {16, 1}}, {13, 14, 14, 14, 14, 13}},
      {"FFD2", 17, {.method = "FFD2", .sections = 2, .orderUsed = 2, .intervals = 4}, "idx\"", 208, 1022,
       {{83, 9}, {84, 36}, {85, 18}, {86, 18}, {87, 54}, {88, 1}, {89, 36}, {90, 36}},
       {83, 84, 84, 85, 86, 84, 84, 85, 86, 83}},
      {"CFD2", 20, {.method = "CFD2", .sections = 2, .orderUsed = 2, .intervals = 4}, "idx\"", 208, 986,
       {{115, 9}, {116, 54}, {117, 18}, {118, 54}, {119, 1}, {120, 36}, {121, 36}},
       {115, 116, 116, 116, 117, 116, 116, 116, 117, 115}},
      {"CFD4", 23, {.method = "CFD4", .sections = 2, .orderUsed = 2, .intervals = 4}, "idx\"", 208, 1438,
       {{144, 9}, {145, 18}, {146, 18}, {147, 18}, {148, 18}, {149, 18}, {150, 18}, {151, 18}, {152, 1},
        {153, 18}, {154, 18}, {155, 18}, {156, 18}},
       {144, 145, 146, 147, 148, 145, 146, 147, 148, 144}},
      {"OCFE3", 32, {.method = "OCFE3", .order = 2, .orderUsed = 2, .intervals = 6}, "idx\"", 154, 924,
       {{283, 9}, {284, 18}, {285, 18}, {286, 18}, {287, 18}, {288, 18}, {289, 1}, {290, 18}, {291, 18}, {292, 18}},
       {283, 284, 285, 286, 284, 285, 286, 283}},
      {"OCFE4", 35, {.method = "OCFE4", .order = 2, .orderUsed = 2, .intervals = 8}, "idx\"", 208, 1438,
       {{325, 9}, {326, 18}, {327, 18}, {328, 18}, {329, 18}, {330, 18}, {331, 18}, {332, 18}, {333, 1},
        {334, 18}, {335, 18}, {336, 18}, {337, 18}},
       {325, 326, 327, 328, 329, 326, 327, 328, 329, 325}},
  };
  for (const WorkedCount& c : cases) {
    SCOPED_TRACE(c.method);
    Box box({.x = c.x, .y = kSmallCross, .z = kSmallCross, .integrals = c.integrals});
    ASSERT_EQ(box.Interior(1), std::vector<int>{1});
    const GroupCount count = CountGroup(box, c.group);
    EXPECT_EQ(count.instances, c.instances);
    EXPECT_EQ(count.nonZeros, c.nonZeros);
    EXPECT_EQ(count.sites, c.sites);
    ASSERT_GE(count.order.size(), c.firstSites.size());
    EXPECT_EQ(std::vector<int>(count.order.begin(), count.order.begin() + c.firstSites.size()), c.firstSites);
  }
}

TEST(Distribution3DTable, TheBfd1JunctionOfTheWorkedCountComesLastWithItsOperands) {
  Box box({.x = {.sections = 2, .orderUsed = 2, .intervals = 2}, .y = kSmallCross, .z = kSmallCross});
  box.problem.SetUpEquations();
  box.problem.JacPattern();
  std::vector<tevexp::EquationView> equations;
  for (const auto& equation : tevexp::Equations(*box.dist))
    if (equation.group == box.GroupBase() + 8) equations.push_back(equation);
  ASSERT_FALSE(equations.empty());
  EXPECT_EQ(equations.back().name, "QX_Eqn16");
  std::vector<std::string> operands;
  for (const QX_ExprToken& token : equations.back().tokens) {
    if (token.kind != QX_ExprToken::Term) continue;
    const Operand operand = box.Describe(token.value);
    operands.push_back(operand.array == "h" ? "h" + std::to_string(operand.section)
                                            : operand.array + "(" + std::to_string(operand.index[0]) + "," +
                                                  std::to_string(operand.index[1]) + "," +
                                                  std::to_string(operand.index[2]) + ")");
  }
  EXPECT_EQ(operands, (std::vector<std::string>{"DDX(2,1,1)", "h2", "V(2,1,1)", "V(3,1,1)"}));
}

// ---- Zero faces -------------------------------------------------------------------

TEST(Distribution3DTable, ZeroFacesCoverEachFaceOnce) {
  // Three different end nodes, every integral: the instance counts of groups
  // 1 to 7 follow from XE, YE and ZE.
  const AxisSetup axes[][3] = {{{.intervals = 2}, {.intervals = 2}, {.intervals = 2}},
                               {{.intervals = 2}, {.intervals = 3}, {.intervals = 4}},
                               {{.intervals = 5}, {.sections = 2, .intervals = 1}, {.intervals = 3}}};
  for (const auto& axis : axes) {
    Box box({.x = axis[0], .y = axis[1], .z = axis[2], .integrals = kAllIntegrals});
    const int X = box.EndNode(0), Y = box.EndNode(1), Z = box.EndNode(2);
    SCOPED_TRACE(std::to_string(X) + " " + std::to_string(Y) + " " + std::to_string(Z));
    const int expected[] = {(Y + 1) * (Z + 1),
                            (X + 1) * (Z + 1),
                            (X + 1) * (Y + 1),
                            (Y + 1) * (Z + 1) + X * (Z + 1),
                            (Y + 1) * (Z + 1) + X * (Y + 1),
                            (X + 1) * (Z + 1) + (X + 1) * Y,
                            (Y + 1) * (Z + 1) + X * (Z + 1) + X * Y};
    box.problem.SetUpEquations();
    for (int group = 1; group <= 7; ++group)
      EXPECT_EQ(box.dist->Registry().equationsByGroup.at(box.GroupBase() + group), expected[group - 1]) << group;
  }
}

TEST(Distribution3DTable, VolumeZeroFacesInTheirOrder) {
  Box box({.x = kSmallCross, .y = kSmallCross, .z = kSmallCross, .integrals = "idxdydz\""});
  box.problem.SetUpEquations();
  box.problem.JacPattern();
  std::vector<std::array<int, 3>> nodes;
  for (const auto& equation : tevexp::Equations(*box.dist)) {
    if (equation.group == box.GroupBase() + 7) nodes.push_back(box.Describe(equation.tokens[1].value).index);
  }
  std::vector<std::array<int, 3>> expected;
  for (int j = 0; j <= 2; ++j)
    for (int k = 0; k <= 2; ++k) expected.push_back({0, j, k});
  for (int i = 1; i <= 2; ++i)
    for (int k = 0; k <= 2; ++k) expected.push_back({i, 0, k});
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 2; ++j) expected.push_back({i, j, 0});
  EXPECT_EQ(nodes, expected);

  // Only the groups of IDX, IDXDY and IDXDYDZ among the zero faces.
  std::set<int> groups;
  for (const auto& equation : tevexp::Equations(*box.dist)) groups.insert(equation.group - box.GroupBase());
  EXPECT_EQ(groups, (std::set<int>{1, 4, 7, 8, 9, 10}));
}

}  // namespace
