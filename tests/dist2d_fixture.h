// A 2-D distribution over two domains, prepared as a host would prepare them,
// and where the sites of its equation table stand.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "qxbase/distributions/dist2d/distribution2d.h"
#include "tests/dist2d_site_residuals.h"
#include "tests/distribution_fixture.h"
#include "tests/distribution_table.h"

template <>
struct fixture::Members<QX_DISTRIBUTION2D> {
  using Model = QX_DISTRIBUTION2D;
  static Model* Make() { return DISTRIBUTION2DFactory(); }
  static constexpr QX_External<QX_DOMAIN> Model::*kDomain[] = {&Model::XDOMAIN, &Model::YDOMAIN};
  static constexpr QX_INTEGERPARAMETER Model::*kOrder[] = {&Model::HIGHESTORDERXDERIVATIVE,
                                                           &Model::HIGHESTORDERYDERIVATIVE};
  static constexpr QX_INTEGERPARAMETER Model::*kOrderUsed[] = {&Model::HIGHESTORDERXDERIVATIVEUSED,
                                                               &Model::HIGHESTORDERYDERIVATIVEUSED};
  static constexpr QX_STRINGSET Model::*kIntegrals = &Model::INTEGRALS;
  static inline const std::vector<std::string> kAllIntegrals = {"idx", "idy", "idxdy"};
  static std::vector<std::pair<const char*, const QX_Containable*>> Arrays(Model& d) {
    return {{"VALUE", &*d.VALUE}, {"DDX", &d.DDX}, {"DDY", &d.DDY}, {"D2DX2", &d.D2DX2}, {"D2DY2", &d.D2DY2},
            {"IDX", &d.IDX},      {"IDY", &d.IDY}, {"IDXDY", &d.IDXDY}};
  }
};

template <>
struct fixture::Table<QX_DISTRIBUTION2D> {
  static constexpr const auto& kGroupFirstSite = dist2d_sites::kGroupFirstSite;

  // The x groups are the even method groups; of the zero faces, sites 1 and 3
  // lie on i = 0 and sites 2 and 4 on j = 0.
  static int AxisOf(int site) {
    if (site <= 4) return site % 2 == 1 ? 0 : 1;
    return GroupOf<QX_DISTRIBUTION2D>(site) % 2 == 0 ? 0 : 1;
  }
  static int MethodGroup(int method, int axis) { return 4 + 2 * method + axis; }

  // The method on its axis over two sections; the other axis CFD2 over three
  // sections of two intervals, whose interior leaves out the section
  // boundaries. Both axes build second derivatives with junctions; every
  // integral is wanted.
  static Distributed<QX_DISTRIBUTION2D>::Setup MethodAlong(int axis, const char* method) {
    Distributed<QX_DISTRIBUTION2D>::Setup setup{.integrals = Members<QX_DISTRIBUTION2D>::kAllIntegrals};
    setup.axes[axis] = AxisSetup{.method = method, .sections = 2, .intervals = 4, .order = 2};
    setup.axes[1 - axis] = AxisSetup{.method = "CFD2", .sections = 3, .intervals = 2, .order = 2};
    return setup;
  }

  // Every method on both axes, x of two sections and y of three, with second
  // derivatives, junctions and every integral: together they meet every site.
  static std::vector<Distributed<QX_DISTRIBUTION2D>::Setup> EverySite() {
    std::vector<Distributed<QX_DISTRIBUTION2D>::Setup> setups;
    for (const char* method : kMethods)
      setups.push_back({.axes = {AxisSetup{.method = method, .sections = 2, .intervals = 4, .order = 2},
                                 AxisSetup{.method = method, .sections = 3, .intervals = 4, .order = 2}},
                        .integrals = Members<QX_DISTRIBUTION2D>::kAllIntegrals});
    return setups;
  }
};

namespace dist2d {

using Grid = fixture::Distributed<QX_DISTRIBUTION2D>;
constexpr int kX = 0;
constexpr int kY = 1;

inline const std::vector<std::string>& kAllIntegrals = fixture::Members<QX_DISTRIBUTION2D>::kAllIntegrals;

}  // namespace dist2d
