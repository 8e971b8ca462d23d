// The stencils and quadrature weights of every method along each axis of the
// 1-D, 2-D and 3-D distributions, with the interval, face and volume
// integrals: exact on a product P(x)·Q(y)·R(z) of polynomials of the
// methods' degrees (the collocation weights to their five digits), on grids
// whose axes differ in length and in their number of sections.
#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/distribution_kinds.h"
#include "tests/distribution_operands.h"
#include "tests/equation_checks.h"
#include "tests/polynomial.h"

namespace {

using fixture::AxisSetup;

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
  if (method == "OCFE3") return {3, 5e-5};
  return {4, 1e-5};
}

// The grid of a case, with second derivatives along every axis and every
// integral: on one axis two sections of the domain's eight intervals; on two
// axes two sections of four intervals and three of two; on three axes two,
// three and two sections of whole elements, each axis lengthened until its
// end node differs from those before it.
template <class Model>
typename fixture::Distributed<Model>::Setup ProductGrid(const kinds::MethodPerAxis& methods) {
  typename fixture::Distributed<Model>::Setup setup{.integrals = fixture::Members<Model>::kAllIntegrals};
  constexpr int kSections[] = {2, 3, 2};
  std::set<int> ends;
  for (std::size_t a = 0; a < methods.size(); ++a) {
    int intervals = 0;
    if (methods.size() == 2) {
      intervals = a == 0 ? 4 : 2;
    } else if (methods.size() == 3) {
      const int element = dist3d::IntervalsReachingEverySite(methods[a]);
      for (intervals = element; ends.count(kSections[a] * intervals);) intervals += element;
      ends.insert(kSections[a] * intervals);
    }
    setup.axes[a] = AxisSetup{.method = methods[a], .sections = kSections[a], .intervals = intervals, .order = 2};
  }
  return setup;
}

template <class Model>
void ExpectResidualsVanishOnAProduct(const kinds::MethodPerAxis& methods) {
  fixture::Distributed<Model> grid(ProductGrid<Model>(methods));
  constexpr std::size_t kAxes = fixture::Distributed<Model>::kAxes;
  std::set<int> ends;
  for (std::size_t axis = 0; axis < kAxes; ++axis) ends.insert(grid.EndNode(axis));
  ASSERT_EQ(ends.size(), kAxes) << "axes of equal lengths";
  grid.problem.SetUpEquations();
  grid.problem.JacPattern();

  std::vector<Accuracy> accuracy;
  std::vector<Polynomial> polynomial;
  for (const char* method : methods) {
    accuracy.push_back(AccuracyOf(method));
    polynomial.push_back({accuracy.back().degree});
  }
  for (int column : grid.problem.PatternColumns()) {
    const auto operand = fixture::Identify(grid, column);
    if (operand.array == "h") continue;
    ASSERT_FALSE(operand.array.empty()) << "column " << column << " is no operand of the distribution";
    // Each axis contributes its polynomial, its derivative along a
    // derivative's axis, or its integral over the interval that ends at the
    // node along an integral's axes (none ends at node 0).
    const std::string& a = operand.array;
    double exact = 1.0;
    for (std::size_t axis = 0; axis < kAxes; ++axis) {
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
    const int axis = fixture::AxisOf<Model>(fixture::SiteOf(equation.name));
    return accuracy[static_cast<std::size_t>(axis)].tolerance;
  });
}

class ProductExactness : public ::testing::TestWithParam<kinds::MethodPerAxis> {};

TEST_P(ProductExactness, ResidualsVanishOnProductsOfPolynomialsOfTheMethodsDegrees) {
  kinds::OnDistribution<QX_DISTRIBUTION1D, QX_DISTRIBUTION2D, QX_DISTRIBUTION3D>(
      GetParam().size(),
      [&]<class Model>(std::type_identity<Model>) { ExpectResidualsVanishOnAProduct<Model>(GetParam()); });
}

// Every method along each axis, each with other methods on the other axes.
std::vector<kinds::MethodPerAxis> EveryMethodOn(std::size_t axes) {
  constexpr std::size_t kShift[] = {0, 3, 7};
  const std::size_t count = std::size(fixture::kMethods);
  std::vector<kinds::MethodPerAxis> cases;
  for (std::size_t m = 0; m < count; ++m) {
    kinds::MethodPerAxis methods;
    for (std::size_t a = 0; a < axes; ++a) methods.push_back(fixture::kMethods[(m + kShift[a]) % count]);
    cases.push_back(methods);
  }
  return cases;
}

std::string CaseName(const ::testing::TestParamInfo<kinds::MethodPerAxis>& info) { return kinds::CaseName(info.param); }

INSTANTIATE_TEST_SUITE_P(Distribution1D, ProductExactness, ::testing::ValuesIn(EveryMethodOn(1)), CaseName);
INSTANTIATE_TEST_SUITE_P(Distribution2D, ProductExactness, ::testing::ValuesIn(EveryMethodOn(2)), CaseName);
INSTANTIATE_TEST_SUITE_P(Distribution3D, ProductExactness, ::testing::ValuesIn(EveryMethodOn(3)), CaseName);

}  // namespace
