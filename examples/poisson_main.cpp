// The example host program: solves u'' = f on [0, 1] with u given at both
// ends, on a domain of one or more sections under each discretization method,
// and prints the error against the exact solution on refined grids with the
// observed order of convergence.
//
// It plays the host through the stand-in runtime: creates a domain and a 1-D
// distribution through their factories, fixes the method, sections, node
// spacing and derivative order, runs the assignments, adds its own model of
// the differential equation and the end conditions, registers every equation,
// and solves with Newton's method on the assembled sparse Jacobian.
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "distributions/dist1d/distribution1d.h"
#include "examples/poisson_model.h"
#include "examples/sparse_newton.h"
#include "runtime/host_driver.h"

namespace {

// The exact solution and its second derivative.
double Exact(double x) { return std::exp(x) * std::sin(2.0 * x); }
double Source(double x) { return std::exp(x) * (4.0 * std::cos(2.0 * x) - 3.0 * std::sin(2.0 * x)); }

struct Method {
  const char* code;
  // The order the error of u should fall at; 0 for the collocation methods,
  // whose five-digit weights stop the error at a floor instead.
  double order;
};
constexpr Method kMethods[] = {{"BFD1", 1}, {"BFD2", 2}, {"FFD1", 1}, {"FFD2", 2},  {"CFD2", 2},
                               {"CFD4", 4}, {"UBFD4", 3}, {"OCFE2", 2}, {"OCFE3", 0}, {"OCFE4", 0}};
// What the collocation methods must reach on some grid with --check.
constexpr double kCollocationFloor = 1e-5;
// How far below the expected order an observed order may fall with --check.
constexpr double kOrderSlack = 0.2;

struct Options {
  std::vector<const Method*> methods;
  int sections = 2;
  int intervals = 16;  // per section on the coarsest grid
  int levels = 4;     // grids, each with twice the intervals of the one before
  bool check = false;
};

// Releases a host object as the host does.
struct Release {
  void operator()(QX_PtrVectorObject* object) const { object->Release(); }
};
template <class T>
using Held = std::unique_ptr<T, Release>;

struct Solution {
  int nodes = 0;
  int equations = 0;
  int unknowns = 0;
  int iterations = 0;
  double spacing = 0.0;  // mean node spacing
  double error = 0.0;    // largest |u - exact| over the nodes
  std::string failure;
};

Solution SolveOnGrid(const char* method, int sections, int intervalsPerSection) {
  Held<QX_DOMAIN> domain(DOMAINFactory());
  Held<QX_DISTRIBUTION1D> u(DISTRIBUTION1DFactory());
  Held<QX_POISSON1D> poisson(qx::CreateForHost<QX_POISSON1D>());
  Solution solution;
  if (!domain || !u || !poisson) {
    solution.failure = "out of memory";
    return solution;
  }

  // The domain: method, sections and spacing fixed from outside, the layout
  // laid out by its assignments (twice, as a host runs them until they settle).
  tevexp::Fix(domain->DISCRETIZATIONMETHOD, method);
  tevexp::Fix(domain->NUMSECTIONS, sections);
  tevexp::Fix(domain->HIGHESTORDERDERIVATIVE, 2);
  tevexp::Fix(*domain->SPACINGPREFERENCE, 1.0 / (double(sections) * intervalsPerSection));
  tevexp::Prepare(*domain);

  // The distribution over it, with every block of equations.
  tevexp::Bind(u->XDOMAIN, domain.get());
  tevexp::Fix(u->INTEGRALS, "idx");
  tevexp::Prepare(*u);

  // The host's own equations on it.
  tevexp::Bind(poisson->U, u.get());
  const int end = domain->ENDNODE.v();
  tevexp::Fix(poisson->LEFTVALUE, Exact((*domain->VALUE)(0).v()));
  tevexp::Fix(poisson->RIGHTVALUE, Exact((*domain->VALUE)(end).v()));
  poisson->source = Source;
  tevexp::Prepare(*poisson);

  tevexp::Problem problem({u.get(), poisson.get()});
  if (problem.SetUpEquations() < 0 || problem.JacPattern() < 0) {
    solution.failure = "equation set-up failed";
    return solution;
  }
  SparseNewton newton(problem);
  solution.nodes = end + 1;
  solution.equations = newton.Equations();
  solution.unknowns = newton.Unknowns();
  solution.spacing = 1.0 / end;
  const SparseNewton::Outcome outcome = newton.Solve();
  solution.iterations = outcome.iterations;
  if (!outcome.converged) {
    solution.failure = outcome.failure;
    return solution;
  }
  for (int i = 0; i <= end; ++i) {
    const double x = (*domain->VALUE)(i).v();
    solution.error = std::fmax(solution.error, std::fabs((*u->VALUE)(i).fv() - Exact(x)));
  }
  return solution;
}

// Prints the method's rows; false when --check finds the method short of its
// expectation.
bool Study(const Method& method, const Options& options) {
  bool ok = true;
  double best = INFINITY;
  double lastOrder = NAN;
  const Solution* previous = nullptr;
  std::vector<Solution> solutions;
  solutions.reserve(static_cast<std::size_t>(options.levels));
  for (int level = 0; level < options.levels; ++level) {
    solutions.push_back(SolveOnGrid(method.code, options.sections, options.intervals << level));
    const Solution& s = solutions.back();
    std::printf("%-6s %8d %9d %7d ", method.code, s.nodes, s.unknowns, s.iterations);
    if (!s.failure.empty()) {
      std::printf("  %s\n", s.failure.c_str());
      ok = false;
      break;
    }
    std::printf("%16.3e", s.error);
    if (previous && previous->error > 0.0 && s.error > 0.0 && previous->spacing != s.spacing) {
      lastOrder = std::log(previous->error / s.error) / std::log(previous->spacing / s.spacing);
      std::printf("  %6.2f", lastOrder);
    } else {
      std::printf("  %6s", "-");
    }
    std::printf("\n");
    best = std::fmin(best, s.error);
    previous = &s;
  }
  if (!options.check || !ok) return ok;
  if (method.order > 0) {
    if (!(lastOrder >= method.order - kOrderSlack)) {
      std::printf("%-6s order %.2f on the finest grids, expected %.0f\n", method.code, lastOrder, method.order);
      return false;
    }
  } else if (!(best <= kCollocationFloor)) {
    std::printf("%-6s smallest error %.3e, expected at most %.0e\n", method.code, best, kCollocationFloor);
    return false;
  }
  return true;
}

bool ParseCount(const char* text, int lo, int hi, int& out) {
  if (!text || !*text) return false;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (*end != '\0' || value < lo || value > hi) return false;
  out = static_cast<int>(value);
  return true;
}

bool ParseMethods(const char* text, std::vector<const Method*>& out) {
  out.clear();
  std::string list = text ? text : "";
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string code = list.substr(start, comma - start);
    const Method* found = nullptr;
    for (const Method& m : kMethods) {
      if (strcasecmp(m.code, code.c_str()) == 0) found = &m;
    }
    if (!found) return false;
    out.push_back(found);
    start = comma + 1;
  }
  return !out.empty();
}

