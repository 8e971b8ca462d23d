// The stencils and quadrature weights of every method: exact on polynomials
// of the method's degree (the collocation weights to their five digits), and
// finite-difference derivatives converging at the method's order.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/dist1d_fixture.h"
#include "tests/equation_checks.h"
#include "tests/polynomial.h"

namespace {

struct Exactness {
  const char* method;
  int degree;
  // Relative to the equation's sum of absolute contributions. The collocation
  // weights are five-digit decimals belonging to five-digit node positions;
  // against polynomials their second-derivative rows hold to a few parts in
  // ten thousand, the other rows closer.
  double tolerance;
};

class StencilExactness : public ::testing::TestWithParam<Exactness> {};

TEST_P(StencilExactness, ResidualsVanishOnPolynomialsOfTheMethodsDegree) {
  const Exactness& c = GetParam();
  Line line({.method = c.method, .sections = 2, .order = 2, .integrals = true});
  line.problem.SetUpEquations();
  line.problem.JacPattern();
  const Polynomial p{c.degree};
  QX_DISTRIBUTION1D& d = *line.dist;
  for (int n = 0; n <= line.EndNode(); ++n) {
    const double x = line.X(n);
    (*d.VALUE)(n).SetCurrentValue(p(x));
    d.DDX(n).SetCurrentValue(p.Derivative(x));
    d.D2DX2(n).SetCurrentValue(p.SecondDerivative(x));
    d.IDX(n).SetCurrentValue(n == 0 ? 0.0 : p.Integral(line.X(n - 1), x));
  }
  checks::ExpectResidualsVanish(line.problem, d, [&](const tevexp::EquationView&) { return c.tolerance; });
}

INSTANTIATE_TEST_SUITE_P(Distribution1D, StencilExactness,
                         ::testing::Values(Exactness{"BFD1", 1, 1e-13}, Exactness{"FFD1", 1, 1e-13},
                                           Exactness{"BFD2", 2, 1e-13}, Exactness{"FFD2", 2, 1e-13},
                                           Exactness{"CFD2", 2, 1e-13}, Exactness{"CFD4", 4, 1e-12},
                                           Exactness{"UBFD4", 4, 1e-12}, Exactness{"OCFE2", 2, 2e-3},
                                           Exactness{"OCFE3", 3, 2e-3}, Exactness{"OCFE4", 4, 2e-3}));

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
