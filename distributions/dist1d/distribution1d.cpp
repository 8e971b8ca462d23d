/*
 * Declares the 1-D distribution's members to the host, then writes the statements that size its
 * index sets and derive its used derivative order. Construct registers the members by name.
 * IndexSetStatements bounds each set by the x domain's end node, the used order and the integral
 * list. DimensionArrays ties each array to its set, and Assignments takes the orders from the x
 * domain.
 */
#include "qxbase/distributions/dist1d/distribution1d.h"

#include "qxbase/framework/declare.h"
#include "qxbase/framework/helpers.h"

template class qx::TypeFrame<QX_DISTRIBUTION1D, QX_ModelTypeEx>;

// A false argument skips Construct, leaving the members undeclared.
QX_DISTRIBUTION1D::QX_DISTRIBUTION1D(bool construct) {
  if (construct) Construct();
}

// Defined here so the class's tables and equation operations live in the library.
QX_DISTRIBUTION1D::~QX_DISTRIBUTION1D() = default;
QX_DISTRIBUTION1D& QX_DISTRIBUTION1D::operator=(const QX_DISTRIBUTION1D& other) = default;
const char* QX_DISTRIBUTION1D::QX_ContainerId() { return "Model DISTRIBUTION1D\t2006.5"; }

void QX_DISTRIBUTION1D::Construct() {
  qx::Declare(*this, XDOMAIN, "XDOMAIN");
  qx::Declare(*this, QX_VALUE_SET1, "QX_VALUE_SET1");
  qx::Declare(*this, VALUE, "VALUE", "Variable value at a node point");
  qx::Declare(*this, USERNOTES, "USERNOTES");
  qx::DeclareSignalPort(*this, INPUTSIGNAL, "INPUTSIGNAL", qx::kInputSide);
  qx::DeclareSignalPort(*this, OUTPUTSIGNAL, "OUTPUTSIGNAL", qx::kOutputSide);
  qx::Declare(*this, HIGHESTORDERXDERIVATIVE, "HIGHESTORDERXDERIVATIVE");
  qx::Declare(*this, HIGHESTORDERXDERIVATIVEUSED, "HIGHESTORDERXDERIVATIVEUSED");
  qx::Declare(*this, INTEGRALS, "INTEGRALS", "Integrals to be calculated. Valid value: idx");
  qx::Declare(*this, QX_DDX_SET1, "QX_DDX_SET1");
  qx::Declare(*this, DDX, "DDX", "1st-order partial deriv wrt x");
  qx::Declare(*this, QX_D2DX2_SET1, "QX_D2DX2_SET1");
  qx::Declare(*this, D2DX2, "D2DX2", "2nd-order partial deriv wrt x");
  qx::Declare(*this, QX_IDX_SET1, "QX_IDX_SET1");
  qx::Declare(*this, IDX, "IDX", "integral of distributed variable over X domain");
}

// A flag of 0 in IndexSetStatements leaves DDX over {0} only and D2DX2 and IDX empty.
void QX_DISTRIBUTION1D::DimensionArrays() {
  (*VALUE).SetDim(QX_VALUE_SET1);
  (*DDX).SetDim(QX_DDX_SET1);
  (*D2DX2).SetDim(QX_D2DX2_SET1);
  (*IDX).SetDim(QX_IDX_SET1);
}

// Optional arrays are sized by folding a flag of 0 or 1 into the bounds of
// their first index: [0 : f·E] for first derivatives, [1 : f·E] within the
// domain's interior for second derivatives, [0 : (2f-1)·E] for integrals.
void QX_DISTRIBUTION1D::IndexSetStatements(qx::Statements& statements) {
  // Read at each call, so every set sees the end node's current value.
  const auto endNode = [&] { return (*(*XDOMAIN).ENDNODE).v(); };
  const auto flag = [](bool on) { return on ? 1 : 0; };

  statements.InitialiseSet(QX_VALUE_SET1, QX_IntSetValue(0, endNode()), 1);

  // With E = 20 and used order 2, d1 = 1 and DDX runs over [0 : 20]; with used order 0 it is [0 :
  // 0].
  const int d1 = flag((*HIGHESTORDERXDERIVATIVEUSED).v() > 0);
  statements.InitialiseSet(QX_DDX_SET1, QX_IntSetValue(0, qx::Times(d1, endNode())), 2);

  const int d2 = flag((*HIGHESTORDERXDERIVATIVEUSED).v() > 1);
  // With E = 20 and d2 = 1 this is [1 : 20] cut to the interior; with d2 = 0, [1 : 0] is already
  // empty.
  QX_IntSetValue secondDerivatives(1, qx::Times(d2, endNode()));
  secondDerivatives *= (*(*XDOMAIN).INTERIOR).v();
  statements.InitialiseSet(QX_D2DX2_SET1, secondDerivatives, 3);

  // When "idx" is listed, c = 1 and IDX runs over [0 : E]; otherwise the bound is -E, empty for E
  // > 0.
  const int c = SetContainsName("idx", (*INTEGRALS).v());
  statements.InitialiseSet(QX_IDX_SET1, QX_IntSetValue(0, qx::Times(2 * c - 1, endNode())), 4);
}

void QX_DISTRIBUTION1D::Assignments(qx::Statements& statements) {
  statements.Assign(HIGHESTORDERXDERIVATIVE, (*(*XDOMAIN).HIGHESTORDERDERIVATIVE).v(), 5);
  statements.Assign(HIGHESTORDERXDERIVATIVEUSED, (*HIGHESTORDERXDERIVATIVE).v(), 6);
  // A domain built for second derivatives raises the used order to 2 where the declared order is
  // 1.
  if ((*(*XDOMAIN).HIGHESTORDERDERIVATIVE).v() == 2 && (*HIGHESTORDERXDERIVATIVE).v() == 1)
    statements.Assign(HIGHESTORDERXDERIVATIVEUSED, 2, 7);
  statements.Assign(INTEGRALS, "None", 8);
}

QX_EXPORT_TYPE(DISTRIBUTION1D)

template class QX_External<QX_DISTRIBUTION1D>;
// The header declares both extern, so their code comes from here.
template class QX_Virtual<QX_DISTRIBUTION1D>;
