#include "qxbase/distributions/dist2d/distribution2d.h"

#include <climits>

#include "qxbase/framework/declare.h"
#include "qxbase/framework/helpers.h"

template class qx::TypeFrame<QX_DISTRIBUTION2D, QX_ModelTypeEx>;

namespace {

// Every node of a domain: {0}, its interior and its last node. {0} is the
// host's one-element range (0, INT_MIN).
QX_IntSetValue AllNodes(QX_External<QX_DOMAIN>& domain) {
  QX_IntSetValue interiorAndEnd((*(*domain).INTERIOR).v());
  interiorAndEnd += (*(*domain).ENDNODE).v();
  QX_IntSetValue all(0, INT_MIN);
  all += interiorAndEnd;
  return all;
}

}  // namespace

QX_DISTRIBUTION2D::QX_DISTRIBUTION2D(bool construct) {
  if (construct) Construct();
}

// Defined here so the class's tables, equation operations and assignment
// live in the library and are exported from there.
QX_DISTRIBUTION2D::~QX_DISTRIBUTION2D() = default;
QX_DISTRIBUTION2D& QX_DISTRIBUTION2D::operator=(const QX_DISTRIBUTION2D& other) = default;

const char* QX_DISTRIBUTION2D::QX_ContainerId() { return "Model DISTRIBUTION2D\t2006.5"; }

void QX_DISTRIBUTION2D::Construct() {
  qx::Declare(*this, XDOMAIN, "XDOMAIN");
  qx::Declare(*this, YDOMAIN, "YDOMAIN");
  qx::Declare(*this, QX_VALUE_SET1, "QX_VALUE_SET1");
  qx::Declare(*this, QX_VALUE_SET2, "QX_VALUE_SET2");
  qx::Declare(*this, VALUE, "VALUE", "Variable value at a node point");
  qx::Declare(*this, USERNOTES, "USERNOTES");
  qx::DeclareSignalPort(*this, INPUTSIGNAL, "INPUTSIGNAL", qx::kInputSide);
  qx::DeclareSignalPort(*this, OUTPUTSIGNAL, "OUTPUTSIGNAL", qx::kOutputSide);
  qx::Declare(*this, HIGHESTORDERXDERIVATIVE, "HIGHESTORDERXDERIVATIVE");
  qx::Declare(*this, HIGHESTORDERYDERIVATIVE, "HIGHESTORDERYDERIVATIVE");
  qx::Declare(*this, HIGHESTORDERXDERIVATIVEUSED, "HIGHESTORDERXDERIVATIVEUSED");
  qx::Declare(*this, HIGHESTORDERYDERIVATIVEUSED, "HIGHESTORDERYDERIVATIVEUSED");
  qx::Declare(*this, INTEGRALS, "INTEGRALS", "Integrals to be calculated. Valid values: idx, idy, idxdy");
  qx::Declare(*this, QX_DDX_SET1, "QX_DDX_SET1");
  qx::Declare(*this, QX_DDX_SET2, "QX_DDX_SET2");
  qx::Declare(*this, DDX, "DDX", "1st-order partial deriv wrt x");
  qx::Declare(*this, QX_DDY_SET1, "QX_DDY_SET1");
  qx::Declare(*this, QX_DDY_SET2, "QX_DDY_SET2");
  qx::Declare(*this, DDY, "DDY", "1st-order partial deriv wrt y");
  qx::Declare(*this, QX_D2DX2_SET1, "QX_D2DX2_SET1");
  qx::Declare(*this, QX_D2DX2_SET2, "QX_D2DX2_SET2");
  qx::Declare(*this, D2DX2, "D2DX2", "2nd-order partial deriv wrt x");
  qx::Declare(*this, QX_D2DY2_SET1, "QX_D2DY2_SET1");
  qx::Declare(*this, D2DY2, "D2DY2", "2nd-order partial deriv wrt y");
  qx::Declare(*this, QX_IDX_SET1, "QX_IDX_SET1");
  qx::Declare(*this, QX_IDX_SET2, "QX_IDX_SET2");
  qx::Declare(*this, IDX, "IDX", "integral of distributed variable wrt x");
  qx::Declare(*this, QX_IDY_SET1, "QX_IDY_SET1");
  qx::Declare(*this, QX_IDY_SET2, "QX_IDY_SET2");
  qx::Declare(*this, IDY, "IDY", "integral of distributed variable wrt y");
  qx::Declare(*this, QX_IDXDY_SET1, "QX_IDXDY_SET1");
  qx::Declare(*this, QX_IDXDY_SET2, "QX_IDXDY_SET2");
  qx::Declare(*this, IDXDY, "IDXDY", "integral of distributed variable wrt x and y");
}

void QX_DISTRIBUTION2D::DimensionArrays() {
  (*VALUE).SetDim(QX_VALUE_SET1, QX_VALUE_SET2);
  (*DDX).SetDim(QX_DDX_SET1, QX_DDX_SET2);
  (*DDY).SetDim(QX_DDY_SET1, QX_DDY_SET2);
  (*D2DX2).SetDim(QX_D2DX2_SET1, QX_D2DX2_SET2);
  // The y domain's own set object, so D2DY2 follows that domain's interior.
  (*D2DY2).SetDim(QX_D2DY2_SET1, *(*YDOMAIN).INTERIOR);
  (*IDX).SetDim(QX_IDX_SET1, QX_IDX_SET2);
  (*IDY).SetDim(QX_IDY_SET1, QX_IDY_SET2);
  (*IDXDY).SetDim(QX_IDXDY_SET1, QX_IDXDY_SET2);
}

