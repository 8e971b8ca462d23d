// A one-dimensional domain: the user's length, method and number of sections,
// and the node layout computed from them (sections, interior nodes, last node,
// node locations). It has no equations; the distributions read its layout.
#pragma once

#include "qxbase/domains/section_data_model.h"
#include "qxbase/framework/arrays.h"
#include "qxbase/framework/references.h"
#include "qxbase/framework/type_frame.h"
#include "qxbase/types/parameter_types.h"
#include "qxbase/types/ports.h"

QX_DECLARE_EXPORTS(DOMAIN)

class QXLIB_API QX_DOMAIN : public qx::TypeFrame<QX_DOMAIN, QX_ModelTypeEx> {
  QX_TYPE_FRAME(QX_DOMAIN, QX_ModelTypeEx);

 public:
  explicit QX_DOMAIN(bool construct = true);
  ~QX_DOMAIN() override;
  QX_DOMAIN& operator=(const QX_DOMAIN& other);
  static const char* QX_ContainerId();
  void Construct();

  // Helpers of the node layout. The iterator is the layout's section loop.
  // Sum of NODECOUNT over the sections before the current one.
  double Sigma32554616(QX_IntegerSetIter& s);
  // The polypoint nodes of every element of the current section.
  QX_SetValue& UnionFn154091808(QX_IntegerSetIter& s);
  // The union of the sections' INTERIOR sets.
  QX_SetValue& UnionFn154096240();
  // Sum of NODECOUNT over all sections (two identical helpers).
  double Sigma154097152();
  double Sigma154101152();

  QX_Virtual<QX_ARRAY_I<QX_SECTIONDATAMODEL, QX_SECTIONDATAMODEL>> SECTION;
  QX_INTEGERSET QX_SECTION_SET1;
  QX_Virtual<QX_REALPARAMETER> LENGTH;
  QX_Virtual<QX_REALPARAMETER> SPACINGPREFERENCE;
  // Location of each node, 0 to ENDNODE.
  QX_Virtual<QX_ARRAY_I<QX_REALPARAMETER, QX_REALPARAMETER>> VALUE;
  QX_INTEGERSET QX_VALUE_SET1;
  QX_STRINGPARAMETER USERNOTES{true};
  QX_CONTROLPORT INPUTSIGNAL{true};
  QX_CONTROLPORT OUTPUTSIGNAL{true};
  QX_DISCRETIZATIONMETHODPARAM DISCRETIZATIONMETHOD{true};
  QX_NUMSECTIONSPARAM NUMSECTIONS{true};
  // Least number of node intervals of a section.
  QX_INTEGERPARAMETER MINNODECOUNT{true};
  // Nodes inside an element, and their local positions (0 to 1).
  QX_POLYPOINTSPARAM NUMPOLYPOINTS{true};
  QX_ARRAY_I<QX_REALPARAMETER, QX_REALPARAMETER> POLYPOINT;
  QX_INTEGERSET QX_POLYPOINT_SET1;
  QX_INTEGERPARAMETER HIGHESTORDERDERIVATIVE{true};
  QX_INTEGERSET INTERIOR;
  // Index of the last node.
  QX_INTEGERPARAMETER ENDNODE{true};

 protected:
  void DimensionArrays();
  // The node layout.
  void IndexSetStatements(qx::Statements& statements);
  void Assignments(qx::Statements& statements);
};

extern template class QX_External<QX_DOMAIN>;
extern template class QX_Virtual<QX_DOMAIN>;
