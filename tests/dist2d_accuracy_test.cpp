// The stencils and quadrature weights of every method along x and along y:
// exact on a product P(x)·Q(y) of polynomials of the two methods' degrees (the
// collocation weights to their five digits), on grids whose axes differ in
// length and in their number of sections.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "tests/dist2d_fixture.h"
#include "tests/equation_checks.h"
#include "tests/polynomial.h"

namespace {

using dist2d::AxisSetup;
using dist2d::Grid;

// The degree each method is exact for, and how closely its rows hold there,
// relative to the row's sum of absolute contributions: the finite
// differences to rounding, the collocation weights (five-digit decimals of
// five-digit node positions) to a few parts in 10^5.
struct Accuracy {
  int degree;
  double tolerance;
};

Accuracy AccuracyOf(const std::string& method) {
  if (method == "BFD1" || method == "FFD1") return {1, 1e-13};
  if (method == "BFD2" || method == "FFD2" || method == "CFD2") return {2, 1e-13};
  if (method == "CFD4" || method == "UBFD4") return {4, 1e-12};
  if (method == "OCFE2") return {2, 5e-5};
  if (method == "OCFE3") return {3, 5e-5};
  return {4, 5e-5};
}

struct MethodPair {
  const char* x;
  const char* y;
};
void PrintTo(const MethodPair& pair, std::ostream* out) { *out << "x " << pair.x << ", y " << pair.y; }

class ProductExactness : public ::testing::TestWithParam<MethodPair> {};

TEST_P(ProductExactness, ResidualsVanishOnProductsOfPolynomialsOfTheMethodsDegrees) {
  const MethodPair& c = GetParam();
  const Accuracy accuracy[] = {AccuracyOf(c.x), AccuracyOf(c.y)};
  Grid grid({.axes = {AxisSetup{.method = c.x, .sections = 2, .intervals = 4, .order = 2},
                      AxisSetup{.method = c.y, .sections = 3, .intervals = 2, .order = 2}},
             .integrals = dist2d::kAllIntegrals});
  grid.problem.SetUpEquations();
  grid.problem.JacPattern();
  ASSERT_NE(grid.EndNode(dist2d::kX), grid.EndNode(dist2d::kY));

  const Polynomial p{accuracy[0].degree}, q{accuracy[1].degree};
  const auto x = [&](int i) { return grid.At(dist2d::kX, i); };
  const auto y = [&](int j) { return grid.At(dist2d::kY, j); };
  // Integrals over the interval that ends at a node; none ends at node 0.
  const auto px = [&](int i) { return i == 0 ? 0.0 : p.Integral(x(i - 1), x(i)); };
  const auto qy = [&](int j) { return j == 0 ? 0.0 : q.Integral(y(j - 1), y(j)); };
  for (int column : grid.problem.PatternColumns()) {
    const dist2d::Operand operand = dist2d::Identify(grid, column);
    const int i = operand.node[0], j = operand.node[1];
    double exact;
    if (operand.array == "h") continue;
    if (operand.array == "VALUE") exact = p(x(i)) * q(y(j));
    else if (operand.array == "DDX") exact = p.Derivative(x(i)) * q(y(j));
    else if (operand.array == "DDY") exact = p(x(i)) * q.Derivative(y(j));
    else if (operand.array == "D2DX2") exact = p.SecondDerivative(x(i)) * q(y(j));
    else if (operand.array == "D2DY2") exact = p(x(i)) * q.SecondDerivative(y(j));
    else if (operand.array == "IDX") exact = px(i) * q(y(j));
    else if (operand.array == "IDY") exact = p(x(i)) * qy(j);
    else if (operand.array == "IDXDY") exact = px(i) * qy(j);
    else FAIL() << "column " << column << " is no operand of the distribution";
    tevexp::VariableById(column)->SetCurrentValue(exact);
  }

  checks::ExpectResidualsVanish(grid.problem, *grid.dist, [&](const tevexp::EquationView& equation) {
    return accuracy[dist2d::AxisOf(dist2d::SiteOf(equation.name))].tolerance;
  });
}

// Every method along x and along y, each with another method on the other axis.
std::vector<MethodPair> Pairs() {
  std::vector<MethodPair> pairs;
  const std::size_t count = std::size(dist2d::kMethods);
  for (std::size_t m = 0; m < count; ++m) pairs.push_back({dist2d::kMethods[m], dist2d::kMethods[(m + 3) % count]});
  return pairs;
}

INSTANTIATE_TEST_SUITE_P(Distribution2D, ProductExactness, ::testing::ValuesIn(Pairs()),
                         [](const ::testing::TestParamInfo<MethodPair>& info) {
                           return std::string(info.param.x) + "_" + info.param.y;
                         });

}  // namespace
