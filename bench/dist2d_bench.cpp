// The 2-D distribution's four equation operations on square grids of about
// 10^4, 10^5 and 10^6 nodes, one section per axis and the same method on both
// (BFD2, CFD4, OCFE3), both derivative orders 2 and every integral ("idx",
// "idy", "idxdy"), beside its flat loop.
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/flat_plane.h"
#include "bench/suites.h"
#include "qxbase/distributions/dist2d/distribution2d.h"

namespace {

using bench::Held;
using flat::Junctions;

struct Method {
  const char* code;
  std::size_t (*flat)(const flat::Plane&, double* out, flat::Output output);
};
// Junction places as the table gives them for OCFE3: before an element's
// second derivatives along x, after them along y.
const Method kMethods[] = {
    {flat::Bfd2::kCode, flat::RunPass<flat::FiniteDifferencePlane<flat::Bfd2>, flat::Plane>},
    {flat::Cfd4::kCode, flat::RunPass<flat::FiniteDifferencePlane<flat::Cfd4>, flat::Plane>},
    {flat::Ocfe3::kCode,
     flat::RunPass<flat::CollocationPlane<flat::Ocfe3, Junctions::BeforeSecondDerivatives,
                                          Junctions::AfterSecondDerivatives>,
                   flat::Plane>},
};

// Two domains of one section each and a distribution over them, with random
// values in every variable, and the same grid as flat arrays.
class PlaneFixture : public bench::Fixture {
 public:
  PlaneFixture(const Method& method, int intervals, const std::string& grid) : m_method(method) {
    const std::size_t heapBefore = bench::HeapInUse();
    m_x = bench::LaidOutDomain(method.code, intervals);
    m_y = bench::LaidOutDomain(method.code, intervals);
    m_dist.reset(DISTRIBUTION2DFactory());
    tevexp::Bind(m_dist->XDOMAIN, m_x.get());
    tevexp::Bind(m_dist->YDOMAIN, m_y.get());
    QX_StrSetValue integrals;
    for (const char* code : {"idx", "idy", "idxdy"}) integrals += code;
    tevexp::Fix(m_dist->INTEGRALS, integrals);
    tevexp::Prepare(*m_dist);
    Register(m_dist.get(), (m_x->ENDNODE.v() + 1) * (m_y->ENDNODE.v() + 1), heapBefore);
    LayOutFlatGrid();
    FillValues();
    VerifyFlatMatchesLibrary(grid);
  }

  std::size_t FlatPass(double* out, flat::Output output) const override { return m_method.flat(m_flat, out, output); }

 private:
  void LayOutFlatGrid() {
    m_flat.axis[flat::kX] = bench::GridAxisOf(*m_x);
    m_flat.axis[flat::kY] = bench::GridAxisOf(*m_y);
    for (auto* array : {&m_flat.value, &m_flat.ddx, &m_flat.ddy, &m_flat.d2dx2, &m_flat.d2dy2, &m_flat.idx,
                        &m_flat.idy, &m_flat.idxdy}) {
      array->assign(nodes, 0.0);
    }
  }

  // Every element of every array, in the library and in its flat copy.
  void FillValues() {
    bench::RandomValues random;
    for (int i = 0; i <= m_flat.axis[flat::kX].end; ++i) {
      for (int j = 0; j <= m_flat.axis[flat::kY].end; ++j) {
        const std::size_t at = m_flat.At(i, j);
        random.Into((*m_dist->VALUE)(i, j), m_flat.value[at]);
        random.Into(m_dist->DDX(i, j), m_flat.ddx[at]);
        random.Into(m_dist->DDY(i, j), m_flat.ddy[at]);
        random.Into(m_dist->IDX(i, j), m_flat.idx[at]);
        random.Into(m_dist->IDY(i, j), m_flat.idy[at]);
        random.Into(m_dist->IDXDY(i, j), m_flat.idxdy[at]);
      }
    }
    for (int i : bench::Members(m_dist->QX_D2DX2_SET1.v())) {
      for (int j : bench::Members(m_dist->QX_D2DX2_SET2.v())) random.Into(m_dist->D2DX2(i, j), m_flat.d2dx2[m_flat.At(i, j)]);
    }
    for (int i : bench::Members(m_dist->QX_D2DY2_SET1.v())) {
      for (int j : m_flat.axis[flat::kY].interior) random.Into(m_dist->D2DY2(i, j), m_flat.d2dy2[m_flat.At(i, j)]);
    }
  }

  const Method& m_method;
  Held<QX_DOMAIN> m_x, m_y;
  Held<QX_DISTRIBUTION2D> m_dist;
  flat::Plane m_flat;
};

}  // namespace

void bench::RegisterDistribution2D() {
  for (const Method& method : kMethods) {
    for (int intervals : {100, 316, 1000}) {
      const std::string grid = std::string(method.code) + "/" + std::to_string(intervals) + "x" +
                               std::to_string(intervals);
      RegisterGrid("2D", grid, [&method, intervals, grid] { return std::make_unique<PlaneFixture>(method, intervals, grid); });
    }
  }
}
