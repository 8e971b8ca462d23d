// A variable distributed over the grid of two domains: x gives the first index
// i of every array, y the second index j. It holds the node values, the first
// and second partial derivatives along x and y, and the integrals along x,
// along y and over cells, tied to the node values by the equations of each
// domain's discretization method.
#pragma once

#include "qxbase/distributions/equation_frame.h"
#include "qxbase/domains/domain.h"
#include "qxbase/framework/arrays.h"
#include "qxbase/framework/references.h"
#include "qxbase/types/ports.h"

QX_DECLARE_EXPORTS(DISTRIBUTION2D)

class QXLIB_API QX_DISTRIBUTION2D : public qx::EquationFrame<QX_DISTRIBUTION2D, QX_ModelTypeEx> {
  QX_TYPE_FRAME(QX_DISTRIBUTION2D, QX_ModelTypeEx);

 public:
  explicit QX_DISTRIBUTION2D(bool construct = true);
  ~QX_DISTRIBUTION2D() override;
  QX_DISTRIBUTION2D& operator=(const QX_DISTRIBUTION2D& other);
  static const char* QX_ContainerId();
  void Construct();

  // The equation table: 23 groups, walked by the four equation operations.
  static constexpr int kGroups = 23;

  QX_External<QX_DOMAIN> XDOMAIN;
  QX_External<QX_DOMAIN> YDOMAIN;
  QX_Virtual<QX_ARRAY_II<QX_REALVARIABLE, QX_REALVARIABLE>> VALUE;
  QX_INTEGERSET QX_VALUE_SET1;
  QX_INTEGERSET QX_VALUE_SET2;
  QX_STRINGPARAMETER USERNOTES{true};
  QX_CONTROLPORT INPUTSIGNAL{true};
  QX_CONTROLPORT OUTPUTSIGNAL{true};
  QX_INTEGERPARAMETER HIGHESTORDERXDERIVATIVE{true};
  QX_INTEGERPARAMETER HIGHESTORDERYDERIVATIVE{true};
  // Orders built: above 0 the first derivatives, above 1 the second ones too.
  QX_INTEGERPARAMETER HIGHESTORDERXDERIVATIVEUSED{true};
  QX_INTEGERPARAMETER HIGHESTORDERYDERIVATIVEUSED{true};
  QX_STRINGSET INTEGRALS{true};
  QX_ARRAY_II<QX_PARTIALDERIVATIVE, QX_PARTIALDERIVATIVE> DDX;
  QX_INTEGERSET QX_DDX_SET1;
  QX_INTEGERSET QX_DDX_SET2;
  QX_ARRAY_II<QX_PARTIALDERIVATIVE, QX_PARTIALDERIVATIVE> DDY;
  QX_INTEGERSET QX_DDY_SET1;
  QX_INTEGERSET QX_DDY_SET2;
  QX_ARRAY_II<QX_PARTIALDERIVATIVE, QX_PARTIALDERIVATIVE> D2DX2;
  QX_INTEGERSET QX_D2DX2_SET1;
  QX_INTEGERSET QX_D2DX2_SET2;
  // j runs over the y domain's INTERIOR, so there is no second set.
  QX_ARRAY_II<QX_PARTIALDERIVATIVE, QX_PARTIALDERIVATIVE> D2DY2;
  QX_INTEGERSET QX_D2DY2_SET1;
  QX_ARRAY_II<QX_REALVARIABLE, QX_REALVARIABLE> IDX;
  QX_INTEGERSET QX_IDX_SET1;
  QX_INTEGERSET QX_IDX_SET2;
  QX_ARRAY_II<QX_REALVARIABLE, QX_REALVARIABLE> IDY;
  QX_INTEGERSET QX_IDY_SET1;
  QX_INTEGERSET QX_IDY_SET2;
  QX_ARRAY_II<QX_REALVARIABLE, QX_REALVARIABLE> IDXDY;
  QX_INTEGERSET QX_IDXDY_SET1;
  QX_INTEGERSET QX_IDXDY_SET2;

 protected:
  void DimensionArrays();
  void IndexSetStatements(qx::Statements& statements);
  void Assignments(qx::Statements& statements);

 private:
  // Walks one group of the table. The library instantiates it for the four
  // renderers of the equation frame, its one caller.
  friend class qx::EquationFrame<QX_DISTRIBUTION2D, QX_ModelTypeEx>;
  template <class Renderer>
  void WalkGroup(int group, Renderer& renderer);
};

extern template class QX_External<QX_DISTRIBUTION2D>;
extern template class QX_Virtual<QX_DISTRIBUTION2D>;
