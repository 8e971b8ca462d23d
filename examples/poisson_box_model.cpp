/*
 * Builds the Poisson equations on a 2-D or 3-D distribution with one template, which is made for
 * both distributions at the end. At and Domain hide the axis count, Walk lists the nodes of a
 * group, Terms lists one equation's distribution entries, and Given evaluates source or boundary
 * at a node. The four host operations combine these, so every operation sees the same equations in
 * the same order and the same terms within each. As in the 2-D model, the set-up fills m_groupBase
 * and m_localEqnCount, and the pattern fills m_localNonZeroCount, which bound the later writes
 * through WriteGroups.
 */
#include "examples/poisson_box_model.h"

#include <vector>

#include "examples/host_groups.h"
#include "qxbase/framework/declare.h"

namespace {

constexpr int kAdd = 19;
constexpr int kSubtract = 20;

template <class Array>
auto& At(Array& array, const std::array<int, 3>& n) {
  // The three-index call is used when the array takes one; otherwise the third index of the node
  // is ignored.
  if constexpr (requires { array(0, 0, 0); }) return array(n[0], n[1], n[2]);
  else return array(n[0], n[1]);
}

// The members of a set value, ascending.
template <class Read>
std::vector<int> Members(const QX_SetValue& set, const Read& read) {
  std::vector<int> members;
  QX_IntegerSetIter member(set);
  while (member.Next()) members.push_back(read(member));
  return members;
}

}  // namespace

template <class Distribution>
QX_POISSONBOX<Distribution>::QX_POISSONBOX(bool construct) {
  if (construct) Construct();
}

template <class Distribution>
void QX_POISSONBOX<Distribution>::Construct() {
  qx::Declare(*this, U, "U");
}

template <class Distribution>
QX_DOMAIN& QX_POISSONBOX<Distribution>::Domain(int axis) {
  Distribution& u = *U;
  // For a 2-D box, axis 2 would fall through to the y domain, but Walk and Given ask only for axes
  // below kAxes.
  if constexpr (kAxes == 3) {
    if (axis == 2) return *u.ZDOMAIN;
  }
  return axis == 0 ? *u.XDOMAIN : *u.YDOMAIN;
}

// Group 1: the interior product, the last axis outermost; group 2: every node
// with an index at 0 or at its ENDNODE, in the same order.
template <class Distribution>
template <class Read, class Visit>
void QX_POISSONBOX<Distribution>::Walk(int group, Visit&& visit) {
  const Read read;
  // Axes that are not used keep the single index 0, so for a 2-D box the k loop runs once.
  std::vector<int> along[3] = {{0}, {0}, {0}};
  int end[3] = {0, 0, 0};
  for (int axis = 0; axis < kAxes; ++axis) {
    QX_DOMAIN& domain = Domain(axis);
    end[axis] = read(*domain.ENDNODE);
    if (group == 1) {
      along[axis] = Members(read(*domain.INTERIOR), read);
    } else {
      along[axis].clear();
      for (int n = 0; n <= end[axis]; ++n) along[axis].push_back(n);
    }
  }
  // The boundary walks the whole box in this order, k outermost, and keeps each node that has any
  // index at 0 or at its end, so each corner appears once. With ENDNODE 2 on both axes of a 2-D
  // box, that gives 8 nodes, all but (1, 1).
  for (int k : along[2]) {
    for (int j : along[1]) {
      for (int i : along[0]) {
        const Node node = {i, j, k};
        bool onBoundary = false;
        // Only the axes in use are tested. Otherwise the unused k = 0, which equals its end 0,
        // would mark every node.
        for (int axis = 0; axis < kAxes; ++axis) onBoundary |= node[axis] == 0 || node[axis] == end[axis];
        // Group 1 ignores the test, so its nodes are exactly the product of the interior sets.
        if (group == 1 || onBoundary) visit(node);
      }
    }
  }
}

template <class Distribution>
template <class Visit>
void QX_POISSONBOX<Distribution>::Terms(int group, const Node& node, Visit&& visit) {
  Distribution& u = *U;
  // A boundary equation has the single VALUE term. An interior equation has one second derivative
  // per axis in x, y, z order, and the pattern, residuals and Jacobian all share that order.
  if (group == 2) return visit(At(*u.VALUE, node));
  visit(At(u.D2DX2, node));
  visit(At(u.D2DY2, node));
  if constexpr (kAxes == 3) visit(At(u.D2DZ2, node));
}

