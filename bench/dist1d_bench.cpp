// What the solver pays for the 1-D distribution: its four equation operations
// at 10^3 to 10^6 nodes under BFD2, CFD4 and OCFE3, all blocks on, beside the
// hand-written flat loop that computes the same residuals and Jacobian values.
//
// Counters: per_eqn and per_entry are the time per equation instance and per
// pattern entry; bytes_per_node is the heap the domain and the distribution
// hold once every element exists; x_flat is the time of a Residuals or
// Jacobian pass over that of the flat loop on the same grid.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "bench/flat_line.h"
#include "distributions/dist1d/distribution1d.h"
#include "runtime/host_driver.h"

namespace {

struct Release {
  void operator()(QX_PtrVectorObject* object) const { object->Release(); }
};
template <class T>
using Held = std::unique_ptr<T, Release>;

std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// One pass of a method's flat loop: residuals, or Jacobian values.
using FlatPass = void (*)(const flat::Line&, double* out, bool jacobian);
template <void (*ForResiduals)(const flat::Line&, flat::ResidualWriter&),
          void (*ForJacobian)(const flat::Line&, flat::JacobianWriter&)>
void FlatOf(const flat::Line& line, double* out, bool jacobian) {
  if (jacobian) {
    flat::JacobianWriter writer{out};
    ForJacobian(line, writer);
  } else {
    flat::ResidualWriter writer{out};
    ForResiduals(line, writer);
  }
}

struct Method {
  const char* code;
  FlatPass flat;
};
const Method kMethods[] = {
    {"BFD2", FlatOf<flat::Bfd2, flat::Bfd2>},
    {"CFD4", FlatOf<flat::Cfd4, flat::Cfd4>},
    {"OCFE3", FlatOf<flat::Ocfe3, flat::Ocfe3>},
};

// A domain of one section and a distribution on it, set up and patterned,
// with random values in every variable, and the same grid as flat arrays.
struct Line {
  Line(const Method& m, int intervals) : method(m) {
    const std::size_t heapBefore = HeapInUse();
    domain.reset(DOMAINFactory());
    dist.reset(DISTRIBUTION1DFactory());
    tevexp::Fix(domain->DISCRETIZATIONMETHOD, m.code);
    tevexp::Fix(domain->HIGHESTORDERDERIVATIVE, 2);
    tevexp::Fix(*domain->SPACINGPREFERENCE, 1.0 / intervals);
    tevexp::Prepare(*domain);
    tevexp::Bind(dist->XDOMAIN, domain.get());
    tevexp::Fix(dist->INTEGRALS, "idx");
    tevexp::Prepare(*dist);
    problem.Add(dist.get());
    equations = problem.SetUpEquations();
    nodes = domain->ENDNODE.v() + 1;
    // Less the host's residual array, which SetUpEquations sizes.
    bytesPerNode = (double(HeapInUse() - heapBefore) - sizeof(double) * equations) / nodes;
    problem.JacPattern();
    entries = problem.PatternEntryCount();

    flat.end = nodes - 1;
    flat.h = (*(*domain->SECTION)(1).ELEMENTLENGTH).fv();
    std::mt19937 random(5);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    for (auto* array : {&flat.value, &flat.ddx, &flat.d2dx2, &flat.idx}) array->assign(nodes, 0.0);
    for (int n = 0; n < nodes; ++n) {
      Randomise((*dist->VALUE)(n), flat.value[n], uniform(random));
      Randomise(dist->DDX(n), flat.ddx[n], uniform(random));
      Randomise(dist->IDX(n), flat.idx[n], uniform(random));
    }
    QX_IntegerSetIter interior(dist->QX_D2DX2_SET1.v());
    while (interior.Next()) Randomise(dist->D2DX2(interior.v()), flat.d2dx2[interior.v()], uniform(random));
    flatValues.assign(entries, 0.0);
    VerifyFlatMatchesLibrary();
  }

  static void Randomise(QX_REALVARIABLE& variable, double& copy, double value) {
    variable.SetCurrentValue(value);
    copy = value;
  }

