/*
 * Runs one solve of the example problem on one grid and measures its error. Solve picks the path
 * from the number of method codes: one goes to SolveLine, two or three to SolveBox. Each path lays
 * out one domain per axis, binds the domains to a distribution and prepares it, then binds the
 * distribution to the host's model with its source and boundary values and prepares that. It then
 * registers both objects in a Problem and runs Newton's method through RunNewton. Every
 * factory-made object sits in a Held, so it is released on every return.
 */
#include "examples/poisson_solve.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <memory>

#include "qxbase/distributions/dist1d/distribution1d.h"
#include "examples/poisson_box_model.h"
#include "examples/poisson_model.h"
#include "examples/sparse_newton.h"
#include "qxbase/runtime/host_driver.h"

// On a line u = exp(x) sin(2x), whose two factors both vary along the line;
// with more axes each factor varies along its own.
double Exact(int axes, double x, double y, double z) {
  if (axes == 1) return std::exp(x) * std::sin(2.0 * x);
  return std::exp(x) * std::sin(2.0 * y) * std::cos(z);
}

double Source(int axes, double x, double y, double z) {
  // From u = e^x sin 2x: u' = e^x(sin 2x + 2 cos 2x), u'' = e^x(4 cos 2x - 3 sin 2x).
  if (axes == 1) return std::exp(x) * (4.0 * std::cos(2.0 * x) - 3.0 * std::sin(2.0 * x));
  // u_xx = u, u_yy = -4u, u_zz = -u.
  return (axes == 2 ? -3.0 : -4.0) * Exact(axes, x, y, z);
}

