/*
 * Builds the equations of the 2-D Poisson model as two groups after the base model's own
 * equations. Walk is the one listing of equations that every operation reuses, so the set-up
 * count, the Jacobian pattern, the residuals and the Jacobian values all see the same equations in
 * the same order. The set-up reads domain bounds with v, and the other operations read them with
 * fv. SetUpEquations sets m_groupBase and m_localEqnCount, and JacPattern sets
 * m_localNonZeroCount; Residuals and Jacobian read these to number the groups and to bound their
 * writes.
 */
#include "examples/poisson2d_model.h"

#include "examples/host_groups.h"
#include "framework/declare.h"

namespace {
constexpr int kAdd = 19;
constexpr int kSubtract = 20;
}  // namespace

QX_POISSON2D::QX_POISSON2D(bool construct) {
  if (construct) Construct();
}

void QX_POISSON2D::Construct() { qx::Declare(*this, U, "U"); }

// Group 1: XI x YI, y outer; group 2: the edges j = 0 and j = YE, then i = 0
// and i = XE between them.
template <class Read, class Visit>
void QX_POISSON2D::Walk(int group, Visit&& visit) {
  QX_DISTRIBUTION2D& u = *U;
  QX_DOMAIN& x = *u.XDOMAIN;
  QX_DOMAIN& y = *u.YDOMAIN;
  const Read read;
  if (group == 1) {
    QX_IntegerSetIter j(read(*y.INTERIOR));
    while (j.Next()) {
      // The x iterator is rebuilt for each j, so each row starts again from the first interior
      // member.
      QX_IntegerSetIter i(read(*x.INTERIOR));
      while (i.Next()) visit(Equation{Kind::Interior, i.fv(), j.fv()});
    }
  } else if (group == 2) {
    const int xe = read(*x.ENDNODE);
    const int ye = read(*y.ENDNODE);
    // The rows j = 0 and j = YE each take every i from 0 to XE. When YE is 0 the two rows are the
    // same, and the break keeps that row from being visited twice.
    for (int j : {0, ye}) {
      for (int i = 0; i <= xe; ++i) visit(Equation{Kind::Edge, i, j});
      if (ye == 0) break;
    }
    // The columns take only j from 1 to YE - 1, since the rows already hold the corners. With XE =
    // YE = 2, group 2 has 3 + 3 + 1 + 1 = 8 equations, every node but (1, 1).
    for (int i : {0, xe}) {
      for (int j = 1; j < ye; ++j) visit(Equation{Kind::Edge, i, j});
      if (xe == 0) break;
    }
  }
}

double QX_POISSON2D::Given(const Equation& e) {
  QX_DISTRIBUTION2D& u = *U;
  const double x = (*(*u.XDOMAIN).VALUE)(e.i).fv();
  const double y = (*(*u.YDOMAIN).VALUE)(e.j).fv();
  const Field field = e.kind == Kind::Interior ? source : edge;
  // A field left null gives 0, so with neither source nor edge set the equations are u_xx + u_yy =
  // 0 with u = 0 on the edges.
  return field ? field(x, y) : 0.0;
}

int QX_POISSON2D::SetUpEquations() {
  int count = QX_ModelTypeEx::SetUpEquations();
  if (count < 0) return count;
  // This is read after the base set-up. To the host, this model's group g is m_groupBase + g.
  m_groupBase = QX_ModelType::m_stLastGroup;
  const int start = count;
  QX_DISTRIBUTION2D& u = *U;
  for (int g = 1; g <= kGroups; ++g) {
    Walk<example::ReadV>(g, [&](const Equation& e) {
      SetGroupLimits(m_groupBase + g);
      ++count;
      if (e.kind == Kind::Interior) {
        // An interior equation depends on its two second derivatives and an edge equation on the
        // value alone. JacPattern lists the same terms in the same order.
        AddNonZero(u.D2DX2(e.i, e.j));
        AddNonZero(u.D2DY2(e.i, e.j));
      } else {
        AddNonZero((*u.VALUE)(e.i, e.j));
      }
    });
  }
  // Only this model's equations are counted here, not the base's, and WriteGroups uses the count
  // to bound the residuals.
  m_localEqnCount = count - start;
  return SetLocalEqnCount(count);
}

