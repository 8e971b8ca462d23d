// The stencils of every method along x, y and z and the interval, face and
// volume integrals: exact on polynomials of the method's degree (the
// collocation weights to their five digits) on grids of three different end
// nodes and several sections; and the junction equations closing each node
// between sections or elements once.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/dist3d_fixture.h"
#include "tests/polynomial.h"

namespace {

struct Exactness {
  const char* method;
  int degree;
  // Relative to the equation's sum of absolute contributions. The collocation
  // weights are five-digit decimals: they hold to about 1e-5, but for OCFE3's
  // first and last quadrature rows, whose weights add up to 0.21133 for an
  // interval of 0.21132 elements.
  double tolerance;
};

class StencilsAlongEveryAxis : public ::testing::TestWithParam<Exactness> {};

// The same polynomial of the method's degree along each axis, multiplied:
// every stencil sees a polynomial of that degree along its own axis, and each
// integral is the product of the one-axis integrals it spans with the
// polynomial along the axes it does not.
class TensorPolynomial {
 public:
  TensorPolynomial(Box& box, int degree) : m_box(box), m_p{degree} {}

  double ValueOf(const Operand& operand) {
    const std::string& a = operand.array;
    double value = 1.0;
    for (int axis = 0; axis < 3; ++axis) {
      const char letter = "XYZ"[axis];
      const int node = operand.index[axis];
      const double x = m_box.Coordinate(axis, node);
      const bool derivative = a.size() == 3 && a[0] == 'D' && a[2] == letter;        // DDX
      const bool second = a.size() == 5 && a[0] == 'D' && a[3] == letter;           // D2DX2
      const bool integral = a[0] == 'I' && a.find(std::string("D") + letter) != std::string::npos;
      if (derivative) value *= m_p.Derivative(x);
      else if (second) value *= m_p.SecondDerivative(x);
      else if (integral) value *= node == 0 ? 0.0 : m_p.Integral(m_box.Coordinate(axis, node - 1), x);
      else value *= m_p(x);
    }
    return value;
  }

