// The example host program: solves a boundary-value problem with u given on
// the boundary, on a line (u'' = f on [0, 1]), a rectangle or a box (the
// Laplacian of u equals f on the unit square or cube), under each
// discretization method, and prints the error against the exact solution on
// refined grids with the observed order of convergence.
//
// It plays the host through the stand-in runtime: creates the domains and the
// distribution through their factories, fixes each domain's method, sections,
// node spacing and derivative order, runs the assignments, adds its own model
// of the differential equation and the boundary values, registers every
// equation, and solves with Newton's method on the assembled sparse Jacobian.
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "examples/command_line.h"
#include "examples/convergence_check.h"
#include "examples/poisson_solve.h"
#include "qxbase/runtime/host_driver.h"

namespace {

struct Method {
  const char* code;
  // The order the error of u falls at with --check.
  double order;
  // OCFE3 and OCFE4: their five-digit weights stop the error at a decimal
  // floor, which fine grids reach.
  bool floor;
};
constexpr Method kMethods[] = {{"BFD1", 1, false},  {"BFD2", 2, false},  {"FFD1", 1, false}, {"FFD2", 2, false},
                               {"CFD2", 2, false},  {"CFD4", 4, false},  {"UBFD4", 3, false}, {"OCFE2", 2, false},
                               {"OCFE3", 3, true}, {"OCFE4", 3, true}};

// The finest grid: beyond about 1e5 nodes the solve takes seconds and hundreds
// of megabytes per grid and rounding swamps the errors (at 1e6 nodes OCFE4
// takes 3 GB and Newton no longer settles).
constexpr double kMostNodes = 1e5;

// The methods of one study, one per axis.
using Combination = std::vector<const Method*>;

struct Options {
  int axes = 1;
  std::vector<Combination> studies;  // empty: the defaults for the axes
  int sections = 0;   // 0: the default for the axes
  int intervals = 0;  // per section on the coarsest grid; 0: the default for the axes
  int levels = 0;     // grids, each with twice the intervals of the one before; 0: the default
  bool check = false;
};

// Per number of axes: the grids a study runs by default (a box of 17^3 nodes
// takes the sparse LU about a second; 33^3 nodes take minutes), and from how
// many node intervals per section the errors of this problem show their order
// (measured for every method; on coarser grids the orders of the second-order
// methods on several sections still wander).
struct AxesDefaults {
  int sections;
  int intervals;
  int levels;
  double asymptoticIntervals;
};
constexpr AxesDefaults kDefaults[] = {{2, 16, 4, 32}, {2, 8, 3, 16}, {1, 8, 2, 8}};

// Every method on every axis, then combinations of methods on different axes.
std::vector<Combination> DefaultStudies(int axes);

std::string Label(const Combination& methods) {
  std::string label;
  for (const Method* m : methods) {
    if (!label.empty()) label += '/';
    label += m->code;
  }
  return label;
}

std::vector<const char*> Codes(const Combination& methods) {
  std::vector<const char*> codes;
  for (const Method* m : methods) codes.push_back(m->code);
  return codes;
}

bool HasFloor(const Combination& methods) {
  return std::any_of(methods.begin(), methods.end(), [](const Method* m) { return m->floor; });
}

// The order the combination's error falls at: that of its lowest-order method.
double OrderOf(const Combination& methods) {
  double order = methods.front()->order;
  for (const Method* m : methods) order = std::min(order, m->order);
  return order;
}

// Prints the study's rows and, with --check, its verdict; false when the
// check fails.
bool Study(const Combination& methods, const Options& options) {
  const std::string label = Label(methods);
  const std::vector<const char*> codes = Codes(methods);
  std::vector<GridError> grids;
  for (int level = 0; level < options.levels; ++level) {
    const Solution s = Solve(codes, options.sections, options.intervals << level);
    std::printf("%-17s %8d %9d %7d ", label.c_str(), s.grid.nodes, s.unknowns, s.iterations);
    if (!s.failure.empty()) {
      std::printf("  %s\n", s.failure.c_str());
      if (options.check) std::printf("%-17s check FAILED: grid %d: %s\n", label.c_str(), level + 1, s.failure.c_str());
      return false;
    }
    std::printf("%16.3e", s.grid.error);
    const double order = grids.empty() ? NAN : ObservedOrder(grids.back(), s.grid);
    if (std::isnan(order)) std::printf("  %6s\n", "-");
    else std::printf("  %6.2f\n", order);
    grids.push_back(s.grid);
  }
  if (!options.check) return true;
  Expectations expect;
  expect.asymptoticIntervals = kDefaults[options.axes - 1].asymptoticIntervals;
  if (HasFloor(methods)) expect.floor = kCollocationFloor;
  const CheckResult result = CheckConvergence(OrderOf(methods), grids, options.sections, expect);
  static const char* const kVerdicts[] = {"check held", "not checked", "check FAILED"};
  std::printf("%-17s %s: %s\n", label.c_str(), kVerdicts[static_cast<int>(result.verdict)], result.reason.c_str());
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

const Method* FindMethod(const std::string& code) {
  for (const Method& m : kMethods) {
    if (strcasecmp(m.code, code.c_str()) == 0) return &m;
  }
  return nullptr;
}

// Studies separated by commas, each a method code for every axis or codes
// joined by "/", one per axis (x first), in any letter case.
std::string TakeStudies(const std::string& text, std::vector<Combination>& out) {
  const std::string allowed = "allowed are codes from " + MethodList() +
                              ", separated by commas; CODE/CODE[/CODE] gives each axis its own";
  std::vector<Combination> studies;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string study = text.substr(start, comma - start);
    Combination methods;
    std::size_t from = 0;
    while (from <= study.size()) {
      const std::size_t slash = std::min(study.find('/', from), study.size());
      const Method* found = FindMethod(study.substr(from, slash - from));
      if (!found) return allowed;
      methods.push_back(found);
      from = slash + 1;
    }
    studies.push_back(methods);
    start = comma + 1;
  }
  out = studies;
  return "";
}

std::vector<Combination> DefaultStudies(int axes) {
  std::vector<Combination> studies;
  for (const Method& m : kMethods) studies.push_back(Combination(static_cast<std::size_t>(axes), &m));
  const std::vector<std::vector<const char*>> mixed[] = {
      {}, {{"CFD4", "OCFE3"}, {"OCFE2", "BFD2"}}, {{"CFD4", "OCFE4", "CFD4"}, {"BFD2", "CFD2", "FFD2"}}};
  for (const auto& codes : mixed[axes - 1]) {
    Combination methods;
    for (const char* code : codes) methods.push_back(FindMethod(code));
    studies.push_back(methods);
  }
  return studies;
}

std::vector<cli::Option> OptionTable(Options& options) {
  return {
      {"--axes", "N",
       "1: u'' = f on a line; 2 or 3: the Laplacian of u equals f on a\n"
       "rectangle or a box (default 1)",
       cli::WholeNumber(options.axes, 1, 3)},
      {"--method", "CODE[,CODE...]",
       MethodList() + "; CODE/CODE[/CODE] gives each axis its own\n"
       "(default: every method on every axis, then, on two or three axes,\n"
       "two combinations of methods)",
       [&options](const std::string& value) { return TakeStudies(value, options.studies); }},
      {"--sections", "N", "sections of every domain, 1 to 64 (default 2, 2, 1 for one, two, three axes)",
       cli::WholeNumber(options.sections, 1, 64)},
      {"--intervals", "N",
       "node intervals per section on the coarsest grid, 2 to 99999 (default\n"
       "16, 8, 8); the layout rounds them up to whole elements of the method,\n"
       "and the finest grid may have at most 100000 nodes",
       cli::WholeNumber(options.intervals, 2, 99999)},
      {"--levels", "N", "grids, each twice as fine as the one before, 1 to 10 (default 4, 3, 2)",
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
  const AxesDefaults& defaults = kDefaults[options.axes - 1];
  if (options.sections == 0) options.sections = defaults.sections;
  if (options.intervals == 0) options.intervals = defaults.intervals;
  if (options.levels == 0) options.levels = defaults.levels;
  if (options.studies.empty()) options.studies = DefaultStudies(options.axes);
  for (Combination& methods : options.studies) {
    if (methods.size() == 1) methods.assign(static_cast<std::size_t>(options.axes), methods.front());
    if (static_cast<int>(methods.size()) != options.axes) {
      return Refuse(argv[0],
                    "--method " + Label(methods) + ": give one code, or one for each of the " +
                        std::to_string(options.axes) + " axes",
                    table);
    }
  }
  // The finest grid before the layout rounds the intervals up, then as each
  // study's domains lay it out (only laid out once the first is within reach).
  const std::string allowed = "; allowed are at most " + std::to_string(static_cast<long long>(kMostNodes)) +
                              " ((sections x intervals x 2^(levels-1) + 1)^axes, the intervals rounded up to"
                              " whole elements of the method)";
  const int finestIntervals = options.intervals << (options.levels - 1);
  const double perAxis = double(options.sections) * finestIntervals + 1;
  const double finest = std::pow(perAxis, options.axes);
  if (finest > kMostNodes) {
    return Refuse(argv[0],
                  "the finest grid would have " + std::to_string(static_cast<long long>(finest)) + " nodes" + allowed,
                  table);
  }
  for (const Combination& methods : options.studies) {
    const long long nodes = GridNodes(Codes(methods), options.sections, finestIntervals);
    if (nodes < 0) return Refuse(argv[0], "the finest grid of " + Label(methods) + " cannot be laid out", table);
    if (nodes > kMostNodes) {
      return Refuse(argv[0], "the finest grid of " + Label(methods) + " would have " + std::to_string(nodes) +
                                 " nodes" + allowed,
                    table);
    }
  }
  // The host keeps counts only; names and expression lists are not needed here.
  QX_ModelType::s_keepDetails = false;

  static const char* const kProblems[] = {
      "u'' = f on [0, 1], u = exp(x) sin(2x) given at both ends",
      "u_xx + u_yy = f on [0, 1]^2, u = exp(x) sin(2y) given on the edges",
      "u_xx + u_yy + u_zz = f on [0, 1]^3, u = exp(x) sin(2y) cos(z) given on the faces"};
  std::printf("%s; %d section%s per axis\n\n", kProblems[options.axes - 1], options.sections,
              options.sections == 1 ? "" : "s");
  std::printf("%-17s %8s %9s %7s %16s  %6s\n", "method", "nodes", "unknowns", "Newton", "max |u - exact|", "order");
  bool ok = true;
  for (const Combination& methods : options.studies) ok = Study(methods, options) && ok;
  if (options.check) std::printf("\n%s\n", ok ? "check passed" : "check FAILED");
  return ok ? 0 : 1;
}
