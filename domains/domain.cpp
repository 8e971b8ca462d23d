// The domain's declaration and dimensions; its assignments are the node
// layout (node_layout.cpp).
#include "qxbase/domains/domain.h"

#include "qxbase/framework/declare.h"

template class qx::TypeFrame<QX_DOMAIN, QX_ModelTypeEx>;

QX_DOMAIN::QX_DOMAIN(bool construct) {
  if (construct) Construct();
}
QX_DOMAIN::~QX_DOMAIN() = default;
QX_DOMAIN& QX_DOMAIN::operator=(const QX_DOMAIN& other) = default;
const char* QX_DOMAIN::QX_ContainerId() { return "Model DOMAIN\t2006.5"; }

// Each index set is declared just before its array.
void QX_DOMAIN::Construct() {
  qx::Declare(*this, QX_SECTION_SET1, "QX_SECTION_SET1");
  qx::Declare(*this, SECTION, "SECTION");
  qx::Declare(*this, LENGTH, "LENGTH", "Domain length");
  qx::Declare(*this, SPACINGPREFERENCE, "SPACINGPREFERENCE", "Preferred node spacing for domain");
  qx::Declare(*this, QX_VALUE_SET1, "QX_VALUE_SET1");
  qx::Declare(*this, VALUE, "VALUE", "DO NOT EDIT - Location of each node in domain");
  qx::Declare(*this, USERNOTES, "USERNOTES");
  qx::DeclareSignalPort(*this, INPUTSIGNAL, "INPUTSIGNAL", qx::kInputSide);
  qx::DeclareSignalPort(*this, OUTPUTSIGNAL, "OUTPUTSIGNAL", qx::kOutputSide);
  qx::Declare(*this, DISCRETIZATIONMETHOD, "DISCRETIZATIONMETHOD", "Method used to calculate partial derivatives");
  qx::Declare(*this, NUMSECTIONS, "NUMSECTIONS", "Number of sections in the domain");
  qx::Declare(*this, MINNODECOUNT, "MINNODECOUNT");
  qx::Declare(*this, NUMPOLYPOINTS, "NUMPOLYPOINTS");
  qx::Declare(*this, QX_POLYPOINT_SET1, "QX_POLYPOINT_SET1");
  qx::Declare(*this, POLYPOINT, "POLYPOINT");
  qx::Declare(*this, HIGHESTORDERDERIVATIVE, "HIGHESTORDERDERIVATIVE");
  qx::Declare(*this, INTERIOR, "INTERIOR");
  // The text says element; the property holds the index of the last node.
  qx::Declare(*this, ENDNODE, "ENDNODE", "DO NOT EDIT - Index of the rightmost element in domain");
}

void QX_DOMAIN::DimensionArrays() {
  (*SECTION).SetDim(QX_SECTION_SET1);
  (*VALUE).SetDim(QX_VALUE_SET1);
  POLYPOINT.SetDim(QX_POLYPOINT_SET1);
}

QX_EXPORT_TYPE(DOMAIN)
