// One section of a domain: where it lies, how its nodes are spaced and which
// nodes it owns. The domain's node layout assigns every value.
#pragma once

#include "qxbase/framework/arrays.h"
#include "qxbase/framework/references.h"
#include "qxbase/framework/type_frame.h"
#include "qxbase/types/generic_types.h"

QX_DECLARE_EXPORTS(SECTIONDATAMODEL)

class QXLIB_API QX_SECTIONDATAMODEL : public qx::TypeFrame<QX_SECTIONDATAMODEL, QX_GENERICMODEL> {
 public:
  explicit QX_SECTIONDATAMODEL(bool construct = true);
  ~QX_SECTIONDATAMODEL() override;
  QX_SECTIONDATAMODEL& operator=(const QX_SECTIONDATAMODEL& other);
  static const char* QX_ContainerId();
  void Construct();

  // Bound by the host; the library neither reads nor assigns it.
  QX_External<QX_INTEGERPARAMETER> MINNODECOUNT;
  QX_Virtual<QX_REALPARAMETER> LOCATION;
  QX_Virtual<QX_REALPARAMETER> SPACINGPREFERENCE;
  QX_Virtual<QX_REALPARAMETER> SPACINGUSED;
  QX_REALPARAMETER LENGTH{true};
  QX_INTEGERPARAMETER NODECOUNT{true};
  QX_INTEGERPARAMETER BASE{true};
  QX_INTEGERPARAMETER NUMELEMENTS{true};
  // Element length for collocation, node spacing for finite differences.
  QX_REALPARAMETER ELEMENTLENGTH{true};
  QX_INTEGERSET INTERIOR;
};

extern template class QX_ARRAY_I<QX_SECTIONDATAMODEL, QX_SECTIONDATAMODEL>;
extern template class QX_External<QX_SECTIONDATAMODEL>;
extern template class QX_Virtual<QX_SECTIONDATAMODEL>;
extern template class QX_External<QX_ARRAY_I<QX_SECTIONDATAMODEL, QX_SECTIONDATAMODEL>>;
extern template class QX_Virtual<QX_ARRAY_I<QX_SECTIONDATAMODEL, QX_SECTIONDATAMODEL>>;
