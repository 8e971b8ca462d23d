// Checks that the four equation operations of a distribution agree with one
// another and with an independent reading of the expression lists. The model
// is the only model of its problem; SetUpEquations and JacPattern have run.
// Each check reports its first disagreement only: one slip usually repeats
// over a whole grid.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "tests/expression_oracle.h"

namespace checks {

inline bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// Full passes of Residuals and Jacobian write every slot once, with the values
// and the reverse sweep of the expression lists, bit for bit.
inline void ExpectPassesEqualTheExpressionLists(tevexp::Problem& problem, const QX_ModelType& model) {
  const double unwritten = std::numeric_limits<double>::quiet_NaN();
  std::fill(problem.ResidualValues().begin(), problem.ResidualValues().end(), unwritten);
  std::fill(problem.JacobianValues().begin(), problem.JacobianValues().end(), unwritten);
  ASSERT_EQ(problem.Residuals(0), problem.EquationCount());
  ASSERT_EQ(problem.Jacobian(0), problem.PatternEntryCount());

  const std::vector<double>& residuals = problem.ResidualValues();
  const std::vector<double>& jacobian = problem.JacobianValues();
  std::size_t entry = 0;
  for (const tevexp::EquationView& equation : tevexp::Equations(model)) {
    oracle::Expression expression(equation.tokens);
    if (!SameBits(residuals[equation.index], expression.Value())) {
      ADD_FAILURE() << equation.name << " at row " << equation.index << ": residual " << residuals[equation.index]
                    << ", expression " << expression.Value();
      return;
    }
    for (double derivative : expression.Derivatives()) {
      ASSERT_LT(entry, jacobian.size());
      if (!SameBits(jacobian[entry], derivative)) {
        ADD_FAILURE() << equation.name << " entry " << entry << ": Jacobian " << jacobian[entry] << ", sweep "
                      << derivative;
        return;
      }
      ++entry;
    }
  }
  EXPECT_EQ(entry, jacobian.size());
}

// SetUpEquations registered, instance by instance, the groups and the operands
// that JacPattern hands over as terms; the pattern's rows are the equations.
inline void ExpectSetUpOperandsArePatternTerms(tevexp::Problem& problem, QX_ModelType& model,
                                               int localNonZeroCount) {
  const QX_EquationRegistry& registry = model.Registry();
  EXPECT_EQ(registry.setupNz, problem.PatternColumns());
  EXPECT_EQ(registry.setupGroups, registry.eqnGroup);
  EXPECT_EQ(localNonZeroCount, problem.NonZeroCount());
  EXPECT_EQ(localNonZeroCount, problem.PatternEntryCount());
  std::vector<int> terms, rows;
  for (const tevexp::EquationView& equation : tevexp::Equations(model)) {
    const std::vector<int> ids = oracle::Expression(equation.tokens).TermIds();
    terms.insert(terms.end(), ids.begin(), ids.end());
    rows.insert(rows.end(), ids.size(), equation.index);
  }
  EXPECT_EQ(terms, problem.PatternColumns());
  EXPECT_EQ(rows, problem.PatternRows());
}

// The pattern entries of the first instance of every site; of the sites of
// one host group when group is not 0.
inline std::vector<std::size_t> FirstInstanceEntries(const tevexp::Problem& problem, const QX_ModelType& model,
                                                     int group = 0) {
  std::set<std::string> sites;
  std::set<int> firstRows;
  for (const tevexp::EquationView& equation : tevexp::Equations(model)) {
    if (group != 0 && equation.group != group) continue;
    if (sites.insert(equation.name).second) firstRows.insert(equation.index);
  }
  std::vector<std::size_t> entries;
  for (std::size_t e = 0; e < problem.PatternRows().size(); ++e) {
    if (firstRows.count(problem.PatternRows()[e])) entries.push_back(e);
  }
  return entries;
}

// Each of the given Jacobian entries is the central difference of its
// residual, from a Residuals pass over the residual's group for every step.
inline void ExpectJacobianMatchesCentralDifferences(tevexp::Problem& problem, const QX_ModelType& model,
                                                    const std::vector<std::size_t>& entries) {
  ASSERT_EQ(problem.Jacobian(0), problem.PatternEntryCount());
  const std::vector<double> jacobian = problem.JacobianValues();
  const std::vector<int>& rows = problem.PatternRows();
  const std::vector<int>& columns = problem.PatternColumns();
  const std::vector<tevexp::EquationView> views = tevexp::Equations(model);
  for (std::size_t entry : entries) {
    const int group = views[rows[entry]].group;
    QX_VarParam* operand = tevexp::VariableById(columns[entry]);
    const double x = operand->Real();
    const double step = 1e-6 * std::max(1.0, std::fabs(x));
    operand->SetCurrentValue(x + step);
    problem.Residuals(group);
    const double up = problem.ResidualValues()[rows[entry]];
    operand->SetCurrentValue(x - step);
    problem.Residuals(group);
    const double down = problem.ResidualValues()[rows[entry]];
    operand->SetCurrentValue(x);
    const double estimate = (up - down) / (2 * step);
    if (std::fabs(jacobian[entry] - estimate) > 1e-5 * std::max(1.0, std::fabs(estimate))) {
      ADD_FAILURE() << views[rows[entry]].name << " entry " << entry << " (row " << rows[entry] << "): Jacobian "
                    << jacobian[entry] << ", central difference " << estimate;
      return;
    }
  }
}

// A pass for one group writes that group's slots as the full pass does and
// leaves every other slot alone; both passes return the end position.
inline void ExpectEachGroupEqualsItsSlice(tevexp::Problem& problem, QX_ModelType& model, int groupBase, int groups) {
  const int equations = problem.EquationCount();
  const int entries = problem.PatternEntryCount();
  ASSERT_EQ(problem.Residuals(0), equations);
  ASSERT_EQ(problem.Jacobian(0), entries);
  const std::vector<double> residuals = problem.ResidualValues();
  const std::vector<double> jacobian = problem.JacobianValues();
  const std::vector<tevexp::EquationView> views = tevexp::Equations(model);
  const double untouched = -7.0;

  for (int group = 1; group <= groups; ++group) {
    const int hostGroup = groupBase + group;
    if (!model.ContainsGroup(hostGroup)) continue;
    SCOPED_TRACE("group " + std::to_string(group));
    std::fill(problem.ResidualValues().begin(), problem.ResidualValues().end(), untouched);
    std::fill(problem.JacobianValues().begin(), problem.JacobianValues().end(), untouched);
    EXPECT_EQ(problem.Residuals(hostGroup), equations);
    EXPECT_EQ(problem.Jacobian(hostGroup), entries);
    for (const tevexp::EquationView& equation : views) {
      const double expected = equation.group == hostGroup ? residuals[equation.index] : untouched;
      if (!SameBits(problem.ResidualValues()[equation.index], expected)) {
        ADD_FAILURE() << equation.name << " at row " << equation.index;
        break;
      }
    }
    const std::vector<int>& rows = problem.PatternRows();
    for (std::size_t e = 0; e < jacobian.size(); ++e) {
      const double expected = views[rows[e]].group == hostGroup ? jacobian[e] : untouched;
      if (!SameBits(problem.JacobianValues()[e], expected)) {
        ADD_FAILURE() << "entry " << e << " (row " << rows[e] << ")";
        break;
      }
    }
  }
}

// Every residual is small against the sum of the absolute contributions of its
// terms, |dr/dt · t| over its terms t, with the tolerance the equation's
// stencil can hold. Runs Residuals and Jacobian.
template <class Tolerance>
void ExpectResidualsVanish(tevexp::Problem& problem, const QX_ModelType& model, Tolerance&& tolerance) {
  ASSERT_EQ(problem.Residuals(0), problem.EquationCount());
  ASSERT_EQ(problem.Jacobian(0), problem.PatternEntryCount());
  std::vector<double> scale(static_cast<std::size_t>(problem.EquationCount()), 0.0);
  for (std::size_t e = 0; e < problem.JacobianValues().size(); ++e) {
    const double term = tevexp::VariableById(problem.PatternColumns()[e])->Real();
    scale[problem.PatternRows()[e]] += std::fabs(problem.JacobianValues()[e] * term);
  }
  for (const tevexp::EquationView& equation : tevexp::Equations(model)) {
    const double residual = problem.ResidualValues()[equation.index];
    if (!(std::fabs(residual) <= tolerance(equation) * scale[equation.index])) {
      ADD_FAILURE() << equation.name << " at row " << equation.index << ": residual " << residual << " against "
                    << scale[equation.index];
      return;
    }
  }
}

}  // namespace checks