// The first index of every array is an x node, so every first set is bounded
// by XE, whichever direction its flag belongs to; every second set is a y
// node set. Optional arrays fold a flag of 0 or 1 into their first bound:
// [0 : f·XE] for first derivatives (a flag of 0 leaves {0}), [1 : f·XE] within
// the x interior for D2DX2 (0 leaves it empty), [0 : (2f-1)·XE] for integrals
// (0 leaves it empty).
void QX_DISTRIBUTION2D::IndexSetStatements(qx::Statements& statements) {
  const auto flag = [](bool on) { return on ? 1 : 0; };
  const auto xNodes = [&](int factor) { return QX_IntSetValue(0, qx::Times(factor, (*(*XDOMAIN).ENDNODE).v())); };
  const auto yNodes = [&] { return QX_IntSetValue(0, (*(*YDOMAIN).ENDNODE).v()); };
  const auto xOrderUsed = [&] { return (*HIGHESTORDERXDERIVATIVEUSED).v(); };
  const auto yOrderUsed = [&] { return (*HIGHESTORDERYDERIVATIVEUSED).v(); };
  const auto wanted = [&](const char* code) { return SetContainsName(code, (*INTEGRALS).v()); };

  statements.InitialiseSet(QX_VALUE_SET1, xNodes(1), 1);
  statements.InitialiseSet(QX_VALUE_SET2, yNodes(), 2);
  statements.InitialiseSet(QX_DDX_SET1, xNodes(flag(xOrderUsed() > 0)), 3);
  statements.InitialiseSet(QX_DDX_SET2, yNodes(), 4);
  statements.InitialiseSet(QX_DDY_SET1, xNodes(flag(yOrderUsed() > 0)), 5);
  statements.InitialiseSet(QX_DDY_SET2, yNodes(), 6);

  QX_IntSetValue xSecond(1, qx::Times(flag(xOrderUsed() > 1), (*(*XDOMAIN).ENDNODE).v()));
  xSecond *= (*(*XDOMAIN).INTERIOR).v();
  statements.InitialiseSet(QX_D2DX2_SET1, xSecond, 7);
  statements.InitialiseSet(QX_D2DX2_SET2, AllNodes(YDOMAIN), 8);
  const QX_IntSetValue allX = AllNodes(XDOMAIN);
  QX_IntSetValue ySecond = xNodes(flag(yOrderUsed() > 1));
  ySecond *= allX;
  statements.InitialiseSet(QX_D2DY2_SET1, ySecond, 9);

  // The cell integrals are built from IDX, so "idxdy" sizes IDX too.
  const int cx = (wanted("idx") == 1 || wanted("idxdy") == 1) ? 1 : 0;
  statements.InitialiseSet(QX_IDX_SET1, xNodes(2 * cx - 1), 10);
  statements.InitialiseSet(QX_IDX_SET2, yNodes(), 11);
  statements.InitialiseSet(QX_IDY_SET1, xNodes(2 * wanted("idy") - 1), 12);
  statements.InitialiseSet(QX_IDY_SET2, yNodes(), 13);
  statements.InitialiseSet(QX_IDXDY_SET1, xNodes(2 * wanted("idxdy") - 1), 14);
  statements.InitialiseSet(QX_IDXDY_SET2, yNodes(), 15);
}

void QX_DISTRIBUTION2D::Assignments(qx::Statements& statements) {
  const auto xOrder = [&] { return (*(*XDOMAIN).HIGHESTORDERDERIVATIVE).v(); };
  const auto yOrder = [&] { return (*(*YDOMAIN).HIGHESTORDERDERIVATIVE).v(); };

  statements.Assign(HIGHESTORDERXDERIVATIVE, xOrder(), 16);
  statements.Assign(HIGHESTORDERYDERIVATIVE, yOrder(), 17);
  statements.Assign(HIGHESTORDERXDERIVATIVEUSED, (*HIGHESTORDERXDERIVATIVE).v(), 18);
  statements.Assign(HIGHESTORDERYDERIVATIVEUSED, (*HIGHESTORDERYDERIVATIVE).v(), 19);
  // A domain laid out for second derivatives gets them even where the model
  // was asked for first ones only (a value fixed from outside can say 1).
  if (xOrder() == 2 && (*HIGHESTORDERXDERIVATIVE).v() == 1) statements.Assign(HIGHESTORDERXDERIVATIVEUSED, 2, 20);
  if (yOrder() == 2 && (*HIGHESTORDERYDERIVATIVE).v() == 1) statements.Assign(HIGHESTORDERYDERIVATIVEUSED, 2, 21);
  statements.Assign(INTEGRALS, "None", 22);
}

QX_EXPORT_TYPE(DISTRIBUTION2D)

template class QX_External<QX_DISTRIBUTION2D>;
template class QX_Virtual<QX_DISTRIBUTION2D>;
