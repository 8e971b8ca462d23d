// The 3-D distribution's four equation operations on cubic grids of about
// 10^4, 10^5 and 10^6 nodes, one section per axis and the same method on all
// three (BFD2, CFD4, OCFE3), every derivative order 2 and every integral,
// beside its flat loop.
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/flat_box.h"
#include "bench/suites.h"
#include "qxbase/distributions/dist3d/distribution3d.h"

namespace {

using bench::Held;
using flat::Outer;

// Every integral: the fourteen arrays hold about 1.8 KB per node, and a grid
// of 10^6 nodes peaks near 3.6 GB with the host's pattern and the flat copy.
const char* const kIntegrals[] = {"idx", "idy", "idz", "idxdy", "idxdz", "idydz", "idxdydz"};

struct Method {
  const char* code;
  std::size_t (*flat)(const flat::Box&, double* out, flat::Output output);
};
// Cross-loop nesting as the table gives it for these methods on every axis.
const Method kMethods[] = {
    {flat::Bfd2::kCode, flat::RunPass<flat::FiniteDifferenceBox<flat::Bfd2, Outer::Higher, Outer::Lower>, flat::Box>},
    {flat::Cfd4::kCode, flat::RunPass<flat::FiniteDifferenceBox<flat::Cfd4, Outer::Higher, Outer::Lower>, flat::Box>},
    {flat::Ocfe3::kCode, flat::RunPass<flat::CollocationBox<flat::Ocfe3, Outer::Lower>, flat::Box>},
};

// Three domains of one section each and a distribution over them, with random
// values in every variable, and the same grid as flat arrays.
class BoxFixture : public bench::Fixture {
 public:
  BoxFixture(const Method& method, int intervals, const std::string& grid) : m_method(method) {
    const std::size_t heapBefore = bench::HeapInUse();
    for (Held<QX_DOMAIN>& domain : m_domains) domain = bench::LaidOutDomain(method.code, intervals);
    m_dist.reset(DISTRIBUTION3DFactory());
    tevexp::Bind(m_dist->XDOMAIN, m_domains[flat::kX].get());
    tevexp::Bind(m_dist->YDOMAIN, m_domains[flat::kY].get());
    tevexp::Bind(m_dist->ZDOMAIN, m_domains[flat::kZ].get());
    QX_StrSetValue integrals;
    for (const char* code : kIntegrals) integrals += code;
    tevexp::Fix(m_dist->INTEGRALS, integrals);
    tevexp::Prepare(*m_dist);
    int nodeCount = 1;
    for (const Held<QX_DOMAIN>& domain : m_domains) nodeCount *= domain->ENDNODE.v() + 1;
    Register(m_dist.get(), nodeCount, heapBefore);
    for (int axis : {flat::kX, flat::kY, flat::kZ}) m_flat.axis[axis] = bench::GridAxisOf(*m_domains[axis]);
    FillValues();
    VerifyFlatMatchesLibrary(grid);
  }

  std::size_t FlatPass(double* out, flat::Output output) const override { return m_method.flat(m_flat, out, output); }

 private:
  // Every element of one array, over its three index sets, in the library and
  // in its flat copy; an array whose sets are empty keeps no flat copy.
  template <class Array>
  void Fill(Array& array, std::vector<double>& copy, const QX_SetValue& is, const QX_SetValue& js,
            const QX_SetValue& ks) {
    const std::vector<int> i = bench::Members(is), j = bench::Members(js), k = bench::Members(ks);
    if (i.empty() || j.empty() || k.empty()) return;
    copy.assign(nodes, 0.0);
    for (int a : i)
      for (int b : j)
        for (int c : k) m_random.Into(array(a, b, c), copy[m_flat.At(a, b, c)]);
  }

  void FillValues() {
    QX_DISTRIBUTION3D& d = *m_dist;
    flat::Box& f = m_flat;
    Fill(*d.VALUE, f.value, d.QX_VALUE_SET1.v(), d.QX_VALUE_SET2.v(), d.QX_VALUE_SET3.v());
    Fill(d.DDX, f.first[flat::kX], d.QX_DDX_SET1.v(), d.QX_DDX_SET2.v(), d.QX_DDX_SET3.v());
    Fill(d.DDY, f.first[flat::kY], d.QX_DDY_SET1.v(), d.QX_DDY_SET2.v(), d.QX_DDY_SET3.v());
    Fill(d.DDZ, f.first[flat::kZ], d.QX_DDZ_SET1.v(), d.QX_DDZ_SET2.v(), d.QX_DDZ_SET3.v());
    Fill(d.D2DX2, f.second[flat::kX], d.QX_D2DX2_SET1.v(), d.QX_D2DX2_SET2.v(), d.QX_D2DX2_SET3.v());
    Fill(d.D2DY2, f.second[flat::kY], d.QX_D2DY2_SET1.v(), (*d.YDOMAIN).INTERIOR.v(), d.QX_D2DY2_SET3.v());
    Fill(d.D2DZ2, f.second[flat::kZ], d.QX_D2DZ2_SET1.v(), d.QX_D2DZ2_SET2.v(), (*d.ZDOMAIN).INTERIOR.v());
    Fill(d.IDX, f.integral[flat::kX], d.QX_IDX_SET1.v(), d.QX_IDX_SET2.v(), d.QX_IDX_SET3.v());
    Fill(d.IDY, f.integral[flat::kY], d.QX_IDY_SET1.v(), d.QX_IDY_SET2.v(), d.QX_IDY_SET3.v());
    Fill(d.IDZ, f.integral[flat::kZ], d.QX_IDZ_SET1.v(), d.QX_IDZ_SET2.v(), d.QX_IDZ_SET3.v());
    Fill(d.IDXDY, f.idxdy, d.QX_IDXDY_SET1.v(), d.QX_IDXDY_SET2.v(), d.QX_IDXDY_SET3.v());
    Fill(d.IDXDZ, f.idxdz, d.QX_IDXDZ_SET1.v(), d.QX_IDXDZ_SET2.v(), d.QX_IDXDZ_SET3.v());
    Fill(d.IDYDZ, f.idydz, d.QX_IDYDZ_SET1.v(), d.QX_IDYDZ_SET2.v(), d.QX_IDYDZ_SET3.v());
    Fill(d.IDXDYDZ, f.idxdydz, d.QX_IDXDYDZ_SET1.v(), d.QX_IDXDYDZ_SET2.v(), d.QX_IDXDYDZ_SET3.v());
  }

  const Method& m_method;
  Held<QX_DOMAIN> m_domains[3];
  Held<QX_DISTRIBUTION3D> m_dist;
  flat::Box m_flat;
  bench::RandomValues m_random;
};

}  // namespace

void bench::RegisterDistribution3D() {
  for (const Method& method : kMethods) {
    for (int intervals : {20, 48, 100}) {
      const std::string side = std::to_string(intervals);
      const std::string grid = std::string(method.code) + "/" + side + "x" + side + "x" + side;
      RegisterGrid("3D", grid, [&method, intervals, grid] { return std::make_unique<BoxFixture>(method, intervals, grid); });
    }
  }
}
