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
#include "examples/command_line.h"
#include "examples/convergence_check.h"
#include "examples/poisson_model.h"
#include "examples/sparse_newton.h"
#include "runtime/host_driver.h"

namespace {

// The exact solution and its second derivative.
double Exact(double x) { return std::exp(x) * std::sin(2.0 * x); }
double Source(double x) { return std::exp(x) * (4.0 * std::cos(2.0 * x) - 3.0 * std::sin(2.0 * x)); }

struct Method {
  const char* code;
  // The order the error of u should fall at with --check; 0 for OCFE3 and
  // OCFE4, whose five-digit weights stop the error at a floor instead.
  double order;
};
constexpr Method kMethods[] = {{"BFD1", 1}, {"BFD2", 2}, {"FFD1", 1}, {"FFD2", 2},  {"CFD2", 2},
                               {"CFD4", 4}, {"UBFD4", 3}, {"OCFE2", 2}, {"OCFE3", 0}, {"OCFE4", 0}};

// The finest grid: beyond about 1e5 nodes the solve takes seconds and hundreds
// of megabytes per grid and rounding swamps the errors (at 1e6 nodes OCFE4
// takes 3 GB and Newton no longer settles).
constexpr double kMostIntervals = 1e5;

struct Options {
  std::vector<const Method*> methods;
  int sections = 2;
  int intervals = 16;  // per section on the coarsest grid
  int levels = 4;      // grids, each with twice the intervals of the one before
  bool check = false;
};

// Releases a host object as the host does.
struct Release {
  void operator()(QX_PtrVectorObject* object) const { object->Release(); }
};
template <class T>
using Held = std::unique_ptr<T, Release>;

struct Solution {
  GridError grid;
  int equations = 0;
  int unknowns = 0;
  int iterations = 0;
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
  solution.grid.nodes = end + 1;
  solution.equations = newton.Equations();
  solution.unknowns = newton.Unknowns();
  solution.grid.spacing = 1.0 / end;
  const SparseNewton::Outcome outcome = newton.Solve();
  solution.iterations = outcome.iterations;
  if (!outcome.converged) {
    solution.failure = outcome.failure;
    return solution;
  }
  for (int i = 0; i <= end; ++i) {
    const double x = (*domain->VALUE)(i).v();
    solution.grid.error = std::fmax(solution.grid.error, std::fabs((*u->VALUE)(i).fv() - Exact(x)));
  }
  return solution;
}

// Prints the method's rows and, with --check, its verdict; false when the
// check fails.
bool Study(const Method& method, const Options& options) {
  std::vector<GridError> grids;
  for (int level = 0; level < options.levels; ++level) {
    const Solution s = SolveOnGrid(method.code, options.sections, options.intervals << level);
    std::printf("%-6s %8d %9d %7d ", method.code, s.grid.nodes, s.unknowns, s.iterations);
    if (!s.failure.empty()) {
      std::printf("  %s\n", s.failure.c_str());
      if (options.check) std::printf("%-6s check FAILED: grid %d: %s\n", method.code, level + 1, s.failure.c_str());
      return false;
    }
    std::printf("%16.3e", s.grid.error);
    const double order = grids.empty() ? NAN : ObservedOrder(grids.back(), s.grid);
    if (std::isnan(order)) std::printf("  %6s\n", "-");
    else std::printf("  %6.2f\n", order);
    grids.push_back(s.grid);
  }
  if (!options.check) return true;
  const CheckResult result = CheckConvergence(method.order, grids, options.sections);
  static const char* const kVerdicts[] = {"check held", "not checked", "check FAILED"};
  std::printf("%-6s %s: %s\n", method.code, kVerdicts[static_cast<int>(result.verdict)], result.reason.c_str());
  return result.verdict != Verdict::Failed;
}

std::string MethodList() {
  std::string list;
  for (const Method& m : kMethods) {
    if (!list.empty()) list += ' ';
    list += m.code;
  }
  return list;
}

// Method codes separated by commas, in any letter case.
std::string TakeMethods(const std::string& text, std::vector<const Method*>& out) {
  std::vector<const Method*> chosen;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string code = text.substr(start, comma - start);
    const Method* found = nullptr;
    for (const Method& m : kMethods) {
      if (strcasecmp(m.code, code.c_str()) == 0) found = &m;
    }
    if (!found) return "allowed are codes from " + MethodList() + ", separated by commas";
    chosen.push_back(found);
    start = comma + 1;
  }
  out = chosen;
  return "";
}

std::vector<cli::Option> OptionTable(Options& options) {
  return {
      {"--method", "CODE[,CODE...]", MethodList() + " (default: all)",
       [&options](const std::string& value) { return TakeMethods(value, options.methods); }},
      {"--sections", "N", "sections of the domain, 1 to 64 (default 2)", cli::WholeNumber(options.sections, 1, 64)},
      {"--intervals", "N",
       "node intervals per section on the coarsest grid, 2 to 100000 (default 16);\n"
       "the layout rounds them up to whole elements of the method",
       cli::WholeNumber(options.intervals, 2, 100000)},
      {"--levels", "N", "grids, each twice as fine as the one before, 1 to 10 (default 4)",
       cli::WholeNumber(options.levels, 1, 10)},
      {"--check", "",
       "exit with status 1 when a method's errors contradict its order (or, for\n"
       "OCFE3 and OCFE4, their decimal floor); grids too coarse to tell, or\n"
       "at rounding, are reported and not counted against it",
       cli::Switch(options.check)},
  };
}

int Refuse(const char* program, const std::string& why, const std::vector<cli::Option>& table) {
  std::fprintf(stderr, "%s: %s\n", program, why.c_str());
  cli::PrintUsage(stderr, program, table);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Line by line also into a pipe, so that a long run shows its progress.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  Options options;
  for (const Method& m : kMethods) options.methods.push_back(&m);
  const std::vector<cli::Option> table = OptionTable(options);
  std::string error;
  switch (cli::Read(argc, argv, table, error)) {
    case cli::Outcome::Help:
      cli::PrintUsage(stdout, argv[0], table);
      return 0;
    case cli::Outcome::Error:
      return Refuse(argv[0], error, table);
    case cli::Outcome::Run:
      break;
  }
  const double finest = double(options.sections) * options.intervals * std::ldexp(1.0, options.levels - 1);
  if (finest > kMostIntervals) {
    return Refuse(argv[0],
                  "the finest grid would have " + std::to_string(static_cast<long long>(finest)) +
                      " node intervals; allowed are at most " +
                      std::to_string(static_cast<long long>(kMostIntervals)) +
                      " (sections x intervals x 2^(levels-1))",
                  table);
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
