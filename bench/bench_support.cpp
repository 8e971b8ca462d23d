/*
 * Supports the distribution benchmarks by measuring heap use, laying out one-section domains,
 * turning them into grid axes, and building one fixture per grid whose flat loop is checked
 * against the library before any timing. RegisterGrid stores each grid's factory and registers six
 * benchmarks, all driven by Run. Run gets its fixture from FixtureFor, which keeps only the latest
 * grid's fixture alive. Flat passes run before the library passes on the same grid, so Residuals
 * and Jacobian can report x_flat against the flat times already stored.
 */
#include "bench/bench_support.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

namespace bench {

std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  // uordblks counts malloc arena bytes in use and hblkhd counts its mmapped blocks; element
  // storage mapped outside malloc is added so bytes_per_node includes it.
  return info.uordblks + info.hblkhd + tevexp::MappedElementBytes();
}

Held<QX_DOMAIN> LaidOutDomain(const char* method, int intervals) {
  Held<QX_DOMAIN> domain(DOMAINFactory());
  tevexp::Fix(domain->DISCRETIZATIONMETHOD, method);
  tevexp::Fix(domain->HIGHESTORDERDERIVATIVE, 2);
  // The preference is a fraction of the section, so 1000 intervals asks for 0.001.
  tevexp::Fix(*domain->SPACINGPREFERENCE, 1.0 / intervals);
  tevexp::Prepare(*domain);
  return domain;
}

std::vector<int> Members(const QX_SetValue& set) {
  std::vector<int> members;
  QX_IntegerSetIter member(set);
  while (member.Next()) members.push_back(member.v());
  return members;
}

flat::GridAxis GridAxisOf(QX_DOMAIN& domain) {
  flat::GridAxis axis;
  axis.end = domain.ENDNODE.v();
  axis.h = (*(*domain.SECTION)(1).ELEMENTLENGTH).fv();
  axis.interior = Members(domain.INTERIOR.v());
  axis.allNodes = axis.interior;
  // Brackets INTERIOR with 0 and E, adding neither if already present; an INTERIOR of {1, 2} with
  // E = 3 gives {0, 1, 2, 3}.
  if (axis.allNodes.empty() || axis.allNodes.front() != 0) axis.allNodes.insert(axis.allNodes.begin(), 0);
  if (axis.allNodes.back() != axis.end) axis.allNodes.push_back(axis.end);
  // With E = 3: every is 0..3, from1 is 1..3, inner is 1..2.
  for (int n = 0; n <= axis.end; ++n) {
    axis.every.push_back(n);
    if (n >= 1) axis.from1.push_back(n);
    if (n >= 1 && n <= axis.end - 1) axis.inner.push_back(n);
  }
  return axis;
}

void RandomValues::Into(QX_REALVARIABLE& variable, double& copy) {
  copy = m_uniform(m_random);
  variable.SetCurrentValue(copy);
}

void Fixture::Register(QX_ModelType* model, int nodeCount, std::size_t heapBefore) {
  problem.Add(model);
  equations = problem.SetUpEquations();
  nodes = nodeCount;
  // Less the host's residual array, which SetUpEquations sizes.
  bytesPerNode = (double(HeapInUse() - heapBefore) - sizeof(double) * equations) / nodes;
  problem.JacPattern();
  entries = problem.PatternEntryCount();
  // One buffer serves both passes, so it takes the larger count. The max with 0 keeps a negative
  // count from reaching assign.
  flatValues.assign(std::max(std::max(entries, equations), 0), 0.0);
}

void Fixture::VerifyFlatMatchesLibrary(const std::string& grid) {
  auto fail = [&](const char* what) {
    std::fprintf(stderr, "the flat loop's %s differ from the library's (%s, %d nodes)\n", what, grid.c_str(), nodes);
    std::abort();
  };
  // A null output only counts, so the sizes are checked before anything is written into
  // flatValues.
  if (equations < 0 || FlatPass(nullptr, flat::Output::Residuals) != std::size_t(equations)) fail("equation count");
  if (entries < 0 || FlatPass(nullptr, flat::Output::Jacobian) != std::size_t(entries)) fail("pattern entry count");
  if (problem.Residuals(0) < 0) fail("residuals (the library's pass failed)");
  FlatPass(flatValues.data(), flat::Output::Residuals);
  // memcmp demands bit-identical doubles, so the flat loop must do the library's arithmetic in the
  // library's order.
  if (std::memcmp(flatValues.data(), problem.ResidualValues().data(), sizeof(double) * equations) != 0) fail("residuals");
  if (problem.Jacobian(0) < 0) fail("Jacobian (the library's pass failed)");
  FlatPass(flatValues.data(), flat::Output::Jacobian);
  if (std::memcmp(flatValues.data(), problem.JacobianValues().data(), sizeof(double) * entries) != 0) fail("Jacobian");
}

