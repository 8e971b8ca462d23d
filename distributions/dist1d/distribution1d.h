// A variable distributed over the nodes of one domain, with its first and
// second derivatives and its interval integrals along x, tied to the node
// values by the equations of the domain's discretization method.
#pragma once

#include "qxbase/distributions/equation_frame.h"
#include "qxbase/domains/domain.h"
#include "qxbase/framework/arrays.h"
#include "qxbase/framework/references.h"
#include "qxbase/types/ports.h"

QX_DECLARE_EXPORTS(DISTRIBUTION1D)

class QXLIB_API QX_DISTRIBUTION1D : public qx::EquationFrame<QX_DISTRIBUTION1D, QX_ModelTypeEx> {
  QX_TYPE_FRAME(QX_DISTRIBUTION1D, QX_ModelTypeEx);

 public:
  explicit QX_DISTRIBUTION1D(bool construct = true);
  ~QX_DISTRIBUTION1D() override;
  QX_DISTRIBUTION1D& operator=(const QX_DISTRIBUTION1D& other);
  static const char* QX_ContainerId();
  void Construct();

  // The equation table: 11 groups, walked by the four equation operations.
  static constexpr int kGroups = 11;

  QX_External<QX_DOMAIN> XDOMAIN;
  QX_Virtual<QX_ARRAY_I<QX_REALVARIABLE, QX_REALVARIABLE>> VALUE;
  QX_INTEGERSET QX_VALUE_SET1;
  QX_STRINGPARAMETER USERNOTES{true};
  QX_CONTROLPORT INPUTSIGNAL{true};
  QX_CONTROLPORT OUTPUTSIGNAL{true};
  QX_INTEGERPARAMETER HIGHESTORDERXDERIVATIVE{true};
  QX_INTEGERPARAMETER HIGHESTORDERXDERIVATIVEUSED{true};
  QX_STRINGSET INTEGRALS{true};
  QX_ARRAY_I<QX_PARTIALDERIVATIVE, QX_PARTIALDERIVATIVE> DDX;
  QX_INTEGERSET QX_DDX_SET1;
  QX_ARRAY_I<QX_PARTIALDERIVATIVE, QX_PARTIALDERIVATIVE> D2DX2;
  QX_INTEGERSET QX_D2DX2_SET1;
  QX_ARRAY_I<QX_REALVARIABLE, QX_REALVARIABLE> IDX;
  QX_INTEGERSET QX_IDX_SET1;

 protected:
  void DimensionArrays();
  void IndexSetStatements(qx::Statements& statements);
  void Assignments(qx::Statements& statements);

 private:
  // Walks one group of the table. The library instantiates it for the four
  // renderers of the equation frame, its one caller.
  friend class qx::EquationFrame<QX_DISTRIBUTION1D, QX_ModelTypeEx>;
  template <class Renderer>
  void WalkGroup(int group, Renderer& renderer);
};

extern template class QX_External<QX_DISTRIBUTION1D>;
extern template class QX_Virtual<QX_DISTRIBUTION1D>;