namespace {

// Releases a host object as the host does.
struct Release {
  // Held objects are handed back through Release, not delete.
  void operator()(QX_PtrVectorObject* object) const { object->Release(); }
};
template <class T>
using Held = std::unique_ptr<T, Release>;

// A domain with its method, sections and spacing fixed from outside, laid out
// by its assignments (twice, as a host runs them until they settle).
Held<QX_DOMAIN> LaidOutDomain(const char* method, int sections, int intervalsPerSection) {
  Held<QX_DOMAIN> domain(DOMAINFactory());
  if (!domain) return domain;
  tevexp::Fix(domain->DISCRETIZATIONMETHOD, method);
  tevexp::Fix(domain->NUMSECTIONS, sections);
  // Second order, because both models use the distribution's second derivatives.
  tevexp::Fix(domain->HIGHESTORDERDERIVATIVE, 2);
  // Target spacing on the unit length: 2 sections of 16 intervals ask for 1/32, which the layout
  // may round to whole elements.
  tevexp::Fix(*domain->SPACINGPREFERENCE, 1.0 / (double(sections) * intervalsPerSection));
  // A failed layout returns an empty pointer, just as a failed factory does.
  if (tevexp::Prepare(*domain) < 0) domain.reset();
  return domain;
}

// Registers the problem's equations and solves it; the error is the caller's.
void RunNewton(tevexp::Problem& problem, Solution& solution) {
  // SetUpEquations must come before JacPattern, and SparseNewton is only built once both have
  // succeeded.
  if (problem.SetUpEquations() < 0 || problem.JacPattern() < 0) {
    solution.failure = "equation set-up failed";
    return;
  }
  SparseNewton newton(problem);
  solution.equations = newton.Equations();
  solution.unknowns = newton.Unknowns();
  const SparseNewton::Outcome outcome = newton.Solve();
  // Iterations are recorded even when Newton fails, so the printed row shows how far it got.
  solution.iterations = outcome.iterations;
  if (!outcome.converged) solution.failure = outcome.failure;
}

Solution SolveLine(const char* method, int sections, int intervalsPerSection) {
  Solution solution;
  Held<QX_DOMAIN> domain = LaidOutDomain(method, sections, intervalsPerSection);
  Held<QX_DISTRIBUTION1D> u(DISTRIBUTION1DFactory());
  Held<QX_POISSON1D> poisson(qx::CreateForHost<QX_POISSON1D>());
  if (!domain || !u || !poisson) {
    solution.failure = "out of memory";
    return solution;
  }
  // The distribution with every block of equations, and the host's own
  // equations on it.
  tevexp::Bind(u->XDOMAIN, domain.get());
  tevexp::Fix(u->INTEGRALS, "idx");
  tevexp::Prepare(*u);
  tevexp::Bind(poisson->U, u.get());
  // ENDNODE is the last node's index, so the line has end + 1 nodes.
  const int end = domain->ENDNODE.v();
  // The end values come from the exact solution at the laid-out end positions, which pins the
  // discrete problem to it at both ends.
  tevexp::Fix(poisson->LEFTVALUE, Exact(1, (*domain->VALUE)(0).v(), 0, 0));
  tevexp::Fix(poisson->RIGHTVALUE, Exact(1, (*domain->VALUE)(end).v(), 0, 0));
  poisson->source = [](double x) { return Source(1, x, 0, 0); };
  tevexp::Prepare(*poisson);

  tevexp::Problem problem({u.get(), poisson.get()});
  // The error starts at 0 and only grows through fmax below; with end = 32 the grid has 33 nodes
  // and spacing 1/32.
  solution.grid = {end + 1, 1.0 / end, 0.0, end};
  RunNewton(problem, solution);
  if (!solution.failure.empty()) return solution;
  for (int i = 0; i <= end; ++i) {
    const double x = (*domain->VALUE)(i).v();
    solution.grid.error = std::fmax(solution.grid.error, std::fabs((*u->VALUE)(i).fv() - Exact(1, x, 0, 0)));
  }
  return solution;
}

template <class Distribution>
struct BoxTraits;
template <>
struct BoxTraits<QX_DISTRIBUTION2D> {
  static QX_DISTRIBUTION2D* Make() { return DISTRIBUTION2DFactory(); }
  // Axis 0 is x and axis 1 is y, in the order the method codes are given.
  static QX_External<QX_DOMAIN>* Domain(QX_DISTRIBUTION2D& u, int axis) { return axis == 0 ? &u.XDOMAIN : &u.YDOMAIN; }
  // All three integral families: each closed by its own equations.
  static constexpr const char* kIntegrals = "idx\"idy\"idxdy\"";
};
template <>
struct BoxTraits<QX_DISTRIBUTION3D> {
  static QX_DISTRIBUTION3D* Make() { return DISTRIBUTION3DFactory(); }
  static QX_External<QX_DOMAIN>* Domain(QX_DISTRIBUTION3D& u, int axis) {
    return axis == 0 ? &u.XDOMAIN : axis == 1 ? &u.YDOMAIN : &u.ZDOMAIN;
  }
  // None: seven more unknowns per node would double the size of the solve.
  static constexpr const char* kIntegrals = "";
};

double ValueAt(QX_DISTRIBUTION2D& u, const std::array<int, 3>& n) { return (*u.VALUE)(n[0], n[1]).fv(); }
double ValueAt(QX_DISTRIBUTION3D& u, const std::array<int, 3>& n) { return (*u.VALUE)(n[0], n[1], n[2]).fv(); }

template <class Distribution>
Solution SolveBox(const std::vector<const char*>& methods, int sections, int intervalsPerSection) {
  using Traits = BoxTraits<Distribution>;
  constexpr int kAxes = QX_POISSONBOX<Distribution>::kAxes;
  Solution solution;
  std::vector<Held<QX_DOMAIN>> domains;
  for (int axis = 0; axis < kAxes; ++axis) domains.push_back(LaidOutDomain(methods[axis], sections, intervalsPerSection));
  Held<Distribution> u(Traits::Make());
  Held<QX_POISSONBOX<Distribution>> poisson(qx::CreateForHost<QX_POISSONBOX<Distribution>>());
  bool made = u && poisson;
  for (const auto& domain : domains) made = made && domain;
  if (!made) {
    solution.failure = "out of memory";
    return solution;
  }
  for (int axis = 0; axis < kAxes; ++axis) tevexp::Bind(*Traits::Domain(*u, axis), domains[axis].get());
  // An empty family string leaves the integrals unfixed.
  if (*Traits::kIntegrals) tevexp::Fix(u->INTEGRALS, QX_StrSetValue(Traits::kIntegrals));
  tevexp::Prepare(*u);
  tevexp::Bind(poisson->U, u.get());
  poisson->source = [](const std::array<double, 3>& p) { return Source(kAxes, p[0], p[1], p[2]); };
  poisson->boundary = [](const std::array<double, 3>& p) { return Exact(kAxes, p[0], p[1], p[2]); };
  tevexp::Prepare(*poisson);

  // Axes beyond kAxes keep end 0, so on a rectangle the k loop below runs once and z stays 0.
  int end[3] = {0, 0, 0};
  int nodes = 1;
  // The coarsest axis sets the reported spacing: ends of 16 and 24 give 17 x 25 = 425 nodes and
  // spacing 1/16.
  int fewest = INT32_MAX;
  for (int axis = 0; axis < kAxes; ++axis) {
    end[axis] = domains[axis]->ENDNODE.v();
    nodes *= end[axis] + 1;
    fewest = std::min(fewest, end[axis]);
  }
  solution.grid = {nodes, 1.0 / fewest, 0.0, fewest};
  tevexp::Problem problem({u.get(), poisson.get()});
  RunNewton(problem, solution);
  if (!solution.failure.empty()) return solution;
  for (int k = 0; k <= end[2]; ++k) {
    for (int j = 0; j <= end[1]; ++j) {
      for (int i = 0; i <= end[0]; ++i) {
        double at[3] = {0.0, 0.0, 0.0};
        const int node[3] = {i, j, k};
        for (int axis = 0; axis < kAxes; ++axis) at[axis] = (*domains[axis]->VALUE)(node[axis]).v();
        // The error is the maximum over every node, boundary nodes included.
        const double error = std::fabs(ValueAt(*u, {i, j, k}) - Exact(kAxes, at[0], at[1], at[2]));
        solution.grid.error = std::fmax(solution.grid.error, error);
      }
    }
  }
  return solution;
}

}  // namespace

long long GridNodes(const std::vector<const char*>& methods, int sections, int intervalsPerSection) {
  // Lays the domains out only to count their nodes, releasing each one before the next; the
  // product is a long long so the caller can compare it with its node limit.
  long long nodes = 1;
  for (const char* method : methods) {
    const Held<QX_DOMAIN> domain = LaidOutDomain(method, sections, intervalsPerSection);
    if (!domain) return -1;
    nodes *= domain->ENDNODE.v() + 1LL;
  }
  return nodes;
}

Solution Solve(const std::vector<const char*>& methods, int sections, int intervalsPerSection) {
  // Any other count, none included, gets a failure instead of a solve.
  switch (methods.size()) {
    case 1: return SolveLine(methods[0], sections, intervalsPerSection);
    case 2: return SolveBox<QX_DISTRIBUTION2D>(methods, sections, intervalsPerSection);
    case 3: return SolveBox<QX_DISTRIBUTION3D>(methods, sections, intervalsPerSection);
    default: {
      Solution solution;
      solution.failure = "one to three axes";
      return solution;
    }
  }
}
