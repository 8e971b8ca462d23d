/*
 * Declares the 3-D distribution's members, binds each array to its index sets, and computes those
 * sets and the derivative orders as numbered statements. Construct names every member.
 * DimensionArrays ties each array to three sets; for D2DY2 and D2DZ2, one of those is the y or z
 * domain's own INTERIOR set. IndexSetStatements writes statements 1 to 40, switching each optional
 * array on or off through the bound of its first index only. Assignments writes statements 41 to
 * 50, taking the declared orders from the domains, deriving the used orders and giving INTEGRALS
 * its default.
 */
#include "qxbase/distributions/dist3d/distribution3d.h"

#include <climits>
#include <initializer_list>

#include "qxbase/framework/declare.h"
#include "qxbase/framework/helpers.h"

// Explicit instantiation of the type frame for this class.
template class qx::TypeFrame<QX_DISTRIBUTION3D, QX_ModelTypeEx>;

namespace {

int Flag(bool on) { return on ? 1 : 0; }

// Reads the domain's current ENDNODE value; the result does not follow later changes to it.
int EndNode(QX_External<QX_DOMAIN>& domain) { return (*(*domain).ENDNODE).v(); }

// [0 : E] of the domain, read now.
QX_IntSetValue EveryNode(QX_External<QX_DOMAIN>& domain) { return QX_IntSetValue(0, EndNode(domain)); }

// {0} ∪ (INTERIOR ∪ {ENDNODE}): every node of the domain, whatever its
// interior holds. {0} is written as (0, INT_MIN), the host's one-element range;
// (0, -1) would be empty and drop node 0.
QX_IntSetValue AllNodes(QX_External<QX_DOMAIN>& domain) {
  const int endNode = EndNode(domain);
  QX_IntSetValue nodes((*(*domain).INTERIOR).v());
  // For example, with INTERIOR {2, 3} and end node 5, nodes becomes {2, 3, 5} and all becomes {0,
  // 2, 3, 5}, while EveryNode would give [0 : 5].
  nodes += endNode;
  QX_IntSetValue all(0, INT_MIN);
  all += nodes;
  return all;
}

// 1 when INTEGRALS holds any of the codes, tested in their order up to the
// first hit; 0 otherwise.
int HoldsAny(QX_STRINGSET& integrals, std::initializer_list<const char*> codes) {
  for (const char* code : codes) {
    if (SetContainsName(code, (*integrals).v())) return 1;
  }
  // An empty code list gives 0.
  return 0;
}

// Statements k, k+1, k+2 of an array over every y and z node: its first set
// takes `first`, its second and third [0 : YE] and [0 : ZE].
void InitialiseNodeSets(qx::Statements& statements, int k, QX_DISTRIBUTION3D& model, QX_INTEGERSET& set1,
                        const QX_SetValue& first, QX_INTEGERSET& set2, QX_INTEGERSET& set3) {
  // The second and third sets always span every y and z node, so only `first` switches the array
  // on or off. With k = 4, the three statements are numbered 4, 5 and 6.
  statements.InitialiseSet(set1, first, k);
  statements.InitialiseSet(set2, EveryNode(model.YDOMAIN), k + 1);
  statements.InitialiseSet(set3, EveryNode(model.ZDOMAIN), k + 2);
}

}  // namespace

// A member-wise copy of every declared member.
QX_DISTRIBUTION3D& QX_DISTRIBUTION3D::operator=(const QX_DISTRIBUTION3D& other) = default;

// Passing false skips Construct, so this constructor then declares no member.
QX_DISTRIBUTION3D::QX_DISTRIBUTION3D(bool construct) {
  if (construct) Construct();
}

// Defined here so the class's tables and equation operations live in the library.
QX_DISTRIBUTION3D::~QX_DISTRIBUTION3D() = default;

const char* QX_DISTRIBUTION3D::QX_ContainerId() { return "Model DISTRIBUTION3D\t2006.5"; }

