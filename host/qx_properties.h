// Host variables, parameters, sets and component lists.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "qxbase/host/qx_objects.h"

class QX_Matrix;

// A variable or a parameter: it has an identity that the pattern uses as its
// column, and a current value read with v (assignments, set-up) or fv
// (residuals, pattern, Jacobian).
class TEVEXP_API QX_VarParam : public QX_Type {
 public:
  QX_VarParam();
  QX_VarParam(const QX_VarParam& other);
  QX_VarParam& operator=(const QX_VarParam& other);
  ~QX_VarParam() override;

  // Unique among the live objects; a destroyed object's identity is reused.
  int Id() const { return m_id; }

  // Generic reads used by the procedure machinery.
  virtual double Real() const { return 0.0; }
  virtual int Integer() const { return 0; }
  virtual const char* String() const { return ""; }
  virtual double QX_LOWERValue() const;
  virtual double QX_UPPERValue() const;
  // Sets the value without an assignment (a solver's own update).
  virtual void SetCurrentValue(double value);

  // Initialises the attributes from the default operations of the most derived
  // type; called by constructors with the construct flag on.
  void InitializeSystemAttributes();

 protected:
  virtual void InitializeFromDefaults() {}

 private:
  int m_id;
};

class TEVEXP_API QX_Variable : public QX_VarParam {};

class TEVEXP_API QX_REALVARIABLE : public QX_Variable {
 public:
  explicit QX_REALVARIABLE(bool construct = true);
  QX_REALVARIABLE& operator*() { return *this; }
  double fv() const { return m_value; }
  double Real() const override { return m_value; }
  int Integer() const override;
  double QX_LOWERValue() const override { return m_lower; }
  double QX_UPPERValue() const override { return m_upper; }
  void SetBounds(double lower, double upper) { m_lower = lower; m_upper = upper; }
  void SetCurrentValue(double value) override { m_value = value; }
  // Free variables are the solver's; a variable fixed from outside is not.
  bool IsSolverVariable() override { return !IsFixed(); }
  bool IsDefaultAssignment() override { return !IsFixed(); }
  const char* KindName() const override { return "real variable"; }
  static const char* QX_ContainerId();

 protected:
  bool TakeValue(const QX_Value& value) override;

 private:
  double m_value = 0.0;
  double m_lower = -1e300;
  double m_upper = 1e300;
};

class TEVEXP_API QX_PARTIALDERIVATIVE : public QX_REALVARIABLE {
 public:
  explicit QX_PARTIALDERIVATIVE(bool construct = true) : QX_REALVARIABLE(construct) {}
  QX_PARTIALDERIVATIVE& operator*() { return *this; }
  const char* KindName() const override { return "partial derivative"; }
  static const char* QX_ContainerId();
};

class TEVEXP_API QX_REALPARAMETER : public QX_VarParam {
 public:
  explicit QX_REALPARAMETER(bool construct = true);
  QX_REALPARAMETER& operator*() { return *this; }
  double v() const { return m_value; }
  double fv() const { return m_value; }
  double Real() const override { return m_value; }
  void SetCurrentValue(double value) override { m_value = value; }
  const char* KindName() const override { return "real parameter"; }
  static const char* QX_ContainerId();
  // Answers to its container id, as the type name externals and virtuals
  // report for it.
  const char* QX_DefaultDESCRIPTION() const override;

  virtual int QX_PQCol() const;
  virtual int QX_PQRow() const;
  virtual const QX_Value* QX_DefaultVALUE() const;
  virtual const QX_Value* QX_DefaultLOWER() const;
  virtual const QX_Value* QX_DefaultUPPER() const;
  virtual const QX_Value* QX_DefaultPHYSICALQUANTITY() const;
  virtual const QX_Value* QX_DefaultUNITS() const;
  virtual const QX_Value* QX_DefaultTAG() const;

  const char* PhysicalQuantity() const { return m_quantity.c_str(); }
  double QX_LOWERValue() const override { return m_lower; }
  double QX_UPPERValue() const override { return m_upper; }

 protected:
  bool TakeValue(const QX_Value& value) override;
  void InitializeFromDefaults() override;

 private:
  double m_value = 0.0;
  double m_lower = -1e300;
  double m_upper = 1e300;
  std::string m_quantity;
};

class TEVEXP_API QX_INTEGERPARAMETER : public QX_VarParam {
 public:
  explicit QX_INTEGERPARAMETER(bool construct = true);
  QX_INTEGERPARAMETER& operator*() { return *this; }
  int v() const { return m_value; }
  int fv() const { return m_value; }
  int Integer() const override { return m_value; }
  double Real() const override { return m_value; }
  const char* KindName() const override { return "integer parameter"; }
  static const char* QX_ContainerId();
  // Answers to its container id, as the type name externals and virtuals
  // report for it.
  const char* QX_DefaultDESCRIPTION() const override;