template <class Distribution>
double QX_POISSONBOX<Distribution>::Given(int group, const Node& node) {
  // Coordinates of axes not in use stay 0.0, so a field given a 2-D node sees z = 0.
  Point at = {0.0, 0.0, 0.0};
  for (int axis = 0; axis < kAxes; ++axis) at[axis] = (*Domain(axis).VALUE)(node[axis]).fv();
  const Field field = group == 1 ? source : boundary;
  return field ? field(at) : 0.0;
}

template <class Distribution>
int QX_POISSONBOX<Distribution>::SetUpEquations() {
  int count = QX_ModelTypeEx::SetUpEquations();
  if (count < 0) return count;
  // To the host, this model's group g is m_groupBase + g, counted from the last group read after
  // the base set-up.
  this->m_groupBase = QX_ModelType::m_stLastGroup;
  const int start = count;
  for (int g = 1; g <= kGroups; ++g) {
    Walk<example::ReadV>(g, [&](const Node& node) {
      this->SetGroupLimits(this->m_groupBase + g);
      ++count;
      Terms(g, node, [&](auto& term) { this->AddNonZero(term); });
    });
  }
  this->m_localEqnCount = count - start;
  return this->SetLocalEqnCount(count);
}

// Interior: 20 19 (19) D2DX2 D2DY2 (D2DZ2) f; boundary: 20 VALUE g.
template <class Distribution>
int QX_POISSONBOX<Distribution>::JacPattern(int*& rows, int*& cols, QX_EquationType** types) {
  this->ResetExpressions();
  int count = QX_ModelTypeEx::JacPattern(rows, cols, types);
  // AddTerm advances rows, so rows - start is this model's non-zero count.
  const int* start = rows;
  for (int g = 1; g <= kGroups; ++g) {
    Walk<example::ReadFv>(g, [&](const Node& node) {
      this->AddEquation(g == 1 ? "Laplace" : "Boundary", count, this->m_groupBase + g);
      const int equation = count - 1;
      this->AddOp(kSubtract, equation);
      if (g == 1) {
        // There are kAxes - 1 additions for the kAxes derivative terms: one for 2-D and two for
        // 3-D.
        for (int sum = 1; sum < kAxes; ++sum) this->AddOp(kAdd, equation);
      }
      Terms(g, node, [&](auto& term) { this->AddTerm(&term, rows, cols, equation); });
      this->AddTerm(Given(g, node), equation);
    });
  }
  this->m_localNonZeroCount = static_cast<int>(rows - start);
  return count;
}

template <class Distribution>
int QX_POISSONBOX<Distribution>::Residuals(double* values, int group, int position) {
  const int at = QX_ModelTypeEx::Residuals(values, group, position);
  if (at < 0) return at;
  return example::WriteGroups(*this, this->m_groupBase, kGroups, group, at, this->m_localEqnCount,
                              &QX_ModelType::AddEqnsInGroup, [&](int g, int& p, int end) {
                                bool inside = true;
                                Walk<example::ReadFv>(g, [&](const Node& node) {
                                  // Once a residual would land at or past end, nothing more is
                                  // written and WriteGroups returns -1.
                                  if (!inside || p < 0 || p >= end) {
                                    inside = false;
                                    return;
                                  }
                                  double left = 0.0;
                                  bool first = true;
                                  Terms(g, node, [&](auto& term) {
                                    left = first ? term.fv() : left + term.fv();
                                    first = false;
                                  });
                                  // For example, in 3-D the derivatives 1, 2 and 3 with a source
                                  // of 6 give a residual of 0.
                                  values[p++] = left - Given(g, node);
                                });
                                return inside;
                              });
}

// Every term enters with the factor 1.
template <class Distribution>
int QX_POISSONBOX<Distribution>::Jacobian(double* values, int group, int position) {
  const int at = QX_ModelTypeEx::Jacobian(values, group, position);
  if (at < 0) return at;
  return example::WriteGroups(*this, this->m_groupBase, kGroups, group, at, this->m_localNonZeroCount,
                              &QX_ModelType::AddNZsandProcsInGroup, [&](int g, int& p, int end) {
                                bool inside = true;
                                Walk<example::ReadFv>(g, [&](const Node&) {
                                  // The count matches Terms: kAxes values for an interior equation
                                  // and one for a boundary equation. The whole equation must fit
                                  // before any value is written.
                                  const int terms = g == 1 ? kAxes : 1;
                                  if (!inside || p < 0 || p + terms > end) {
                                    inside = false;
                                    return;
                                  }
                                  for (int t = 0; t < terms; ++t) values[p++] = 1.0;
                                });
                                return inside;
                              });
}

// The member templates are defined only in this file, so these two instances are the ones other
// files link against.
template class QX_POISSONBOX<QX_DISTRIBUTION2D>;
template class QX_POISSONBOX<QX_DISTRIBUTION3D>;