// Each member is declared under its own name, some with a description; D2DY2 and D2DZ2 declare
// only two of their three sets.
void QX_DISTRIBUTION3D::Construct() {
  qx::Declare(*this, XDOMAIN, "XDOMAIN");
  qx::Declare(*this, YDOMAIN, "YDOMAIN");
  qx::Declare(*this, ZDOMAIN, "ZDOMAIN");
  qx::Declare(*this, QX_VALUE_SET1, "QX_VALUE_SET1");
  qx::Declare(*this, QX_VALUE_SET2, "QX_VALUE_SET2");
  qx::Declare(*this, QX_VALUE_SET3, "QX_VALUE_SET3");
  qx::Declare(*this, VALUE, "VALUE", "Variable value at a node point");
  qx::Declare(*this, USERNOTES, "USERNOTES");
  // The two signal ports differ only in the side they are declared on.
  qx::DeclareSignalPort(*this, INPUTSIGNAL, "INPUTSIGNAL", qx::kInputSide);
  qx::DeclareSignalPort(*this, OUTPUTSIGNAL, "OUTPUTSIGNAL", qx::kOutputSide);
  qx::Declare(*this, HIGHESTORDERXDERIVATIVE, "HIGHESTORDERXDERIVATIVE");
  qx::Declare(*this, HIGHESTORDERYDERIVATIVE, "HIGHESTORDERYDERIVATIVE");
  qx::Declare(*this, HIGHESTORDERZDERIVATIVE, "HIGHESTORDERZDERIVATIVE");
  qx::Declare(*this, HIGHESTORDERXDERIVATIVEUSED, "HIGHESTORDERXDERIVATIVEUSED");
  qx::Declare(*this, HIGHESTORDERYDERIVATIVEUSED, "HIGHESTORDERYDERIVATIVEUSED");
  qx::Declare(*this, HIGHESTORDERZDERIVATIVEUSED, "HIGHESTORDERZDERIVATIVEUSED");
  // IndexSetStatements matches these exact lowercase codes against INTEGRALS.
  qx::Declare(*this, INTEGRALS, "INTEGRALS",
              "Integrals to be calculated. Valid values: idx, idy, idz, idxdy, idxdz, idydz, idxdydz");

  qx::Declare(*this, QX_DDX_SET1, "QX_DDX_SET1");
  qx::Declare(*this, QX_DDX_SET2, "QX_DDX_SET2");
  qx::Declare(*this, QX_DDX_SET3, "QX_DDX_SET3");
  qx::Declare(*this, DDX, "DDX", "1st-order partial deriv wrt x");
  qx::Declare(*this, QX_DDY_SET1, "QX_DDY_SET1");
  qx::Declare(*this, QX_DDY_SET2, "QX_DDY_SET2");
  qx::Declare(*this, QX_DDY_SET3, "QX_DDY_SET3");
  qx::Declare(*this, DDY, "DDY", "1st-order partial deriv wrt y");
  qx::Declare(*this, QX_DDZ_SET1, "QX_DDZ_SET1");
  qx::Declare(*this, QX_DDZ_SET2, "QX_DDZ_SET2");
  qx::Declare(*this, QX_DDZ_SET3, "QX_DDZ_SET3");
  qx::Declare(*this, DDZ, "DDZ", "1st-order partial deriv wrt z");

  qx::Declare(*this, QX_D2DX2_SET1, "QX_D2DX2_SET1");
  qx::Declare(*this, QX_D2DX2_SET2, "QX_D2DX2_SET2");
  qx::Declare(*this, QX_D2DX2_SET3, "QX_D2DX2_SET3");
  qx::Declare(*this, D2DX2, "D2DX2", "2nd-order partial deriv wrt x");
  // No QX_D2DY2_SET2 exists: DimensionArrays gives D2DY2's second index the y domain's INTERIOR.
  qx::Declare(*this, QX_D2DY2_SET1, "QX_D2DY2_SET1");
  qx::Declare(*this, QX_D2DY2_SET3, "QX_D2DY2_SET3");
  qx::Declare(*this, D2DY2, "D2DY2", "2nd-order partial deriv wrt y");
  // No QX_D2DZ2_SET3 exists: DimensionArrays gives D2DZ2's third index the z domain's INTERIOR.
  qx::Declare(*this, QX_D2DZ2_SET1, "QX_D2DZ2_SET1");
  qx::Declare(*this, QX_D2DZ2_SET2, "QX_D2DZ2_SET2");
  qx::Declare(*this, D2DZ2, "D2DZ2", "2nd-order partial deriv wrt z");

  qx::Declare(*this, QX_IDX_SET1, "QX_IDX_SET1");
  qx::Declare(*this, QX_IDX_SET2, "QX_IDX_SET2");
  qx::Declare(*this, QX_IDX_SET3, "QX_IDX_SET3");
  qx::Declare(*this, IDX, "IDX", "integral of distributed variable wrt x");
  qx::Declare(*this, QX_IDY_SET1, "QX_IDY_SET1");
  qx::Declare(*this, QX_IDY_SET2, "QX_IDY_SET2");
  qx::Declare(*this, QX_IDY_SET3, "QX_IDY_SET3");
  qx::Declare(*this, IDY, "IDY", "integral of distributed variable wrt y");
  qx::Declare(*this, QX_IDZ_SET1, "QX_IDZ_SET1");
  qx::Declare(*this, QX_IDZ_SET2, "QX_IDZ_SET2");
  qx::Declare(*this, QX_IDZ_SET3, "QX_IDZ_SET3");
  qx::Declare(*this, IDZ, "IDZ", "integral of distributed variable wrt z");
  qx::Declare(*this, QX_IDXDY_SET1, "QX_IDXDY_SET1");
  qx::Declare(*this, QX_IDXDY_SET2, "QX_IDXDY_SET2");
  qx::Declare(*this, QX_IDXDY_SET3, "QX_IDXDY_SET3");
  qx::Declare(*this, IDXDY, "IDXDY", "integral of distributed variable wrt x and y");
  qx::Declare(*this, QX_IDXDZ_SET1, "QX_IDXDZ_SET1");
  qx::Declare(*this, QX_IDXDZ_SET2, "QX_IDXDZ_SET2");
  qx::Declare(*this, QX_IDXDZ_SET3, "QX_IDXDZ_SET3");
  qx::Declare(*this, IDXDZ, "IDXDZ", "integral of distributed variable wrt x and z");
  qx::Declare(*this, QX_IDYDZ_SET1, "QX_IDYDZ_SET1");
  qx::Declare(*this, QX_IDYDZ_SET2, "QX_IDYDZ_SET2");
  qx::Declare(*this, QX_IDYDZ_SET3, "QX_IDYDZ_SET3");
  qx::Declare(*this, IDYDZ, "IDYDZ", "integral of distributed variable wrt y and z");
  qx::Declare(*this, QX_IDXDYDZ_SET1, "QX_IDXDYDZ_SET1");
  qx::Declare(*this, QX_IDXDYDZ_SET2, "QX_IDXDYDZ_SET2");
  qx::Declare(*this, QX_IDXDYDZ_SET3, "QX_IDXDYDZ_SET3");
  qx::Declare(*this, IDXDYDZ, "IDXDYDZ", "integral of distributed variable wrt x, y and z");
}

