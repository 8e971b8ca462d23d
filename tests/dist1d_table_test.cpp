// The 1-D equation table: instances, names, groups, pattern and the counts of
// its sites and trees.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "tests/dist1d_fixture.h"

namespace {

// Collects equation names in table order, one per instance.
std::vector<std::string> Names(const QX_ModelType& model) {
  std::vector<std::string> names;
  for (const auto& equation : tevexp::Equations(model)) names.push_back(equation.name);
  return names;
}

std::vector<std::string> Repeat(const std::string& name, int times) { return std::vector<std::string>(times, name); }

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Eight intervals give nine nodes: one QX_Eqn2 instance at node 0 and eight QX_Eqn3. That makes 9
// equations of four nonzeros each, 36 in all, every one in group GroupBase() + 2.
TEST(Distribution1DTable, Bfd1OneSectionOfEightIntervals) {
  Line line({.method = "BFD1"});
  ASSERT_EQ(line.problem.SetUpEquations(), 9);
  EXPECT_EQ(line.dist->LocalEqnCount(), 9);
  EXPECT_EQ(line.problem.NonZeroCount(), 36);
  ASSERT_EQ(line.problem.JacPattern(), 9);
  EXPECT_EQ(Names(*line.dist), Join({{"QX_Eqn2"}, Repeat("QX_Eqn3", 8)}));
  EXPECT_EQ(line.dist->LocalNonZeroCount(), 36);
  for (const auto& equation : tevexp::Equations(*line.dist)) EXPECT_EQ(equation.group, line.GroupBase() + 2);

  // Four entries per instance in the order DDX, h, V, V.
  const auto& columns = line.problem.PatternColumns();
  QX_SECTIONDATAMODEL& section = (*line.domain->SECTION)(1);
  // Instance 0 also takes four entries, so instance n starts at entry 4n. For example, node 3
  // fills entries 12 to 15 with DDX(3), the section's ELEMENTLENGTH, VALUE(2) and VALUE(3).
  for (int n = 1; n <= 8; ++n) {
    const int at = 4 * n;
    EXPECT_EQ(columns[at], line.dist->DDX(n).Id());
    EXPECT_EQ(columns[at + 1], section.ELEMENTLENGTH.Id());
    EXPECT_EQ(columns[at + 2], (*line.dist->VALUE)(n - 1).Id());
    EXPECT_EQ(columns[at + 3], (*line.dist->VALUE)(n).Id());
  }
}

// Integrals add a QX_Eqn1 ahead of the derivatives and eight QX_Eqn6 after them, so 1 + 1 + 8 + 8
// = 18. The first equation falls in group GroupBase() + 1.
TEST(Distribution1DTable, ZeroFaceComesFirstAndIntegralsLast) {
  Line line({.method = "BFD1", .integrals = true});
  ASSERT_EQ(line.problem.SetUpEquations(), 18);
  line.problem.JacPattern();
  EXPECT_EQ(Names(*line.dist), Join({{"QX_Eqn1", "QX_Eqn2"}, Repeat("QX_Eqn3", 8), Repeat("QX_Eqn6", 8)}));
  EXPECT_EQ(tevexp::Equations(*line.dist).front().group, line.GroupBase() + 1);
  // Residuals(0) returns the end offset, here the 18 equations.
  EXPECT_EQ(line.problem.Residuals(0), 18);
}

TEST(Distribution1DTable, SecondDerivativesOfTwoSectionsWithJunction) {
  // 2 + 7 + 1 + 7 first derivatives cover nodes 0 to 16. Then come 7 second derivatives per
  // section and one junction.
  Line line({.method = "BFD2", .sections = 2, .orderUsed = 2});
  line.problem.SetUpEquations();
  line.problem.JacPattern();
  // Sections of 8 intervals: first derivatives of both sections, then the
  // second derivatives of each, the junction of section 2 after its own.
  EXPECT_EQ(Names(*line.dist),
            Join({{"QX_Eqn7", "QX_Eqn8"}, Repeat("QX_Eqn9", 7), {"QX_Eqn8"}, Repeat("QX_Eqn9", 7),
                  Repeat("QX_Eqn10", 7), Repeat("QX_Eqn10", 7), {"QX_Eqn11"}}));
}

TEST(Distribution1DTable, CollocationJunctionsAtElementStartsInsideTheDomain) {
  // Two sections of eight intervals, four elements each: junctions at every
  // element start but node 0, each before its element's second derivative.
  Line line({.method = "OCFE2", .sections = 2, .order = 2});
  line.problem.SetUpEquations();
  line.problem.JacPattern();
  std::vector<std::string> names = Names(*line.dist);
  int junctions = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] != "QX_Eqn64") continue;
    ++junctions;
    ASSERT_LT(i + 1, names.size());
    EXPECT_EQ(names[i + 1], "QX_Eqn65");
  }
  // Eight elements of two intervals start at nodes 0, 2, ..., 14. All but node 0 carry a junction,
  // so there are 7.
  EXPECT_EQ(junctions, 7);

  // With the domain's order left at 1 and only the used order set to 2, no junction equation
  // appears.
  Line declaredFirstOrder({.method = "OCFE2", .sections = 2, .orderUsed = 2});
  declaredFirstOrder.problem.SetUpEquations();
  declaredFirstOrder.problem.JacPattern();
  for (const std::string& name : Names(*declaredFirstOrder.dist)) EXPECT_NE(name, "QX_Eqn64");
}

