// A 3-D distribution over three domains, prepared as a host would prepare
// them, and what its equations name: the operand behind a pattern column, the
// group and the axis of a site.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "distributions/dist3d/distribution3d.h"
#include "tests/distribution_fixture.h"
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
};

namespace dist3d {

using Grid = fixture::Distributed<QX_DISTRIBUTION3D>;
using fixture::AxisSetup;
using fixture::kMethods;
constexpr int kX = 0;
constexpr int kY = 1;
constexpr int kZ = 2;

inline const std::vector<std::string> kAllIntegrals = {"idx", "idy", "idz", "idxdy", "idxdz", "idydz", "idxdydz"};

// The first site of each group 1 to 37, and one past the last site.
inline constexpr int kGroupFirstSite[] = {1,   2,   3,   4,   6,   8,   10,  13,  18,  24,  32,  39,  48,
                                          61,  67,  74,  83,  91,  101, 115, 122, 131, 144, 157, 174, 199,
                                          212, 229, 254, 261, 270, 283, 293, 306, 325, 338, 355, 380};

// The group of a site (1 to 37), or 0 for a number outside the table.
inline int GroupOf(int site) {
  for (int g = 1; g <= 37; ++g) {
    if (site >= kGroupFirstSite[g - 1] && site < kGroupFirstSite[g]) return g;
  }
  return 0;
}

// The axis a site's stencil runs along: group 8 + 3m + axis for the methods;
// of the zero faces, the axis whose index is 0.
inline int AxisOf(int site) {
  if (site <= 12) {
    constexpr int kZeroFaceAxis[] = {kX, kY, kZ, kX, kY, kX, kZ, kY, kZ, kX, kY, kZ};
    return kZeroFaceAxis[site - 1];
  }
  return (GroupOf(site) - 8) % 3;
}

// The site of an equation named "QX_Eqn<site>", or 0.
inline int SiteOf(const std::string& name) {
  int site = 0;
  if (std::sscanf(name.c_str(), "QX_Eqn%d", &site) != 1 || name != "QX_Eqn" + std::to_string(site)) return 0;
  return site;
}

// What a pattern column stands for: an element (i, j, k) of one of the
// distribution's arrays, or "h", the element length of a section of one of
// its domains.
struct Operand {
  std::string array;  // empty when the column is none of these
  std::array<int, 3> node{};
  int axis = -1;
  int section = 0;
};

inline Operand Identify(Grid& grid, int column) {
  Operand operand;
  QX_VarParam* object = tevexp::VariableById(column);
  if (!object) return operand;
  QX_DISTRIBUTION3D& d = *grid.dist;
  const std::pair<const char*, const QX_Containable*> arrays[] = {
      {"VALUE", &*d.VALUE}, {"DDX", &d.DDX},     {"DDY", &d.DDY},     {"DDZ", &d.DDZ},       {"D2DX2", &d.D2DX2},
      {"D2DY2", &d.D2DY2},  {"D2DZ2", &d.D2DZ2}, {"IDX", &d.IDX},     {"IDY", &d.IDY},       {"IDZ", &d.IDZ},
      {"IDXDY", &d.IDXDY},  {"IDXDZ", &d.IDXDZ}, {"IDYDZ", &d.IDYDZ}, {"IDXDYDZ", &d.IDXDYDZ}};
  for (const auto& [name, array] : arrays) {
    if (object->Owner() != array) continue;
    if (std::sscanf(object->Name(), "(%d,%d,%d)", &operand.node[0], &operand.node[1], &operand.node[2]) == 3)
      operand.array = name;
    return operand;
  }
  for (int axis : {kX, kY, kZ}) {
    for (int s = 1; s <= grid.Domain(axis).NUMSECTIONS.v(); ++s) {
      if (object == &grid.Section(axis, s).ELEMENTLENGTH) {
        operand.array = "h";
        operand.axis = axis;
        operand.section = s;
        return operand;
      }
    }
  }
  return operand;
}

// The operand an equation defines: its first term.
inline Operand DefinedBy(Grid& grid, const tevexp::EquationView& equation) {
  for (const QX_ExprToken& token : equation.tokens)
    if (token.kind == QX_ExprToken::Term) return Identify(grid, token.value);
  return {};
}

inline std::vector<int> Interior(Grid& grid, int axis) { return domain_test::Members(grid.Domain(axis).INTERIOR.v()); }

// Intervals per section that give every site of the method an instance: the
// smallest section of the method's layout, or more where a range of nodes
// would be empty on it.
inline int IntervalsReachingEverySite(const std::string& method) {
  if (method == "FFD2" || method == "CFD4" || method == "UBFD4" || method == "OCFE4") return 4;
  if (method == "OCFE3") return 3;
  return 2;
}

// The method along one axis on two sections, with second derivatives,
// junctions and every integral; the other two axes BFD1, small and of
// different sizes: every site of the method's group on that axis and of the
// zero faces is met, and a cross index taken from the wrong axis shows.
inline Grid::Setup MethodAlong(int tested, const char* method) {
  Grid::Setup setup{.integrals = kAllIntegrals};
  int intervals = 2;
  for (int axis = 0; axis < 3; ++axis) {
    setup.axes[axis] = axis == tested ? AxisSetup{.method = method, .sections = 2,
                                                  .intervals = IntervalsReachingEverySite(method), .order = 2}
                                      : AxisSetup{.intervals = intervals++};
  }
  return setup;
}

}  // namespace dist3d
