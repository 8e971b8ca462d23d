/*
 * Adds u'' = f and the two end conditions to the host's system as two groups of equations over the
 * distribution U. Walk lists the equations in one fixed order (interior nodes, then the left and
 * right ends), and SetUpEquations, JacPattern, Residuals and Jacobian each replay that walk, so
 * equation i and its nonzeros line up across all four. SetUpEquations must run first, since it
 * records the group base and the equation count used later. JacPattern records the nonzero count
 * that Jacobian uses.
 */
#include "examples/poisson_model.h"

#include <cstdint>

#include "examples/host_groups.h"
#include "qxbase/framework/declare.h"

namespace {

using example::ReadFv;
using example::ReadV;

// The operator code that JacPattern puts first in every equation's expression, ahead of its two
// terms.
constexpr int kSubtract = 20;

// Indexed by Kind cast to int, so the names must stay in the enum's order Interior, LeftEnd,
// RightEnd.
const char* NameOf(int kind) {
  static const char* const names[] = {"Poisson", "LeftEnd", "RightEnd"};
  return names[kind];
}

}  // namespace

QX_POISSON1D::QX_POISSON1D(bool construct) {
  if (construct) Construct();
}

void QX_POISSON1D::Construct() {
  qx::Declare(*this, U, "U");
  qx::Declare(*this, LEFTVALUE, "LEFTVALUE", "u at the left end");
  qx::Declare(*this, RIGHTVALUE, "RIGHTVALUE", "u at the right end");
}

template <class Read, class Visit>
void QX_POISSON1D::Walk(int group, Visit&& visit) {
  QX_DOMAIN& domain = *(*U).XDOMAIN;
  const Read read;
  // Group 1 yields one equation per INTERIOR node, in iterator order; group 2 yields two, node 0
  // and then ENDNODE; any other group yields nothing.
  if (group == 1) {
    QX_IntegerSetIter node(read(*domain.INTERIOR));
    while (node.Next()) visit(Equation{Kind::Interior, node.fv()});
  } else if (group == 2) {
    visit(Equation{Kind::LeftEnd, 0});
    visit(Equation{Kind::RightEnd, read(*domain.ENDNODE)});
  }
}

QX_REALVARIABLE& QX_POISSON1D::Unknown(const Equation& e) {
  QX_DISTRIBUTION1D& u = *U;
  if (e.kind == Kind::Interior) return (*u.D2DX2)(e.node);
  return (*u.VALUE)(e.node);
}

QX_REALPARAMETER& QX_POISSON1D::EndValue(const Equation& e) {
  return e.kind == Kind::LeftEnd ? *LEFTVALUE : *RIGHTVALUE;
}

double QX_POISSON1D::SourceAt(int node) {
  const double x = (*(*(*U).XDOMAIN).VALUE)(node).fv();
  return source ? source(x) : 0.0;
}

int QX_POISSON1D::SetUpEquations() {
  int count = QX_ModelTypeEx::SetUpEquations();
  if (count < 0) return count;
  // The framework's last group number after the base set-up, so this model's group g is
  // m_groupBase + g everywhere below.
  m_groupBase = QX_ModelType::m_stLastGroup;
  const int start = count;
  for (int g = 1; g <= kGroups; ++g) {
    Walk<ReadV>(g, [&](const Equation& e) {
      SetGroupLimits(m_groupBase + g);
      ++count;
      // One nonzero for the unknown and, at an end, a second for the end parameter; Jacobian
      // writes exactly these, in this order.
      AddNonZero(Unknown(e));
      if (e.kind != Kind::Interior) AddNonZero(EndValue(e));
    });
  }
  m_localEqnCount = count - start;
  return SetLocalEqnCount(count);
}

// Interior: 20 D2DX2(i) f(x_i); ends: 20 VALUE(i) LEFTVALUE or RIGHTVALUE.
int QX_POISSON1D::JacPattern(int*& rows, int*& cols, QX_EquationType** types) {
  ResetExpressions();
  int count = QX_ModelTypeEx::JacPattern(rows, cols, types);
  const int* start = rows;
  for (int g = 1; g <= kGroups; ++g) {
    Walk<ReadFv>(g, [&](const Equation& e) {
      AddEquation(NameOf(static_cast<int>(e.kind)), count, m_groupBase + g);
      // AddEquation has advanced count, so count - 1 is the index of the equation just added.
      const int equation = count - 1;
      AddOp(kSubtract, equation);
      AddTerm(&Unknown(e), rows, cols, equation);
      // f(x_i) enters as a constant and adds no nonzero, which is why interior equations get one
      // Jacobian entry and ends get two.
      if (e.kind == Kind::Interior) AddTerm(SourceAt(e.node), equation);
      else AddTerm(&EndValue(e), rows, cols, equation);
    });
  }
  m_localNonZeroCount = static_cast<int>(rows - start);
  return count;
}


int QX_POISSON1D::Residuals(double* values, int group, int position) {
  const int at = QX_ModelTypeEx::Residuals(values, group, position);
  if (at < 0) return at;
  return example::WriteGroups(*this, m_groupBase, kGroups, group, at, m_localEqnCount, &QX_ModelType::AddEqnsInGroup,
                     [&](int g, int& p, int end) {
                       bool inside = true;
                       Walk<ReadFv>(g, [&](const Equation& e) {
                         // Once p leaves the slice this group may write, the rest of the walk is
                         // skipped, and false tells WriteGroups the slice ended early.
                         if (!inside || p < 0 || p >= end) {
                           inside = false;
                           return;
                         }
                         const double u = Unknown(e).fv();
                         values[p++] = e.kind == Kind::Interior ? u - SourceAt(e.node) : u - EndValue(e).fv();
                       });
                       return inside;
                     });
}

// d/dD2DX2(i) = 1; d/dVALUE(end) = 1 and d/dEND VALUE = -1.
int QX_POISSON1D::Jacobian(double* values, int group, int position) {
  const int at = QX_ModelTypeEx::Jacobian(values, group, position);
  if (at < 0) return at;
  return example::WriteGroups(*this, m_groupBase, kGroups, group, at, m_localNonZeroCount,
                     &QX_ModelType::AddNZsandProcsInGroup, [&](int g, int& p, int end) {
                       bool inside = true;
                       Walk<ReadFv>(g, [&](const Equation& e) {
                         // An equation's entries are written together or not at all: with end = 5
                         // and p = 4, an end equation (two terms) stops the walk rather than
                         // writing half.
                         const int terms = e.kind == Kind::Interior ? 1 : 2;
                         if (!inside || p < 0 || p + terms > end) {
                           inside = false;
                           return;
                         }
                         values[p++] = 1.0;
                         if (terms == 2) values[p++] = -1.0;
                       });
                       return inside;
                     });
}
