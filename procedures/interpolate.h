// The wrapper of the routine "INTERP" of the library "Tarnwick": a real
// interpolation in a table, with its derivatives. Arguments: the point (real),
// the abscissae and the ordinates (real arrays), the number of table points
// (integer); one real output.
#pragma once

#include "qxbase/procedures/procedure_template.h"

class QXProc_INTERPOLATE;

extern template class QXLIB_API QX_ProcedureTemplate<QXProc_INTERPOLATE, 4, 1, 2, QX_ProcedureType_C, 2>;

class QXLIB_API QXProc_INTERPOLATE
    : public QX_ProcedureTemplate<QXProc_INTERPOLATE, 4, 1, 2, QX_ProcedureType_C, 2> {
 public:
  QXProc_INTERPOLATE(bool flag, int mode);
  QXProc_INTERPOLATE(const QXProc_INTERPOLATE& other);
  QXProc_INTERPOLATE& operator=(const QXProc_INTERPOLATE& other);
  ~QXProc_INTERPOLATE() override;

  static const unsigned char nDims[5];
  static const unsigned char iTypes[5];
  static const bool bIsVar[5];
  static constexpr bool ReturnsDerivatives() { return true; }

  const char* ProcedureName() const override;
  const char* DLLName() const override;
  void CreateDerivatives() { HandleDerivatives(false); }
  void NegateDerivatives() { HandleDerivatives(true); }
  int Precall(bool flag) override;
};
