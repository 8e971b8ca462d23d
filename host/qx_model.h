// Host containers, models, ports and structures, with the equation registry
// and the expression interface.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "qxbase/host/qx_properties.h"

class QX_ProcedureType;

// An equation object handed to AddEquation (the procedure wrapper's equations).
class TEVEXP_API QX_EquationType : public QX_PtrVectorObject {
 public:
  ~QX_EquationType() override;
  virtual const char* EquationName() const { return ""; }
};

// Model that holds declared properties and runs assignments.
class TEVEXP_API QX_Container : public QX_Type {
 public:
  QX_Container() = default;
  QX_Container(const QX_Container& other);
  QX_Container& operator=(const QX_Container& other);
  ~QX_Container() override;

  virtual void SetDims();
  virtual int ExecuteAssignments(int a, int b);
  // Gives an internal index set its value (pass 0 before, pass 1 after the
  // assignments).
  void InitialiseInternalIndexSet(QX_Set& set, const QX_Value& value, int pass);

  // Host side: the declared properties in declaration order.
  const std::vector<QX_Containable*>& Properties() const { return m_properties; }
  QX_Containable* FindProperty(const char* name) const;
  void AppendProperty(QX_Containable* property) { m_properties.push_back(property); }

 private:
  std::vector<QX_Containable*> m_properties;
};

// A token of a prefix expression list.
struct QX_ExprToken {
  enum Kind { Operator, IntegerLiteral, RealLiteral, Term, Procedure };
  int kind;
  int value;    // operator code, integer literal, variable id or equation number
  double real;  // real literal
};

// Per-model record of what the model registered with the host.
struct TEVEXP_API QX_EquationRegistry {
  // From SetUpEquations.
  std::map<int, int> equationsByGroup;
  int setupEquations = 0;
  int setupNonZeros = 0;
  std::vector<int> setupGroups;    // per instance (when details are kept)
  std::vector<int> setupNzStart;   // per instance, into setupNz
  std::vector<int> setupNz;        // variable ids
  // The host's group counter when the last SetUpEquations that the host
  // accepted began: the model's groups are numbered from it.
  int setupGroupBase = 0;
  // From JacPattern. The host keeps the pattern by its groups' offsets from
  // the group base of the set-up it followed (patternGroupBase): a later
  // set-up from another base renumbers the pattern's groups with the model's.
  int patternGroupBase = 0;
  std::map<int, int> entriesByGroup;
  int patternEquations = 0;
  std::vector<int> eqnIndex;       // host equation index per instance
  std::vector<int> eqnGroup;
  std::vector<std::uint32_t> nameStart;
  std::string names;               // names, each followed by a NUL
  std::vector<std::uint32_t> tokenStart;
  std::vector<QX_ExprToken> tokens;
  std::vector<QX_EquationType*> equationObjects;
  std::vector<std::pair<QX_ProcedureType*, int>> procedureCalls;  // owned (null allowed)
  int patternOverflow = 0;         // terms refused because the pattern was full
  void ClearPattern();
  void ClearSetUp();
};

class TEVEXP_API QX_ModelType : public QX_Container {
 public:
  QX_ModelType() = default;
  QX_ModelType(const QX_ModelType& other);
  QX_ModelType& operator=(const QX_ModelType& other);
  ~QX_ModelType() override;

  // The host's running group counter: the highest group given to SetGroupLimits.
  static int m_stLastGroup;

  virtual int SetUpEquations();
  virtual int JacPattern(int*& rows, int*& cols, QX_EquationType** types);
  virtual int Residuals(double* values, int group, int position);
  virtual int Jacobian(double* values, int group, int position);

  void SetGroupLimits(int group);
  void AddNonZero(QX_VarParam* operand);
  void AddNonZero(QX_VarParam& operand) { AddNonZero(&operand); }
  int SetLocalEqnCount(int count);
  void AddEquation(const char* name, int& count, int group);
  void AddEquation(QX_EquationType* equation, int& count, int group);
  int ContainsGroup(int group);
  void AddEqnsInGroup(int group, int& position);
  void AddNZsandProcsInGroup(int group, int& position);
  void AddProcCall(QX_ProcedureType* procedure, int group);