void Usage(const char* program) {
  std::printf(
      "usage: %s [--method CODE[,CODE...]] [--sections N] [--intervals N] [--levels N] [--check]\n"
      "  --method     BFD1 BFD2 FFD1 FFD2 CFD2 CFD4 UBFD4 OCFE2 OCFE3 OCFE4 (default: all)\n"
      "  --sections   sections of the domain, 1 to 64 (default 2)\n"
      "  --intervals  node intervals per section on the coarsest grid, 2 to 100000 (default 16);\n"
      "               the layout rounds them up to whole elements of the method\n"
      "  --levels     grids, each twice as fine as the one before, 1 to 10 (default 4)\n"
      "  --check      exit with status 1 unless every method converges as expected\n",
      program);
}

bool Parse(int argc, char** argv, Options& options) {
  for (const Method& m : kMethods) options.methods.push_back(&m);
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    bool good = true;
    if (flag == "--check") {
      options.check = true;
      continue;
    } else if (flag == "--method") {
      good = ParseMethods(value, options.methods);
    } else if (flag == "--sections") {
      good = ParseCount(value, 1, 64, options.sections);
    } else if (flag == "--intervals") {
      good = ParseCount(value, 2, 100000, options.intervals);
    } else if (flag == "--levels") {
      good = ParseCount(value, 1, 10, options.levels);
    } else {
      good = false;
    }
    if (!good) {
      std::fprintf(stderr, "%s: bad option %s%s%s\n", argv[0], argv[i], value ? " " : "", value ? value : "");
      return false;
    }
    ++i;
  }
  // The finest grid stays within a few million nodes.
  if (double(options.sections) * options.intervals * std::ldexp(1.0, options.levels - 1) > 4e6) {
    std::fprintf(stderr, "%s: the finest grid would exceed 4e6 nodes\n", argv[0]);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    Usage(argv[0]);
    return 0;
  }
  if (!Parse(argc, argv, options)) {
    Usage(argv[0]);
    return 2;
  }
  // The host keeps counts only; names and expression lists are not needed here.
  QX_ModelType::s_keepDetails = false;

  std::printf("u'' = f on [0, 1], u = exp(x) sin(2x) given at both ends; %d section%s\n\n", options.sections,
              options.sections == 1 ? "" : "s");
  std::printf("%-6s %8s %9s %7s %16s  %6s\n", "method", "nodes", "unknowns", "Newton", "max |u - exact|",
              "order");
  bool ok = true;
  for (const Method* method : options.methods) ok = Study(*method, options) && ok;
  if (options.check) std::printf("\n%s\n", ok ? "check passed" : "check FAILED");
  return ok ? 0 : 1;
}