namespace {

struct GridCase {
  MakeFixture make;
};

// The fixture of the grid whose benchmarks run now; the one before is
// released first.
Fixture& FixtureFor(const GridCase& grid) {
  static std::unique_ptr<Fixture> current;
  static const GridCase* currentGrid = nullptr;
  // Grids are told apart by the address of their GridCase. The old fixture is reset before the new
  // one is made, so two grids never hold memory at once.
  if (!current || currentGrid != &grid) {
    current.reset();
    current = grid.make();
    currentGrid = &grid;
  }
  return *current;
}

enum class Operation { SetUpEquations, JacPattern, FlatResiduals, Residuals, FlatJacobian, Jacobian };
const char* const kOperationNames[] = {"SetUpEquations", "JacPattern", "FlatResiduals",
                                       "Residuals",      "FlatJacobian", "Jacobian"};

void Run(benchmark::State& state, const GridCase* grid, Operation operation) {
  Fixture& fixture = FixtureFor(*grid);
  tevexp::Problem& problem = fixture.problem;
  double* flatOut = fixture.flatValues.data();
  // The loop is also timed here to get the seconds per pass that x_flat needs.
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    switch (operation) {
      case Operation::SetUpEquations: benchmark::DoNotOptimize(problem.SetUpEquations()); break;
      case Operation::JacPattern: benchmark::DoNotOptimize(problem.JacPattern()); break;
      case Operation::Residuals: benchmark::DoNotOptimize(problem.Residuals(0)); break;
      case Operation::Jacobian: benchmark::DoNotOptimize(problem.Jacobian(0)); break;
      case Operation::FlatResiduals: fixture.FlatPass(flatOut, flat::Output::Residuals); break;
      case Operation::FlatJacobian: fixture.FlatPass(flatOut, flat::Output::Jacobian); break;
    }
    benchmark::ClobberMemory();
  }
  const double perPass = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                         static_cast<double>(state.iterations());
  using benchmark::Counter;
  // The rate is count × iterations / time, inverted, so it gives seconds per equation or per
  // entry.
  const auto perItem = Counter::kIsIterationInvariantRate | Counter::kInvert;
  state.counters["per_eqn"] = Counter(fixture.equations, perItem);
  state.counters["per_entry"] = Counter(fixture.entries, perItem);
  state.counters["nodes"] = fixture.nodes;
  state.counters["bytes_per_node"] = fixture.bytesPerNode;
  switch (operation) {
    case Operation::FlatResiduals: fixture.flatResidualSeconds = perPass; break;
    case Operation::FlatJacobian: fixture.flatJacobianSeconds = perPass; break;
    case Operation::Residuals:
      // This is set only once the flat pass on this grid has run, for example 6 ms over 2 ms gives
      // 3.
      if (fixture.flatResidualSeconds > 0) state.counters["x_flat"] = perPass / fixture.flatResidualSeconds;
      break;
    case Operation::Jacobian:
      if (fixture.flatJacobianSeconds > 0) state.counters["x_flat"] = perPass / fixture.flatJacobianSeconds;
      break;
    default: break;
  }
}

}  // namespace

void RegisterGrid(const std::string& family, const std::string& grid, MakeFixture make) {
  // A deque keeps element addresses stable across emplace_back, so the pointers handed to
  // registered benchmarks stay valid.
  static std::deque<GridCase> grids;  // registered benchmarks point into it
  const GridCase* registered = &grids.emplace_back(GridCase{std::move(make)});
  // Six operations, the same order in Operation and kOperationNames.
  for (int op = 0; op < 6; ++op) {
    const std::string name = family + "/" + kOperationNames[op] + "/" + grid;
    benchmark::RegisterBenchmark(name.c_str(), Run, registered, static_cast<Operation>(op))
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace bench