// Binds each array to the index sets that IndexSetStatements fills, so an array's extent is set by
// those statements and not here.
void QX_DISTRIBUTION3D::DimensionArrays() {
  (*VALUE).SetDim(QX_VALUE_SET1, QX_VALUE_SET2, QX_VALUE_SET3);
  DDX.SetDim(QX_DDX_SET1, QX_DDX_SET2, QX_DDX_SET3);
  DDY.SetDim(QX_DDY_SET1, QX_DDY_SET2, QX_DDY_SET3);
  DDZ.SetDim(QX_DDZ_SET1, QX_DDZ_SET2, QX_DDZ_SET3);
  D2DX2.SetDim(QX_D2DX2_SET1, QX_D2DX2_SET2, QX_D2DX2_SET3);
  // The domains' own sets, so the arrays follow their interiors.
  D2DY2.SetDim(QX_D2DY2_SET1, (*YDOMAIN).INTERIOR, QX_D2DY2_SET3);
  D2DZ2.SetDim(QX_D2DZ2_SET1, QX_D2DZ2_SET2, (*ZDOMAIN).INTERIOR);
  IDX.SetDim(QX_IDX_SET1, QX_IDX_SET2, QX_IDX_SET3);
  IDY.SetDim(QX_IDY_SET1, QX_IDY_SET2, QX_IDY_SET3);
  IDZ.SetDim(QX_IDZ_SET1, QX_IDZ_SET2, QX_IDZ_SET3);
  IDXDY.SetDim(QX_IDXDY_SET1, QX_IDXDY_SET2, QX_IDXDY_SET3);
  IDXDZ.SetDim(QX_IDXDZ_SET1, QX_IDXDZ_SET2, QX_IDXDZ_SET3);
  IDYDZ.SetDim(QX_IDYDZ_SET1, QX_IDYDZ_SET2, QX_IDYDZ_SET3);
  IDXDYDZ.SetDim(QX_IDXDYDZ_SET1, QX_IDXDYDZ_SET2, QX_IDXDYDZ_SET3);
}

