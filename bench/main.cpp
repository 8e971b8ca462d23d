// qx_bench: what the solver pays for each distribution's four equation
// operations, beside a hand-written flat loop that computes the same values.
#include <benchmark/benchmark.h>

#include "bench/suites.h"
#include "qxbase/host/qx_model.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The host keeps counts only: names and expression lists of millions of
  // equations are not what is measured.
  QX_ModelType::s_keepDetails = false;
  bench::RegisterDistribution1D();
  bench::RegisterDistribution2D();
  bench::RegisterDistribution3D();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