  // Host side.
  QX_EquationRegistry& Registry() { return m_registry; }
  const QX_EquationRegistry& Registry() const { return m_registry; }
  // Whether names, operands and expression lists are kept (counts always are).
  static bool s_keepDetails;
  // One past the last pattern slot the host sized; null for no limit.
  static int* s_patternEnd;

 protected:
  void RegistryResetExpressions();
  void RegistryAddOp(int code, int equation);
  void RegistryAddTerm(double value, int equation);
  void RegistryAddTerm(int value, int equation);
  void RegistryAddTerm(QX_VarParam* operand, int*& rows, int*& cols, int equation);
  void RegistryAddProcExpression(QX_ProcedureType* procedure, int number, int equation,
                                 const char* text);

 private:
  void AddToken(const QX_ExprToken& token);
  int PatternGroup(int group) const;
  QX_EquationRegistry m_registry;
  int m_currentGroup = 0;
  int* m_currentGroupEquations = nullptr;
  int* m_currentGroupEntries = nullptr;
};

// The expression interface through which JacPattern hands over residual trees.
class TEVEXP_API QX_ModelExtensions {
 public:
  virtual ~QX_ModelExtensions();
  virtual void ResetExpressions() = 0;
  virtual void AddOp(int code, int equation) = 0;
  virtual void AddTerm(double value, int equation) = 0;
  virtual void AddTerm(int value, int equation) = 0;
  // Appends one pattern entry (row at the first cursor, column at the second).
  virtual void AddTerm(QX_VarParam* operand, int*& rows, int*& cols, int equation) = 0;
  virtual void AddProcExpression(QX_ProcedureType* procedure, int number, int equation,
                                 const char* text) = 0;
};

class TEVEXP_API QX_ModelDiscontinuity {
 public:
  virtual ~QX_ModelDiscontinuity();
  virtual bool HasDiscontinuity() { return false; }
};

// Gives a host model class the expression interface over its registry.
template <class Base>
class QX_WithExpressions : public Base, public QX_ModelExtensions {
 public:
  void ResetExpressions() override { this->RegistryResetExpressions(); }
  void AddOp(int code, int equation) override { this->RegistryAddOp(code, equation); }
  void AddTerm(double value, int equation) override { this->RegistryAddTerm(value, equation); }
  void AddTerm(int value, int equation) override { this->RegistryAddTerm(value, equation); }
  void AddTerm(QX_VarParam* operand, int*& rows, int*& cols, int equation) override {
    this->RegistryAddTerm(operand, rows, cols, equation);
  }
  void AddProcExpression(QX_ProcedureType* procedure, int number, int equation,
                         const char* text) override {
    this->RegistryAddProcExpression(procedure, number, equation, text);
  }
};

class TEVEXP_API QX_ModelTypeEx : public QX_WithExpressions<QX_ModelType>,
                                  public QX_ModelDiscontinuity {
 public:
  const char* KindName() const override { return "model"; }
};

class TEVEXP_API QX_PortType : public QX_ModelType {
 public:
  bool IsAPort() override { return true; }
  int PortCount(bool flag) override;
  QX_PortType* GetPort(int& counter, bool flag) override;
  const char* KindName() const override { return "port"; }
  void DumpStructure() override;
  int DumpCount() const { return m_dumps; }

 private:
  int m_dumps = 0;
};

class TEVEXP_API QX_PortTypeEx : public QX_WithExpressions<QX_PortType> {};

class TEVEXP_API QX_StructureType : public QX_ModelType {
 public:
  const char* KindName() const override { return "structure"; }
};

class TEVEXP_API QX_StructureTypeEx : public QX_WithExpressions<QX_StructureType>,
                                      public QX_ModelDiscontinuity {};

// Base of multiports: a port standing for many connections, whose names it keeps
// in a string set.
class TEVEXP_API QX_MULTIPORT_BaseType : public QX_PortType {
 public:
  QX_MULTIPORT_BaseType();
  QX_MULTIPORT_BaseType& operator=(const QX_MULTIPORT_BaseType& other);
  bool IsAMultiport() override { return true; }
  const char* QX_DefaultDESCRIPTION() const override;
  bool ContainerDerivesFrom(const char* id) override;
  static const char* QX_ContainerId();
  // The set of connection names.
  QX_STRINGSET& ConnectionNameSet() { return m_connectionNames; }

 private:
  QX_STRINGSET m_connectionNames;
};