TEST(Distribution1DTable, MethodCodesIgnoreCaseAndUnknownCodesGiveOnlyTheZeroFace) {
  // The lower-case code still reaches a group as high as GroupBase() + 10 for its last equation.
  Line lower({.method = "ocfe3", .integrals = true});
  lower.problem.SetUpEquations();
  lower.problem.JacPattern();
  EXPECT_EQ(tevexp::Equations(*lower.dist).back().group, lower.GroupBase() + 10);

  Line unknown({.method = "XYZ", .integrals = true});
  // An unknown code yields a single equation.
  EXPECT_EQ(unknown.problem.SetUpEquations(), 1);
}

TEST(Distribution1DTable, NothingWantedGivesNoInstancesButTakesTheGroupBase) {
  // With orderUsed 0 nothing is instantiated: set-up returns the running count 5 unchanged. The
  // group base still takes m_stLastGroup, 41.
  Line line({.method = "BFD1", .orderUsed = 0});
  tevexp::HostState(*line.dist).runningCount = 5;
  QX_ModelType::m_stLastGroup = 41;
  EXPECT_EQ(line.dist->SetUpEquations(), 5);
  EXPECT_EQ(line.dist->LocalEqnCount(), 0);
  EXPECT_EQ(line.dist->GroupBase(), 41);
}

// Every site's tree, collected from configurations that reach all 90 sites.
struct Census {
  std::map<int, int> operators;  // by code
  int integers = 0, reals = 0, terms = 0;
  // Keyed by group offset from GroupBase(), 1 to 11.
  std::map<int, int> sitesPerGroup, termsPerGroup;
  std::set<std::string> sites;
};

TEST(Distribution1DTable, SitesAndTreesOfTheWholeTable) {
  Census census;
  // Every method runs with two sections, second derivatives and integrals, so the union of their
  // sites is the whole table.
  for (const char* method : kMethods) {
    Line line({.method = method, .sections = 2, .order = 2, .integrals = true});
    line.problem.SetUpEquations();
    line.problem.JacPattern();
    for (const auto& equation : tevexp::Equations(*line.dist)) {
      // A site met again, in another instance or another method's line, is counted only once, so
      // each tree enters the totals once.
      if (!census.sites.insert(equation.name).second) continue;
      const int group = equation.group - line.GroupBase();
      ++census.sitesPerGroup[group];
      for (const QX_ExprToken& token : equation.tokens) {
        switch (token.kind) {
          case QX_ExprToken::Operator: ++census.operators[token.value]; break;
          case QX_ExprToken::IntegerLiteral: ++census.integers; break;
          case QX_ExprToken::RealLiteral: ++census.reals; break;
          case QX_ExprToken::Term:
            ++census.terms;
            ++census.termsPerGroup[group];
            break;
        }
      }
    }
  }
  // Sites per group sum to 1 + 5 + 7 + 6 + 8 + 7 + 13 + 13 + 7 + 10 + 13 = 90. Terms per group sum
  // to the 518 terms counted in total.
  EXPECT_EQ(census.sites.size(), 90u);
  EXPECT_EQ(census.operators, (std::map<int, int>{{1, 1}, {19, 168}, {20, 171}, {21, 402}, {22, 6}, {40, 17}}));
  EXPECT_EQ(census.integers, 188);
  EXPECT_EQ(census.reals, 131);
  EXPECT_EQ(census.terms, 518);
  EXPECT_EQ(census.sitesPerGroup, (std::map<int, int>{{1, 1}, {2, 5}, {3, 7}, {4, 6}, {5, 8}, {6, 7},
                                                      {7, 13}, {8, 13}, {9, 7}, {10, 10}, {11, 13}}));
  EXPECT_EQ(census.termsPerGroup, (std::map<int, int>{{1, 1}, {2, 21}, {3, 34}, {4, 25}, {5, 39}, {6, 34},
                                                      {7, 90}, {8, 90}, {9, 34}, {10, 60}, {11, 90}}));
}

// Trees of the Part's examples, token for token.
TEST(Distribution1DTable, TreesOfSelectedSites) {
  Line line({.method = "CFD4", .sections = 2, .order = 2, .integrals = true});
  line.problem.SetUpEquations();
  line.problem.JacPattern();
  // emplace keeps the first entry for a name, so each site's shape comes from its first instance.
  std::map<std::string, std::string> shapes;
  for (const auto& equation : tevexp::Equations(*line.dist)) {
    std::string shape;
    for (const QX_ExprToken& token : equation.tokens) {
      switch (token.kind) {
        // Operators print as their code in parentheses and terms as t. Integers print as digits
        // and reals as r with std::to_string's six decimals. Every operand is followed by a space.
        case QX_ExprToken::Operator: shape += "(" + std::to_string(token.value) + ")"; break;
        case QX_ExprToken::IntegerLiteral: shape += std::to_string(token.value) + " "; break;
        case QX_ExprToken::RealLiteral: shape += "r" + std::to_string(token.real) + " "; break;
        default: shape += "t "; break;
      }
    }
    shapes.emplace(equation.name, shape);
  }
  EXPECT_EQ(shapes["QX_Eqn40"], "(19)(21)12 (21)t (40)t (20)t (19)(19)(20)(21)11 t (21)20 t (21)6 t (21)4 t ");
  EXPECT_EQ(shapes["QX_Eqn44"],
            "(20)t (21)r0.001389 (21)t (20)(19)(20)(19)(21)251 t (21)646 t (21)264 t (21)106 t (21)19 t ");
}

}  // namespace
