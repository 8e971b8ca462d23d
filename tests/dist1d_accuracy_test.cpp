// Finite-difference derivatives of the 1-D distribution converging at the
// method's order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/dist1d_fixture.h"

namespace {

// The largest error of the first derivatives of sin on a domain of `sections`
// sections of eight intervals, each derivative solved from its own equation.
double DerivativeError(const char* method, int sections) {
  Line line({.method = method, .sections = sections, .orderUsed = 1});
  line.problem.SetUpEquations();
  line.problem.JacPattern();
  QX_DISTRIBUTION1D& d = *line.dist;
  for (int n = 0; n <= line.EndNode(); ++n) {
    (*d.VALUE)(n).SetCurrentValue(std::sin(line.X(n)));
    d.DDX(n).SetCurrentValue(0.0);
  }
  line.problem.Residuals(0);
  line.problem.Jacobian(0);
  double worst = 0.0;
  for (const auto& equation : tevexp::Equations(d)) {
    // The derivative is each tree's first term; the residual is linear in it.
    const int first = [&] {
      const auto& rows = line.problem.PatternRows();
      return static_cast<int>(std::find(rows.begin(), rows.end(), equation.index) - rows.begin());
    }();
    const double derivative = -line.problem.ResidualValues()[equation.index] / line.problem.JacobianValues()[first];
    const auto* variable = tevexp::VariableById(line.problem.PatternColumns()[first]);
    const int node = std::stoi(std::string(variable->Name()).substr(1));
    worst = std::max(worst, std::fabs(derivative - std::cos(line.X(node))));
  }
  return worst;
}

struct Order {
  const char* method;
  double order;
};

class DerivativeConvergence : public ::testing::TestWithParam<Order> {};

TEST_P(DerivativeConvergence, ErrorFallsAtTheMethodsOrder) {
  const double coarse = DerivativeError(GetParam().method, 2);
  const double fine = DerivativeError(GetParam().method, 4);
  EXPECT_NEAR(std::log2(coarse / fine), GetParam().order, 0.25) << coarse << " " << fine;
}

INSTANTIATE_TEST_SUITE_P(Distribution1D, DerivativeConvergence,
                         ::testing::Values(Order{"BFD1", 1}, Order{"FFD1", 1}, Order{"BFD2", 2}, Order{"FFD2", 2},
                                           Order{"CFD2", 2}, Order{"CFD4", 4}, Order{"UBFD4", 4}));

}  // namespace