// Interior: 20 19 D2DX2(i, j) D2DY2(i, j) f; edges: 20 VALUE(i, j) g.
int QX_POISSON2D::JacPattern(int*& rows, int*& cols, QX_EquationType** types) {
  ResetExpressions();
  int count = QX_ModelTypeEx::JacPattern(rows, cols, types);
  // AddTerm advances rows past each entry it writes, so rows - start is this model's non-zero
  // count.
  const int* start = rows;
  QX_DISTRIBUTION2D& u = *U;
  for (int g = 1; g <= kGroups; ++g) {
    Walk<example::ReadFv>(g, [&](const Equation& e) {
      AddEquation(e.kind == Kind::Interior ? "Poisson" : "Edge", count, m_groupBase + g);
      // AddEquation has advanced count, so the new equation's index is count - 1.
      const int equation = count - 1;
      AddOp(kSubtract, equation);
      if (e.kind == Kind::Interior) {
        AddOp(kAdd, equation);
        AddTerm(&u.D2DX2(e.i, e.j), rows, cols, equation);
        AddTerm(&u.D2DY2(e.i, e.j), rows, cols, equation);
      } else {
        AddTerm(&(*u.VALUE)(e.i, e.j), rows, cols, equation);
      }
      // The given value f or g enters as a constant term after the variable terms.
      AddTerm(Given(e), equation);
    });
  }
  m_localNonZeroCount = static_cast<int>(rows - start);
  return count;
}

int QX_POISSON2D::Residuals(double* values, int group, int position) {
  const int at = QX_ModelTypeEx::Residuals(values, group, position);
  if (at < 0) return at;
  QX_DISTRIBUTION2D& u = *U;
  return example::WriteGroups(*this, m_groupBase, kGroups, group, at, m_localEqnCount,
                              &QX_ModelType::AddEqnsInGroup, [&](int g, int& p, int end) {
                                bool inside = true;
                                Walk<example::ReadFv>(g, [&](const Equation& e) {
                                  // Once a write would land at or past end, nothing more is
                                  // written and the group reports false, which makes WriteGroups
                                  // return -1.
                                  if (!inside || p < 0 || p >= end) {
                                    inside = false;
                                    return;
                                  }
                                  const double left = e.kind == Kind::Interior
                                                          ? u.D2DX2(e.i, e.j).fv() + u.D2DY2(e.i, e.j).fv()
                                                          : (*u.VALUE)(e.i, e.j).fv();
                                  // For example, an interior node with D2DX2 = 2, D2DY2 = 2 and f
                                  // = 4 gives a residual of 0.
                                  values[p++] = left - Given(e);
                                });
                                return inside;
                              });
}

// Every term enters with the factor 1.
int QX_POISSON2D::Jacobian(double* values, int group, int position) {
  const int at = QX_ModelTypeEx::Jacobian(values, group, position);
  if (at < 0) return at;
  return example::WriteGroups(*this, m_groupBase, kGroups, group, at, m_localNonZeroCount,
                              &QX_ModelType::AddNZsandProcsInGroup, [&](int g, int& p, int end) {
                                bool inside = true;
                                Walk<example::ReadFv>(g, [&](const Equation& e) {
                                  // The whole equation must fit before any value is written: two
                                  // values for an interior equation and one for an edge, as in the
                                  // pattern.
                                  const int terms = e.kind == Kind::Interior ? 2 : 1;
                                  if (!inside || p < 0 || p + terms > end) {
                                    inside = false;
                                    return;
                                  }
                                  for (int t = 0; t < terms; ++t) values[p++] = 1.0;
                                });
                                return inside;
                              });
}
