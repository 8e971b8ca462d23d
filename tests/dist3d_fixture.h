// A 3-D distribution over three domains, prepared as a host would prepare
// them, and where the sites of its equation table stand.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "qxbase/distributions/dist3d/distribution3d.h"
#include "tests/distribution_fixture.h"
#include "tests/distribution_table.h"
#include "tests/domain_test_support.h"

template <>
struct fixture::Members<QX_DISTRIBUTION3D> {
  using Model = QX_DISTRIBUTION3D;
  static Model* Make() { return DISTRIBUTION3DFactory(); }
  static constexpr QX_External<QX_DOMAIN> Model::*kDomain[] = {&Model::XDOMAIN, &Model::YDOMAIN, &Model::ZDOMAIN};
  static constexpr QX_INTEGERPARAMETER Model::*kOrder[] = {
      &Model::HIGHESTORDERXDERIVATIVE, &Model::HIGHESTORDERYDERIVATIVE, &Model::HIGHESTORDERZDERIVATIVE};
  static constexpr QX_INTEGERPARAMETER Model::*kOrderUsed[] = {
      &Model::HIGHESTORDERXDERIVATIVEUSED, &Model::HIGHESTORDERYDERIVATIVEUSED, &Model::HIGHESTORDERZDERIVATIVEUSED};
  static constexpr QX_STRINGSET Model::*kIntegrals = &Model::INTEGRALS;
  static inline const std::vector<std::string> kAllIntegrals = {"idx",   "idy",   "idz",    "idxdy",
                                                                "idxdz", "idydz", "idxdydz"};
  static std::vector<std::pair<const char*, const QX_Containable*>> Arrays(Model& d) {
    return {{"VALUE", &*d.VALUE}, {"DDX", &d.DDX},     {"DDY", &d.DDY},     {"DDZ", &d.DDZ},       {"D2DX2", &d.D2DX2},
            {"D2DY2", &d.D2DY2},  {"D2DZ2", &d.D2DZ2}, {"IDX", &d.IDX},     {"IDY", &d.IDY},       {"IDZ", &d.IDZ},
            {"IDXDY", &d.IDXDY},  {"IDXDZ", &d.IDXDZ}, {"IDYDZ", &d.IDYDZ}, {"IDXDYDZ", &d.IDXDYDZ}};
  }
};

namespace dist3d {

// Intervals per section that give every site of the method an instance: the
// smallest section of the method's layout, or more where a range of nodes
// would be empty on it.
inline int IntervalsReachingEverySite(const std::string& method) {
  if (method == "FFD2" || method == "CFD4" || method == "UBFD4" || method == "OCFE4") return 4;
  if (method == "OCFE3") return 3;
  return 2;
}

}  // namespace dist3d

template <>
struct fixture::Table<QX_DISTRIBUTION3D> {
  // The first site of each group 1 to 37, and one past the last site.
  static constexpr int kGroupFirstSite[] = {1,   2,   3,   4,   6,   8,   10,  13,  18,  24,  32,  39,  48,
                                            61,  67,  74,  83,  91,  101, 115, 122, 131, 144, 157, 174, 199,
                                            212, 229, 254, 261, 270, 283, 293, 306, 325, 338, 355, 380};

  // Group 8 + 3m + axis for the methods; of the zero faces, the axis whose
  // index is 0.
  static int AxisOf(int site) {
    if (site <= 12) {
      constexpr int kZeroFaceAxis[] = {0, 1, 2, 0, 1, 0, 2, 1, 2, 0, 1, 2};
      return kZeroFaceAxis[site - 1];
    }
    return (GroupOf<QX_DISTRIBUTION3D>(site) - 8) % 3;
  }
  static int MethodGroup(int method, int axis) { return 8 + 3 * method + axis; }

  // The method along one axis on two sections, with second derivatives,
  // junctions and every integral; the other two axes BFD1, small and of
  // different sizes: every site of the method's group on that axis and of the
  // zero faces is met, and a cross index taken from the wrong axis shows.
  static Distributed<QX_DISTRIBUTION3D>::Setup MethodAlong(int tested, const char* method) {
    Distributed<QX_DISTRIBUTION3D>::Setup setup{.integrals = Members<QX_DISTRIBUTION3D>::kAllIntegrals};
    int intervals = 2;
    for (int axis = 0; axis < 3; ++axis) {
      setup.axes[axis] = axis == tested ? AxisSetup{.method = method, .sections = 2,
                                                    .intervals = dist3d::IntervalsReachingEverySite(method), .order = 2}
                                        : AxisSetup{.intervals = intervals++};
    }
    return setup;
  }

  // Every method along each axis: together they meet every site.
  static std::vector<Distributed<QX_DISTRIBUTION3D>::Setup> EverySite() {
    std::vector<Distributed<QX_DISTRIBUTION3D>::Setup> setups;
    for (int axis = 0; axis < 3; ++axis)
      for (const char* method : kMethods) setups.push_back(MethodAlong(axis, method));
    return setups;
  }
};

namespace dist3d {

using Grid = fixture::Distributed<QX_DISTRIBUTION3D>;
constexpr int kX = 0;
constexpr int kY = 1;
constexpr int kZ = 2;

inline const std::vector<std::string>& kAllIntegrals = fixture::Members<QX_DISTRIBUTION3D>::kAllIntegrals;

inline std::vector<int> Interior(Grid& grid, int axis) { return domain_test::Members(grid.Domain(axis).INTERIOR.v()); }

}  // namespace dist3d