// Every optional array is sized by folding its flag f (0 or 1) into the bound
// of its first, x, index, whatever the array's direction: [0 : f·XE] for first
// derivatives, [1 : f·XE] within the x interior or [0 : f·XE] within ALL(X)
// for second derivatives, [0 : (2f-1)·XE] for integrals. Off, an array keeps
// the slice x = 0 or, for D2DX2 and the integrals, none (integrals keep it
// when XE = 0).
void QX_DISTRIBUTION3D::IndexSetStatements(qx::Statements& statements) {
  // Scales XE by the factor; with XE = 8, factors 1, 0 and -1 give 8, 0 and -8.
  const auto xScaled = [&](int factor) { return qx::Times(factor, EndNode(XDOMAIN)); };
  // 1 when the used order exceeds `above`: 0 for first derivatives, 1 for second. A used order of
  // 1 gives 1 for DDX but 0 for D2DX2.
  const auto used = [](QX_INTEGERPARAMETER& order, int above) { return Flag((*order).v() > above); };
  const auto integral = [&](std::initializer_list<const char*> codes) {
    // With XE = 10 and no matching code, 2·0 - 1 = -1 gives (0, -10); with a match it gives (0,
    // 10).
    return QX_IntSetValue(0, xScaled(2 * HoldsAny(INTEGRALS, codes) - 1));
  };

  // VALUE is never optional: its first set is every x node, in statements 1 to 3.
  InitialiseNodeSets(statements, 1, *this, QX_VALUE_SET1, EveryNode(XDOMAIN), QX_VALUE_SET2, QX_VALUE_SET3);
  InitialiseNodeSets(statements, 4, *this, QX_DDX_SET1,
                     QX_IntSetValue(0, xScaled(used(HIGHESTORDERXDERIVATIVEUSED, 0))), QX_DDX_SET2, QX_DDX_SET3);
  InitialiseNodeSets(statements, 7, *this, QX_DDY_SET1,
                     QX_IntSetValue(0, xScaled(used(HIGHESTORDERYDERIVATIVEUSED, 0))), QX_DDY_SET2, QX_DDY_SET3);
  InitialiseNodeSets(statements, 10, *this, QX_DDZ_SET1,
                     QX_IntSetValue(0, xScaled(used(HIGHESTORDERZDERIVATIVEUSED, 0))), QX_DDZ_SET2, QX_DDZ_SET3);

  {
    const QX_IntSetValue interior((*(*XDOMAIN).INTERIOR).v());
    QX_IntSetValue first(1, xScaled(used(HIGHESTORDERXDERIVATIVEUSED, 1)));
    // For example, with XE = 10 and INTERIOR {1 … 9}, a flag of 1 gives [1 : 10] ∩ {1 … 9} = {1 …
    // 9}; a flag of 0 gives [1 : 0], which is empty before the intersection.
    first *= interior;
    statements.InitialiseSet(QX_D2DX2_SET1, first, 13);
  }
  // Unlike the first-derivative sets, these take {0} ∪ INTERIOR ∪ {E}, so a node left out of the y
  // or z interior is left out here too.
  statements.InitialiseSet(QX_D2DX2_SET2, AllNodes(YDOMAIN), 14);
  statements.InitialiseSet(QX_D2DX2_SET3, AllNodes(ZDOMAIN), 15);
  {
    const QX_IntSetValue all = AllNodes(XDOMAIN);
    QX_IntSetValue first(0, xScaled(used(HIGHESTORDERYDERIVATIVEUSED, 1)));
    // With XE = 6 and INTERIOR {1 … 5}, a flag of 1 keeps {0 … 6}; a flag of 0 keeps {0}.
    first *= all;
    statements.InitialiseSet(QX_D2DY2_SET1, first, 16);
  }
  // D2DY2 has no second-set statement, so its third set takes number 17 and D2DZ2 starts at 18.
  statements.InitialiseSet(QX_D2DY2_SET3, AllNodes(ZDOMAIN), 17);
  {
    const QX_IntSetValue all = AllNodes(XDOMAIN);
    QX_IntSetValue first(0, xScaled(used(HIGHESTORDERZDERIVATIVEUSED, 1)));
    first *= all;
    statements.InitialiseSet(QX_D2DZ2_SET1, first, 18);
  }
  // The numbers skip D2DZ2's third set, which is the z domain's INTERIOR; the integrals start at
  // 20.
  statements.InitialiseSet(QX_D2DZ2_SET2, AllNodes(YDOMAIN), 19);

  // An integral over several directions also needs those over fewer (IDXDYDZ
  // needs IDX and IDXDY), so a code can widen several arrays.
  InitialiseNodeSets(statements, 20, *this, QX_IDX_SET1, integral({"idx", "idxdy", "idxdz", "idxdydz"}),
                     QX_IDX_SET2, QX_IDX_SET3);
  // Only idy and idydz widen IDY; idxdydz reaches IDX and IDXDY instead.
  InitialiseNodeSets(statements, 23, *this, QX_IDY_SET1, integral({"idy", "idydz"}), QX_IDY_SET2, QX_IDY_SET3);
  InitialiseNodeSets(statements, 26, *this, QX_IDZ_SET1, integral({"idz"}), QX_IDZ_SET2, QX_IDZ_SET3);
  // IDXDY is the source that IDXDYDZ is built from, so idxdydz widens it as well.
  InitialiseNodeSets(statements, 29, *this, QX_IDXDY_SET1, integral({"idxdy", "idxdydz"}), QX_IDXDY_SET2,
                     QX_IDXDY_SET3);
  InitialiseNodeSets(statements, 32, *this, QX_IDXDZ_SET1, integral({"idxdz"}), QX_IDXDZ_SET2, QX_IDXDZ_SET3);
  InitialiseNodeSets(statements, 35, *this, QX_IDYDZ_SET1, integral({"idydz"}), QX_IDYDZ_SET2, QX_IDYDZ_SET3);
  InitialiseNodeSets(statements, 38, *this, QX_IDXDYDZ_SET1, integral({"idxdydz"}), QX_IDXDYDZ_SET2,
                     QX_IDXDYDZ_SET3);
}