 private:
  Box& m_box;
  Polynomial m_p;
};

TEST_P(StencilsAlongEveryAxis, ResidualsVanishOnPolynomialsOfTheMethodsDegree) {
  const Exactness& c = GetParam();
  const int intervals = IntervalsReachingEverySite(c.method);
  // End nodes 2, 3 and 4 times the section's intervals.
  Box box({.x = {.method = c.method, .sections = 2, .domainOrder = 2, .intervals = intervals},
           .y = {.method = c.method, .sections = 3, .domainOrder = 2, .intervals = intervals},
           .z = {.method = c.method, .sections = 2, .domainOrder = 2, .intervals = 2 * intervals},
           .integrals = kAllIntegrals});
  ASSERT_LT(box.EndNode(0), box.EndNode(1));
  ASSERT_LT(box.EndNode(1), box.EndNode(2));
  const int equations = box.problem.SetUpEquations();
  box.problem.JacPattern();
  TensorPolynomial polynomial(box, c.degree);
  for (int column : box.problem.PatternColumns()) {
    const Operand operand = box.Describe(column);
    if (operand.array != "h") tevexp::VariableById(column)->SetCurrentValue(polynomial.ValueOf(operand));
  }
  box.problem.Residuals(0);
  box.problem.Jacobian(0);
  std::vector<double> scale(static_cast<std::size_t>(equations), 0.0);
  for (std::size_t e = 0; e < box.problem.JacobianValues().size(); ++e) {
    const double term = tevexp::VariableById(box.problem.PatternColumns()[e])->Real();
    scale[box.problem.PatternRows()[e]] += std::fabs(box.problem.JacobianValues()[e] * term);
  }
  std::set<std::string> sites;
  for (const auto& equation : tevexp::Equations(*box.dist)) {
    sites.insert(equation.name);
    EXPECT_LE(std::fabs(box.problem.ResidualValues()[equation.index]), c.tolerance * scale[equation.index])
        << c.method << " " << equation.name;
  }
  // The method's three groups and the zero faces, every site met.
  const std::map<std::string, std::size_t> sitesOfMethod = {
      {"BFD1", 19}, {"BFD2", 29}, {"FFD1", 22}, {"FFD2", 32}, {"CFD2", 29},
      {"CFD4", 55}, {"UBFD4", 55}, {"OCFE2", 29}, {"OCFE3", 42}, {"OCFE4", 55}};
  EXPECT_EQ(sites.size(), 12 + sitesOfMethod.at(c.method));
}

INSTANTIATE_TEST_SUITE_P(Distribution3D, StencilsAlongEveryAxis,
                         ::testing::Values(Exactness{"BFD1", 1, 1e-13}, Exactness{"FFD1", 1, 1e-13},
                                           Exactness{"BFD2", 2, 1e-13}, Exactness{"FFD2", 2, 1e-13},
                                           Exactness{"CFD2", 2, 1e-13}, Exactness{"CFD4", 4, 1e-12},
                                           Exactness{"UBFD4", 4, 1e-12}, Exactness{"OCFE2", 2, 1e-5},
                                           Exactness{"OCFE3", 3, 1e-4}, Exactness{"OCFE4", 4, 1e-5}),
                         [](const auto& info) { return std::string(info.param.method); });

// ---- Junctions ------------------------------------------------------------------

// The sites of the junction equations, three per method.
const std::set<int> kJunctionSites = {16,  21,  27,  36,  43,  52,  65,  71,  78,  88,  96,  106, 119, 126, 135,
                                      152, 165, 182, 207, 220, 237, 258, 265, 274, 289, 299, 312, 333, 346, 363};

struct Mix {
  AxisSetup x, y, z;
};

class JunctionClosure : public ::testing::TestWithParam<Mix> {};

// With second derivatives along every axis, each node strictly inside the box
// whose indices are not all in the axes' INTERIOR sets (a node on a section
// or element boundary) carries exactly one junction equation, along the
// first axis on which it lies on a boundary; no other node carries one.
TEST_P(JunctionClosure, EveryNodeOutsideTheInteriorsIsClosedByOneJunction) {
  const Mix& mix = GetParam();
  Box box({.x = mix.x, .y = mix.y, .z = mix.z});
  box.problem.SetUpEquations();
  box.problem.JacPattern();
  std::map<std::array<int, 3>, int> junctions;
  for (const auto& equation : tevexp::Equations(*box.dist)) {
    if (kJunctionSites.count(std::stoi(equation.name.substr(6))))
      ++junctions[box.Describe(FirstTermId(equation.tokens)).index];
  }
  std::set<int> interiors[3];
  for (int axis = 0; axis < 3; ++axis) {
    const std::vector<int> members = box.Interior(axis);
    interiors[axis].insert(members.begin(), members.end());
  }
  int closed = 0;
  for (int i = 0; i <= box.EndNode(0); ++i) {
    for (int j = 0; j <= box.EndNode(1); ++j) {
      for (int k = 0; k <= box.EndNode(2); ++k) {
        const std::array<int, 3> node = {i, j, k};
        bool inside = true, inInteriors = true;
        for (int axis = 0; axis < 3; ++axis) {
          inside = inside && node[axis] > 0 && node[axis] < box.EndNode(axis);
          inInteriors = inInteriors && interiors[axis].count(node[axis]);
        }
        const int expected = inside && !inInteriors ? 1 : 0;
        closed += expected;
        EXPECT_EQ(junctions.count(node) ? junctions.at(node) : 0, expected) << i << " " << j << " " << k;
      }
    }
  }
  EXPECT_GT(closed, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Distribution3D, JunctionClosure,
    ::testing::Values(Mix{{.method = "BFD2", .sections = 2, .domainOrder = 2, .intervals = 2},
                          {.method = "OCFE3", .sections = 2, .domainOrder = 2, .intervals = 3},
                          {.method = "CFD4", .sections = 2, .domainOrder = 2, .intervals = 4}},
                      Mix{{.method = "OCFE2", .sections = 2, .domainOrder = 2, .intervals = 4},
                          {.method = "FFD1", .sections = 3, .domainOrder = 2, .intervals = 2},
                          {.method = "UBFD4", .sections = 2, .domainOrder = 2, .intervals = 4}},
                      Mix{{.method = "FFD2", .sections = 3, .domainOrder = 2, .intervals = 2},
                          {.method = "CFD2", .sections = 2, .domainOrder = 2, .intervals = 2},
                          {.method = "OCFE4", .sections = 2, .domainOrder = 2, .intervals = 8}},
                      Mix{{.method = "BFD1", .sections = 2, .domainOrder = 2, .intervals = 3},
                          {.method = "BFD1", .sections = 2, .domainOrder = 2, .intervals = 2},
                          {.method = "OCFE4", .sections = 1, .domainOrder = 2, .intervals = 8}}));

}  // namespace
