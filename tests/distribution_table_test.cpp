// The operands, operator nodes and literals of one instance of each site of
// the 2-D and 3-D tables, over the whole table.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "tests/distribution_kinds.h"

namespace {

// Tallies the tokens of each distinct site's equations. The defaulted == compares all five fields,
// and the operator map is compared key by key, so a code missing on one side counts as a
// difference.
struct Census {
  std::size_t sites;
  int operands;
  std::map<int, int> operators;  // by operator code
  int integers, reals;
  bool operator==(const Census&) const = default;
};

// GoogleTest finds this overload by argument-dependent lookup in the same namespace and uses it to
// print a Census when EXPECT_EQ fails. The operator counts come out in ascending code order
// because std::map is ordered.
void PrintTo(const Census& c, std::ostream* out) {
  *out << c.sites << " sites, " << c.operands << " operands, " << c.integers << " integer and " << c.reals
       << " real literals, operators";
  for (const auto& [code, count] : c.operators) *out << " " << code << ": " << count;
}

template <class Model>
struct Expected;

template <>
struct Expected<QX_DISTRIBUTION2D> {
  static inline const Census kCensus = {207, 1188, {{1, 4}, {19, 386}, {20, 392}, {21, 931}, {22, 18}, {40, 34}},
                                        428, 318};
};

template <>
struct Expected<QX_DISTRIBUTION3D> {
  static inline const Census kCensus = {379, 2163, {{1, 12}, {19, 704}, {20, 713}, {21, 1714}, {22, 42}, {40, 51}},
                                        772, 617};
};

template <class Model>
class WholeTable : public ::testing::Test {};

TYPED_TEST_SUITE(WholeTable, kinds::TwoAndThreeAxes);

TYPED_TEST(WholeTable, CensusOfTheTreesOfAllSites) {
  std::set<std::string> sites;
  Census census{};
  // Every site setup of the table builds its own distributed grid, so one site's equations can
  // show up again under other setups.
  for (const auto& setup : fixture::Table<TypeParam>::EverySite()) {
    fixture::Distributed<TypeParam> grid(setup);
    // The equations are walked only after both of these calls have run on the grid's problem.
    grid.problem.SetUpEquations();
    grid.problem.JacPattern();
    for (const tevexp::EquationView& equation : tevexp::Equations(*grid.dist)) {
      // Only the first equation seen under each name is counted. Repeats from later setups are
      // skipped, so the census covers one instance per site.
      if (!sites.insert(equation.name).second) continue;
      for (const QX_ExprToken& token : equation.tokens) {
        switch (token.kind) {
          case QX_ExprToken::Operator: ++census.operators[token.value]; break;
          case QX_ExprToken::IntegerLiteral: ++census.integers; break;
          case QX_ExprToken::RealLiteral: ++census.reals; break;
          case QX_ExprToken::Term: ++census.operands; break;
        }
      }
    }
  }
  // The site count is taken from the set of distinct names, not from the number of setups walked.
  census.sites = sites.size();
  EXPECT_EQ(census, Expected<TypeParam>::kCensus);
}

}  // namespace
