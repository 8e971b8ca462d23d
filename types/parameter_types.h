// Parameter types that carry fixed default attributes and nothing else.
// The defaults are function-local statics, shared by every instance and built
// on first use. Their operations are defined here, inline, so that the statics
// are exported with their guard words and a caller compiled apart shares the
// library's objects.
#pragma once

#include "qxbase/framework/references.h"
#include "qxbase/host/tevexp.h"

// Real parameter of physical quantity "Angle".
class QXLIB_API QX_ANGLEPARAMETER : public QX_REALPARAMETER {
 public:
  explicit QX_ANGLEPARAMETER(bool construct = true);
  ~QX_ANGLEPARAMETER() override;
  QX_ANGLEPARAMETER& operator=(const QX_ANGLEPARAMETER& other);
  QX_ANGLEPARAMETER& operator*();
  int QX_PQCol() const override;
  int QX_PQRow() const override;
  const QX_Value* QX_DefaultPHYSICALQUANTITY() const override {
    static const QX_Value Default("Angle", 0u);
    return &Default;
  }
};

// Real parameter of physical quantity "Length".
class QXLIB_API QX_LENGTHPARAMETER : public QX_REALPARAMETER {
 public:
  explicit QX_LENGTHPARAMETER(bool construct = true);
  ~QX_LENGTHPARAMETER() override;
  QX_LENGTHPARAMETER& operator=(const QX_LENGTHPARAMETER& other);
  QX_LENGTHPARAMETER& operator*();
  int QX_PQCol() const override;
  int QX_PQRow() const override;
  const QX_Value* QX_DefaultPHYSICALQUANTITY() const override {
    static const QX_Value Default("Length", 0u);
    return &Default;
  }
};

// Number of sections: default 1, lower bound 1.
class QXLIB_API QX_NUMSECTIONSPARAM : public QX_INTEGERPARAMETER {
 public:
  explicit QX_NUMSECTIONSPARAM(bool construct = true);
  ~QX_NUMSECTIONSPARAM() override;
  QX_NUMSECTIONSPARAM& operator=(const QX_NUMSECTIONSPARAM& other);
  QX_NUMSECTIONSPARAM& operator*();
  const QX_Value* QX_DefaultVALUE() const override {
    static const QX_Value Default(1, 0u);
    return &Default;
  }
  const QX_Value* QX_DefaultLOWER() const override {
    static const QX_Value Default(1, 0u);
    return &Default;
  }
};

// Number of nodes inside an element: default 0, lower bound 0.
class QXLIB_API QX_POLYPOINTSPARAM : public QX_INTEGERPARAMETER {
 public:
  explicit QX_POLYPOINTSPARAM(bool construct = true);
  ~QX_POLYPOINTSPARAM() override;
  QX_POLYPOINTSPARAM& operator=(const QX_POLYPOINTSPARAM& other);
  QX_POLYPOINTSPARAM& operator*();
  const QX_Value* QX_DefaultVALUE() const override {
    static const QX_Value Default(0, 0u);
    return &Default;
  }
  const QX_Value* QX_DefaultLOWER() const override {
    static const QX_Value Default(0, 0u);
    return &Default;
  }
};

// Discretization method code: default "BFD1", valid values the ten codes.
class QXLIB_API QX_DISCRETIZATIONMETHODPARAM : public QX_STRINGPARAMETER {
 public:
  explicit QX_DISCRETIZATIONMETHODPARAM(bool construct = true);
  ~QX_DISCRETIZATIONMETHODPARAM() override;
  QX_DISCRETIZATIONMETHODPARAM& operator=(const QX_DISCRETIZATIONMETHODPARAM& other);
  QX_DISCRETIZATIONMETHODPARAM& operator*();
  const QX_Value* QX_DefaultVALUE() const override {
    static const QX_Value Default("BFD1", 0u);
    return &Default;
  }
  const QX_Value* QX_DefaultVALID() const override {
    static const QX_StrSetValue Value("BFD1\"BFD2\"CFD2\"CFD4\"FFD1\"FFD2\"OCFE2\"OCFE3\"OCFE4\"UBFD4\"");
    static const QX_Value Default(Value, 0u);
    return &Default;
  }
};

extern template class QXLIB_API QX_External<QX_ANGLEPARAMETER>;
extern template class QXLIB_API QX_Virtual<QX_ANGLEPARAMETER>;
extern template class QXLIB_API QX_External<QX_LENGTHPARAMETER>;
extern template class QXLIB_API QX_Virtual<QX_LENGTHPARAMETER>;
extern template class QXLIB_API QX_External<QX_NUMSECTIONSPARAM>;
extern template class QXLIB_API QX_Virtual<QX_NUMSECTIONSPARAM>;
extern template class QXLIB_API QX_External<QX_POLYPOINTSPARAM>;
extern template class QXLIB_API QX_Virtual<QX_POLYPOINTSPARAM>;
extern template class QXLIB_API QX_External<QX_DISCRETIZATIONMETHODPARAM>;
extern template class QXLIB_API QX_Virtual<QX_DISCRETIZATIONMETHODPARAM>;