// Writes statements 41 to 50: 41–43 the declared orders, 44–46 the used orders, 47–49 the
// used-order raises, and 50 INTEGRALS.
void QX_DISTRIBUTION3D::Assignments(qx::Statements& statements) {
  struct Axis {
    QX_External<QX_DOMAIN>& domain;
    QX_INTEGERPARAMETER& order;
    QX_INTEGERPARAMETER& orderUsed;
  };
  const Axis axes[] = {{XDOMAIN, HIGHESTORDERXDERIVATIVE, HIGHESTORDERXDERIVATIVEUSED},
                       {YDOMAIN, HIGHESTORDERYDERIVATIVE, HIGHESTORDERYDERIVATIVEUSED},
                       {ZDOMAIN, HIGHESTORDERZDERIVATIVE, HIGHESTORDERZDERIVATIVEUSED}};
  // Reads the order that the domain itself declares, at the time of the call.
  const auto domainOrder = [](const Axis& axis) { return (*(*axis.domain).HIGHESTORDERDERIVATIVE).v(); };

  int k = 41;
  for (const Axis& axis : axes) statements.Assign(axis.order, domainOrder(axis), k++);
  // The used order starts as the value the declared order holds when this line runs.
  for (const Axis& axis : axes) statements.Assign(axis.orderUsed, (*axis.order).v(), k++);
  // A domain laid out for second derivatives needs them even where the
  // distribution asked for first derivatives only.
  for (const Axis& axis : axes) {
    // For example, a y domain of order 2 with HIGHESTORDERYDERIVATIVE 1 gets a used order of 2 at
    // statement 48. k advances even when nothing is assigned, so x, y and z keep 47, 48 and 49.
    if (domainOrder(axis) == 2 && (*axis.order).v() == 1) statements.Assign(axis.orderUsed, 2, k);
    ++k;
  }
  // "None" matches no integral code, so while it stands, every integral's first set is [0 : -XE].
  statements.Assign(INTEGRALS, "None", 50);
}

QX_EXPORT_TYPE(DISTRIBUTION3D)

template class QX_External<QX_DISTRIBUTION3D>;
// These match the header's extern template declarations, so both wrapper classes are instantiated
// in this translation unit.
template class QX_Virtual<QX_DISTRIBUTION3D>;