  virtual const QX_Value* QX_DefaultVALUE() const;
  virtual const QX_Value* QX_DefaultLOWER() const;
  virtual const QX_Value* QX_DefaultUPPER() const;
  virtual const QX_Value* QX_DefaultTAG() const;

  int Lower() const { return m_lower; }

 protected:
  bool TakeValue(const QX_Value& value) override;
  void InitializeFromDefaults() override;

 private:
  int m_value = 0;
  int m_lower = -2147483647 - 1;
  int m_upper = 2147483647;
};

class TEVEXP_API QX_STRINGPARAMETER : public QX_VarParam {
 public:
  explicit QX_STRINGPARAMETER(bool construct = true);
  QX_STRINGPARAMETER& operator*() { return *this; }
  const char* v() const { return m_value.c_str(); }
  const char* fv() const { return m_value.c_str(); }
  const char* String() const override { return m_value.c_str(); }
  const char* KindName() const override { return "string parameter"; }
  static const char* QX_ContainerId();
  // Answers to its container id, as the type name externals and virtuals
  // report for it.
  const char* QX_DefaultDESCRIPTION() const override;

  virtual const QX_Value* QX_DefaultVALUE() const;
  virtual const QX_Value* QX_DefaultTAG() const;
  virtual const QX_Value* QX_DefaultVALID() const;
  // The set of valid values, empty when any text is valid.
  const QX_SetValue& QX_VALIDValue() const { return m_valid; }

 protected:
  bool TakeValue(const QX_Value& value) override;
  void InitializeFromDefaults() override;

 private:
  std::string m_value;
  QX_SetValue m_valid;
};

class TEVEXP_API QX_FalseLOGICALPARAMETER : public QX_VarParam {
 public:
  explicit QX_FalseLOGICALPARAMETER(bool construct = true);
  QX_FalseLOGICALPARAMETER& operator*() { return *this; }
  bool v() const { return m_value; }
  bool fv() const { return m_value; }
  int Integer() const override { return m_value ? 1 : 0; }
  const char* KindName() const override { return "logical parameter"; }

 protected:
  bool TakeValue(const QX_Value& value) override;

 private:
  bool m_value = false;
};

// A set-valued property.
class TEVEXP_API QX_Set : public QX_VarParam {
 public:
  QX_Set() = default;
  // A copy carries the value but none of the dependents.
  QX_Set(const QX_Set& other) : QX_VarParam(other), m_value(other.m_value) {}
  QX_Set& operator=(const QX_Set& other) {
    QX_VarParam::operator=(other);
    m_value = other.m_value;
    return *this;
  }
  // The containers dimensioned over a set that goes first forget it.
  ~QX_Set() override;

  // Registers a dependent (a container dimensioned over this set).
  void AddDependent(QX_Matrix* dependent);
  void RemoveDependent(QX_Matrix* dependent);
  std::size_t DependentCount() const { return m_dependents ? m_dependents->size() : 0; }

  const QX_SetValue& v() const { return m_value; }
  const QX_SetValue& fv() const { return m_value; }
  operator const QX_SetValue&() const { return m_value; }

 protected:
  bool TakeValue(const QX_Value& value) override;
  QX_SetValue m_value;

 private:
  std::unique_ptr<std::vector<QX_Matrix*>> m_dependents;  // made on first need
};

class TEVEXP_API QX_INTEGERSET : public QX_Set {
 public:
  QX_INTEGERSET();
  QX_INTEGERSET& operator*() { return *this; }
  const char* KindName() const override { return "integer set"; }
};

class TEVEXP_API QX_STRINGSET : public QX_Set {
 public:
  explicit QX_STRINGSET(bool construct = true);
  QX_STRINGSET& operator*() { return *this; }
  const char* KindName() const override { return "string set"; }
};

// The list of components a model works with; procedure calls bracket the
// routine with BeginPropertiesCall / EndPropertiesCall.
class TEVEXP_API QX_COMPONENTLISTNAME : public QX_STRINGPARAMETER {
 public:
  QX_COMPONENTLISTNAME() : QX_STRINGPARAMETER(true) {}
  const char* KindName() const override { return "component list"; }
  void BeginPropertiesCall() { ++m_calls; }
  void EndPropertiesCall() { --m_calls; }
  int OpenCalls() const { return m_calls; }

 private:
  int m_calls = 0;
};