  // The flat loop must compute exactly what the library does.
  void VerifyFlatMatchesLibrary() {
    problem.Residuals(0);
    method.flat(flat, flatValues.data(), false);
    if (std::memcmp(flatValues.data(), problem.ResidualValues().data(), sizeof(double) * equations) != 0) Fail("residuals");
    problem.Jacobian(0);
    method.flat(flat, flatValues.data(), true);
    if (std::memcmp(flatValues.data(), problem.JacobianValues().data(), sizeof(double) * entries) != 0) Fail("Jacobian");
  }
  void Fail(const char* what) const {
    std::fprintf(stderr, "the flat loop's %s differ from the library's (%s, %d nodes)\n", what, method.code, nodes);
    std::abort();
  }

  const Method& method;
  Held<QX_DOMAIN> domain;
  Held<QX_DISTRIBUTION1D> dist;
  tevexp::Problem problem;
  int nodes = 0;
  int equations = 0;
  int entries = 0;
  double bytesPerNode = 0.0;
  flat::Line flat;
  std::vector<double> flatValues;
  // Seconds per flat pass, for the x_flat counters.
  double flatResidualSeconds = 0.0;
  double flatJacobianSeconds = 0.0;
};

// The benchmarks of one grid run one after another; the line of the grid
// before is released first, so one line is alive at a time.
Line& LineFor(const Method& method, int intervals) {
  static std::unique_ptr<Line> current;
  static const Method* currentMethod = nullptr;
  static int currentIntervals = 0;
  if (!current || currentMethod != &method || currentIntervals != intervals) {
    current.reset();
    current = std::make_unique<Line>(method, intervals);
    currentMethod = &method;
    currentIntervals = intervals;
  }
  return *current;
}

enum class Operation { SetUpEquations, JacPattern, FlatResiduals, Residuals, FlatJacobian, Jacobian };
const char* const kOperationNames[] = {"SetUpEquations", "JacPattern", "FlatResiduals",
                                       "Residuals",      "FlatJacobian", "Jacobian"};

void Run(benchmark::State& state, const Method* method, int intervals, Operation operation) {
  Line& line = LineFor(*method, intervals);
  tevexp::Problem& problem = line.problem;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    switch (operation) {
      case Operation::SetUpEquations: benchmark::DoNotOptimize(problem.SetUpEquations()); break;
      case Operation::JacPattern: benchmark::DoNotOptimize(problem.JacPattern()); break;
      case Operation::Residuals: benchmark::DoNotOptimize(problem.Residuals(0)); break;
      case Operation::Jacobian: benchmark::DoNotOptimize(problem.Jacobian(0)); break;
      case Operation::FlatResiduals: line.method.flat(line.flat, line.flatValues.data(), false); break;
      case Operation::FlatJacobian: line.method.flat(line.flat, line.flatValues.data(), true); break;
    }
    benchmark::ClobberMemory();
  }
  const double perPass = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                         static_cast<double>(state.iterations());
  using benchmark::Counter;
  const auto perItem = Counter::kIsIterationInvariantRate | Counter::kInvert;
  state.counters["per_eqn"] = Counter(line.equations, perItem);
  state.counters["per_entry"] = Counter(line.entries, perItem);
  state.counters["nodes"] = line.nodes;
  state.counters["bytes_per_node"] = line.bytesPerNode;
  switch (operation) {
    case Operation::FlatResiduals: line.flatResidualSeconds = perPass; break;
    case Operation::FlatJacobian: line.flatJacobianSeconds = perPass; break;
    case Operation::Residuals:
      if (line.flatResidualSeconds > 0) state.counters["x_flat"] = perPass / line.flatResidualSeconds;
      break;
    case Operation::Jacobian:
      if (line.flatJacobianSeconds > 0) state.counters["x_flat"] = perPass / line.flatJacobianSeconds;
      break;
    default: break;
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The host keeps counts only: names and expression lists of a million
  // equations are not what is measured.
  QX_ModelType::s_keepDetails = false;
  for (const Method& method : kMethods) {
    for (int intervals : {1000, 10000, 100000, 1000000}) {
      for (int op = 0; op < 6; ++op) {
        const std::string name =
            std::string(kOperationNames[op]) + "/" + method.code + "/" + std::to_string(intervals);
        benchmark::RegisterBenchmark(name.c_str(), Run, &method, intervals, static_cast<Operation>(op))
            ->Unit(benchmark::kMillisecond);
      }
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
