// A 2-D distribution over two domains, prepared as a host would prepare them,
// and what its equations name: the operand behind a pattern column, the group
// and the axis of a site.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "distributions/dist2d/distribution2d.h"
#include "tests/dist2d_site_residuals.h"
#include "tests/distribution_fixture.h"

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
};

namespace dist2d {

using Grid = fixture::Distributed<QX_DISTRIBUTION2D>;
using fixture::AxisSetup;
using fixture::kMethods;
constexpr int kX = 0;
constexpr int kY = 1;

inline const std::vector<std::string> kAllIntegrals = {"idx", "idy", "idxdy"};

// The group of a site (1 to 23), or 0 for a number outside the table.
inline int GroupOf(int site) {
  for (int g = 1; g <= 23; ++g) {
    if (site >= dist2d_sites::kGroupFirstSite[g - 1] && site < dist2d_sites::kGroupFirstSite[g]) return g;
  }
  return 0;
}

// The axis a site's stencil runs along: the x groups are the even method
// groups; of the zero faces, sites 1 and 3 lie on i = 0 and sites 2 and 4 on
// j = 0.
inline int AxisOf(int site) {
  if (site <= 4) return site % 2 == 1 ? kX : kY;
  return GroupOf(site) % 2 == 0 ? kX : kY;
}

// The site of an equation named "QX_Eqn<site>", or 0.
inline int SiteOf(const std::string& name) {
  int site = 0;
  if (std::sscanf(name.c_str(), "QX_Eqn%d", &site) != 1 || name != "QX_Eqn" + std::to_string(site)) return 0;
  return site;
}

// What a pattern column stands for: an element (i, j) of one of the
// distribution's arrays, or "h", the element length of a section of one of
// its domains.
struct Operand {
  std::string array;  // empty when the column is none of these
  int node[2] = {0, 0};
  int axis = -1;
  int section = 0;
};

inline Operand Identify(Grid& grid, int column) {
  Operand operand;
  QX_VarParam* object = tevexp::VariableById(column);
  if (!object) return operand;
  for (int axis : {kX, kY}) {
    for (int s = 1; s <= grid.Domain(axis).NUMSECTIONS.v(); ++s) {
      if (object == &grid.Section(axis, s).ELEMENTLENGTH) {
        operand.array = "h";
        operand.axis = axis;
        operand.section = s;
        return operand;
      }
    }
  }
  QX_DISTRIBUTION2D& d = *grid.dist;
  const std::pair<const char*, const QX_Containable*> arrays[] = {
      {"VALUE", &*d.VALUE}, {"DDX", &d.DDX}, {"DDY", &d.DDY}, {"D2DX2", &d.D2DX2}, {"D2DY2", &d.D2DY2},
      {"IDX", &d.IDX},      {"IDY", &d.IDY}, {"IDXDY", &d.IDXDY}};
  for (const auto& [name, array] : arrays) {
    if (object->Owner() != array) continue;
    if (std::sscanf(object->Name(), "(%d,%d)", &operand.node[0], &operand.node[1]) == 2) operand.array = name;
    return operand;
  }
  return operand;
}

// The operand an equation defines: its first term.
inline Operand DefinedBy(Grid& grid, const tevexp::EquationView& equation) {
  for (const QX_ExprToken& token : equation.tokens)
    if (token.kind == QX_ExprToken::Term) return Identify(grid, token.value);
  return {};
}

}  // namespace dist2d
