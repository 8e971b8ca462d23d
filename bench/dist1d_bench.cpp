// The 1-D distribution's four equation operations at 10^3 to 10^6 nodes
// under BFD2, CFD4 and OCFE3, on one section with all blocks on (second
// derivatives, integrals "idx"), beside its flat loop.
#include <string>

#include "bench/bench_support.h"
#include "bench/flat_line.h"
#include "bench/suites.h"
#include "qxbase/distributions/dist1d/distribution1d.h"

namespace {

using bench::Held;

struct Method {
  const char* code;
  std::size_t (*flat)(const flat::Line&, double* out, flat::Output output);
};
const Method kMethods[] = {
    {flat::Bfd2::kCode, flat::RunPass<flat::FiniteDifferenceLine<flat::Bfd2>, flat::Line>},
    {flat::Cfd4::kCode, flat::RunPass<flat::FiniteDifferenceLine<flat::Cfd4>, flat::Line>},
    {flat::Ocfe3::kCode, flat::RunPass<flat::CollocationLine<flat::Ocfe3>, flat::Line>},
};

// A domain of one section and a distribution on it, with random values in
// every variable, and the same line as flat arrays.
class LineFixture : public bench::Fixture {
 public:
  LineFixture(const Method& method, int intervals, const std::string& grid) : m_method(method) {
    const std::size_t heapBefore = bench::HeapInUse();
    m_domain.reset(DOMAINFactory());
    m_dist.reset(DISTRIBUTION1DFactory());
    tevexp::Fix(m_domain->DISCRETIZATIONMETHOD, method.code);
    tevexp::Fix(m_domain->HIGHESTORDERDERIVATIVE, 2);
    tevexp::Fix(*m_domain->SPACINGPREFERENCE, 1.0 / intervals);
    tevexp::Prepare(*m_domain);
    tevexp::Bind(m_dist->XDOMAIN, m_domain.get());
    tevexp::Fix(m_dist->INTEGRALS, "idx");
    tevexp::Prepare(*m_dist);
    Register(m_dist.get(), m_domain->ENDNODE.v() + 1, heapBefore);

    m_flat.end = nodes - 1;
    m_flat.h = (*(*m_domain->SECTION)(1).ELEMENTLENGTH).fv();
    for (auto* array : {&m_flat.value, &m_flat.ddx, &m_flat.d2dx2, &m_flat.idx}) array->assign(nodes, 0.0);
    bench::RandomValues random;
    for (int n = 0; n < nodes; ++n) {
      random.Into((*m_dist->VALUE)(n), m_flat.value[n]);
      random.Into(m_dist->DDX(n), m_flat.ddx[n]);
      random.Into(m_dist->IDX(n), m_flat.idx[n]);
    }
    QX_IntegerSetIter interior(m_dist->QX_D2DX2_SET1.v());
    while (interior.Next()) random.Into(m_dist->D2DX2(interior.v()), m_flat.d2dx2[interior.v()]);
    VerifyFlatMatchesLibrary(grid);
  }

  std::size_t FlatPass(double* out, flat::Output output) const override { return m_method.flat(m_flat, out, output); }

 private:
  const Method& m_method;
  Held<QX_DOMAIN> m_domain;
  Held<QX_DISTRIBUTION1D> m_dist;
  flat::Line m_flat;
};

}  // namespace

void bench::RegisterDistribution1D() {
  for (const Method& method : kMethods) {
    for (int intervals : {1000, 10000, 100000, 1000000}) {
      const std::string grid = std::string(method.code) + "/" + std::to_string(intervals);
      RegisterGrid("1D", grid, [&method, intervals, grid] { return std::make_unique<LineFixture>(method, intervals, grid); });
    }
  }
}
