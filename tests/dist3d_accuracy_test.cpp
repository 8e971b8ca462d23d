// The stencils and quadrature weights of every method along x, y and z, and
// the interval, face and volume integrals: exact on a product P(x)·Q(y)·R(z)
// of polynomials of the three methods' degrees (the collocation weights to
// their five digits), on grids whose axes differ in length and in their
// number of sections.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "tests/dist3d_fixture.h"
#include "tests/equation_checks.h"
#include "tests/polynomial.h"

namespace {

using dist3d::AxisSetup;
using dist3d::Grid;

// The degree each method is exact for, and how closely its rows hold there,
// relative to the row's sum of absolute contributions: the finite
// differences to rounding, the collocation weights (five-digit decimals of
// five-digit node positions) to about 1e-5, but for OCFE3's first and last
// quadrature rows, whose weights add up to 0.21133 for an interval of
// 0.21132 elements.
struct Accuracy {
  int degree;
  double tolerance;
};

Accuracy AccuracyOf(const std::string& method) {
  if (method == "BFD1" || method == "FFD1") return {1, 1e-13};
  if (method == "BFD2" || method == "FFD2" || method == "CFD2") return {2, 1e-13};
  if (method == "CFD4" || method == "UBFD4") return {4, 1e-12};
  if (method == "OCFE2") return {2, 1e-5};
  if (method == "OCFE3") return {3, 1e-4};
  return {4, 1e-5};
}

struct MethodTriple {
  const char* x;
  const char* y;
  const char* z;
};
void PrintTo(const MethodTriple& c, std::ostream* out) { *out << c.x << ", " << c.y << ", " << c.z; }

class ThreeAxisProductExactness : public ::testing::TestWithParam<MethodTriple> {};

TEST_P(ThreeAxisProductExactness, ResidualsVanishOnProductsOfPolynomialsOfTheMethodsDegrees) {
  const MethodTriple& c = GetParam();
  const char* methods[] = {c.x, c.y, c.z};
  const Accuracy accuracy[] = {AccuracyOf(c.x), AccuracyOf(c.y), AccuracyOf(c.z)};
  // Two, three and two sections of whole elements, each axis lengthened
  // until its end node differs from those before it.
  Grid::Setup setup{.integrals = dist3d::kAllIntegrals};
  const int sections[] = {2, 3, 2};
  std::set<int> ends;
  for (int a : {dist3d::kX, dist3d::kY, dist3d::kZ}) {
    const int element = dist3d::IntervalsReachingEverySite(methods[a]);
    int intervals = element;
    while (ends.count(sections[a] * intervals)) intervals += element;
    ends.insert(sections[a] * intervals);
    setup.axes[a] = AxisSetup{.method = methods[a], .sections = sections[a], .intervals = intervals, .order = 2};
  }
  Grid grid(setup);
  ASSERT_EQ(ends, (std::set<int>{grid.EndNode(dist3d::kX), grid.EndNode(dist3d::kY), grid.EndNode(dist3d::kZ)}));
  grid.problem.SetUpEquations();
  grid.problem.JacPattern();

  const Polynomial polynomial[] = {{accuracy[0].degree}, {accuracy[1].degree}, {accuracy[2].degree}};
  for (int column : grid.problem.PatternColumns()) {
    const dist3d::Operand operand = dist3d::Identify(grid, column);
    if (operand.array == "h") continue;
    ASSERT_FALSE(operand.array.empty()) << "column " << column << " is no operand of the distribution";
    // Each axis contributes its polynomial, its derivative along a derivative's
    // axis, or its integral over the interval that ends at the node along an
    // integral's axes (none ends at node 0).
    const std::string& a = operand.array;
    double exact = 1.0;
    for (int axis : {dist3d::kX, dist3d::kY, dist3d::kZ}) {
      const Polynomial& p = polynomial[axis];
      const char letter = "XYZ"[axis];
      const int node = operand.node[axis];
      const double x = grid.At(axis, node);
      if (a == std::string("DD") + letter) exact *= p.Derivative(x);
      else if (a == std::string("D2D") + letter + "2") exact *= p.SecondDerivative(x);
      else if (a[0] == 'I' && a.find(std::string("D") + letter) != std::string::npos)
        exact *= node == 0 ? 0.0 : p.Integral(grid.At(axis, node - 1), x);
      else exact *= p(x);
    }
    tevexp::VariableById(column)->SetCurrentValue(exact);
  }

  checks::ExpectResidualsVanish(grid.problem, *grid.dist, [&](const tevexp::EquationView& equation) {
    return accuracy[dist3d::AxisOf(dist3d::SiteOf(equation.name))].tolerance;
  });
}

// Every method along x, y and z, each with other methods on the other axes.
std::vector<MethodTriple> Triples() {
  std::vector<MethodTriple> triples;
  const std::size_t count = std::size(dist3d::kMethods);
  for (std::size_t m = 0; m < count; ++m)
    triples.push_back({dist3d::kMethods[m], dist3d::kMethods[(m + 3) % count], dist3d::kMethods[(m + 7) % count]});
  return triples;
}

INSTANTIATE_TEST_SUITE_P(Distribution3D, ThreeAxisProductExactness, ::testing::ValuesIn(Triples()),
                         [](const ::testing::TestParamInfo<MethodTriple>& info) {
                           return std::string(info.param.x) + "_" + info.param.y + "_" + info.param.z;
                         });

}  // namespace
