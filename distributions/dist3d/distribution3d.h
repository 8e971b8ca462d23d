// A variable distributed over the nodes of three domains (x, y, z), with its
// first and second partial derivatives and its interval, cell and volume
// integrals, tied to the node values by the equations of each domain's
// discretization method.
#pragma once

#include "qxbase/distributions/equation_frame.h"
#include "qxbase/domains/domain.h"
#include "qxbase/framework/arrays.h"
#include "qxbase/framework/references.h"
#include "qxbase/types/ports.h"

QX_DECLARE_EXPORTS(DISTRIBUTION3D)

class QXLIB_API QX_DISTRIBUTION3D : public qx::EquationFrame<QX_DISTRIBUTION3D, QX_ModelTypeEx> {
  QX_TYPE_FRAME(QX_DISTRIBUTION3D, QX_ModelTypeEx);

 public:
  using Derivatives = QX_ARRAY_III<QX_PARTIALDERIVATIVE, QX_PARTIALDERIVATIVE>;
  using Variables = QX_ARRAY_III<QX_REALVARIABLE, QX_REALVARIABLE>;

  explicit QX_DISTRIBUTION3D(bool construct = true);
  ~QX_DISTRIBUTION3D() override;
  QX_DISTRIBUTION3D& operator=(const QX_DISTRIBUTION3D& other);
  static const char* QX_ContainerId();
  void Construct();

  // The equation table: 37 groups, walked by the four equation operations.
  static constexpr int kGroups = 37;

  // Members in declaration order; Construct declares each array's index sets
  // before the array itself.
  QX_External<QX_DOMAIN> XDOMAIN;
  QX_External<QX_DOMAIN> YDOMAIN;
  QX_External<QX_DOMAIN> ZDOMAIN;
  QX_Virtual<Variables> VALUE;
  QX_INTEGERSET QX_VALUE_SET1;
  QX_INTEGERSET QX_VALUE_SET2;
  QX_INTEGERSET QX_VALUE_SET3;
  QX_STRINGPARAMETER USERNOTES{true};
  QX_CONTROLPORT INPUTSIGNAL{true};
  QX_CONTROLPORT OUTPUTSIGNAL{true};
  QX_INTEGERPARAMETER HIGHESTORDERXDERIVATIVE{true};
  QX_INTEGERPARAMETER HIGHESTORDERYDERIVATIVE{true};
  QX_INTEGERPARAMETER HIGHESTORDERZDERIVATIVE{true};
  QX_INTEGERPARAMETER HIGHESTORDERXDERIVATIVEUSED{true};
  QX_INTEGERPARAMETER HIGHESTORDERYDERIVATIVEUSED{true};
  QX_INTEGERPARAMETER HIGHESTORDERZDERIVATIVEUSED{true};
  QX_STRINGSET INTEGRALS{true};
  Derivatives DDX;
  QX_INTEGERSET QX_DDX_SET1;
  QX_INTEGERSET QX_DDX_SET2;
  QX_INTEGERSET QX_DDX_SET3;
  Derivatives DDY;
  QX_INTEGERSET QX_DDY_SET1;
  QX_INTEGERSET QX_DDY_SET2;
  QX_INTEGERSET QX_DDY_SET3;
  Derivatives DDZ;
  QX_INTEGERSET QX_DDZ_SET1;
  QX_INTEGERSET QX_DDZ_SET2;
  QX_INTEGERSET QX_DDZ_SET3;
  Derivatives D2DX2;
  QX_INTEGERSET QX_D2DX2_SET1;
  QX_INTEGERSET QX_D2DX2_SET2;
  QX_INTEGERSET QX_D2DX2_SET3;
  // Its y index runs over the y domain's INTERIOR.
  Derivatives D2DY2;
  QX_INTEGERSET QX_D2DY2_SET1;
  QX_INTEGERSET QX_D2DY2_SET3;
  // Its z index runs over the z domain's INTERIOR.
  Derivatives D2DZ2;
  QX_INTEGERSET QX_D2DZ2_SET1;
  QX_INTEGERSET QX_D2DZ2_SET2;
  Variables IDX;
  QX_INTEGERSET QX_IDX_SET1;
  QX_INTEGERSET QX_IDX_SET2;
  QX_INTEGERSET QX_IDX_SET3;
  Variables IDY;
  QX_INTEGERSET QX_IDY_SET1;
  QX_INTEGERSET QX_IDY_SET2;
  QX_INTEGERSET QX_IDY_SET3;
  Variables IDZ;
  QX_INTEGERSET QX_IDZ_SET1;
  QX_INTEGERSET QX_IDZ_SET2;
  QX_INTEGERSET QX_IDZ_SET3;
  Variables IDXDY;
  QX_INTEGERSET QX_IDXDY_SET1;
  QX_INTEGERSET QX_IDXDY_SET2;
  QX_INTEGERSET QX_IDXDY_SET3;
  Variables IDXDZ;
  QX_INTEGERSET QX_IDXDZ_SET1;
  QX_INTEGERSET QX_IDXDZ_SET2;
  QX_INTEGERSET QX_IDXDZ_SET3;
  Variables IDYDZ;
  QX_INTEGERSET QX_IDYDZ_SET1;
  QX_INTEGERSET QX_IDYDZ_SET2;
  QX_INTEGERSET QX_IDYDZ_SET3;
  Variables IDXDYDZ;
  QX_INTEGERSET QX_IDXDYDZ_SET1;
  QX_INTEGERSET QX_IDXDYDZ_SET2;
  QX_INTEGERSET QX_IDXDYDZ_SET3;

 protected:
  void DimensionArrays();
  void IndexSetStatements(qx::Statements& statements);
  void Assignments(qx::Statements& statements);

 private:
  // Walks one group of the table. The library instantiates it for the four
  // renderers of the equation frame, its one caller.
  friend class qx::EquationFrame<QX_DISTRIBUTION3D, QX_ModelTypeEx>;
  template <class Renderer>
  void WalkGroup(int group, Renderer& renderer);
};

extern template class QX_External<QX_DISTRIBUTION3D>;
extern template class QX_Virtual<QX_DISTRIBUTION3D>;
