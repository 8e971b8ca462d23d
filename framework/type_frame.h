// The frame every generated model, port and structure type stands on: its
// identity, the two-pass assignment skeleton, the zero-equation skeleton, the
// three trailing counters and the factory.
#pragma once

#include <climits>
#include <cstdint>
#include <strings.h>

#include "qxbase/framework/detached.h"
#include "qxbase/framework/failures.h"
#include "qxbase/host/tevexp.h"

namespace qx {

// Container ids compare without regard to case; a null text matches nothing.
inline bool SameId(const char* a, const char* b) { return a && b && strcasecmp(a, b) == 0; }

// a - 1 for the base call, wrapping as the host's 32-bit arithmetic does.
inline int Previous(int a) { return static_cast<int>(static_cast<unsigned>(a) - 1u); }

// Integer arithmetic of index bounds, wrapping as the host's 32-bit arithmetic
// does instead of overflowing.
inline int Plus(int a, std::int64_t b) { return static_cast<int>(a + b); }
inline int Times(int a, int b) { return static_cast<int>(static_cast<std::int64_t>(a) * b); }

// Numbers the statements of one run of ExecuteAssignments (both passes) and
// stamps every value with (b, a, statement). Once the run has failed (an
// object could not be made, or the model refused its values) it assigns
// nothing more: a value read from a stand-in is never assigned, nor is a
// value assigned to one.
class Statements {
 public:
  Statements(QX_Container& model, int a, int b) : m_model(model), m_a(a), m_b(b) {}

  void StartPass(int pass) { m_pass = pass; }

  void InitialiseSet(QX_Set& set, const QX_SetValue& value, int statement) {
    if (Failed()) return;
    m_model.InitialiseInternalIndexSet(set, QX_Value(value, m_b, m_a, statement), m_pass);
  }
  template <class Value>
  void Assign(QX_VarParamProp& target, const Value& value, int statement) {
    if (Failed()) return;
    target.Assign(QX_Value(value, m_b, m_a, statement));
  }

  // The model refuses its values: nothing more is assigned, and the run
  // gives `failure`.
  void Refuse(int failure) {
    if (m_failure == 0) m_failure = failure;
  }
  bool Failed() const { return m_failure != 0 || m_watch.Failed(); }
  // 0, or the run's negative result; an object that could not be made comes
  // first.
  int Failure() const { return m_watch.Failed() ? kObjectsMissing : m_failure; }

 private:
  QX_Container& m_model;
  int m_a;
  int m_b;
  int m_pass = 0;
  int m_failure = 0;
  MissingObjectWatch m_watch;
};

// Self is the generated class, Base its host base or its generated base.
template <class Self, class Base>
class QXLIB_API TypeFrame : public Base {
 protected:
  static constexpr bool kBaseIsGenerated = requires { Base::kIsGeneratedType; };

 public:
  static constexpr bool kIsGeneratedType = true;

  // A host base by its default constructor, a generated base with the flag off.
  // Templates, so that an explicit instantiation of the frame makes only the
  // one that applies.
  template <bool BaseIsGenerated = kBaseIsGenerated>
    requires(!BaseIsGenerated)
  TypeFrame() {}
  template <bool BaseIsGenerated = kBaseIsGenerated>
    requires(BaseIsGenerated)
  TypeFrame() : Base(false) {}
  TypeFrame(const TypeFrame&) = delete;
  TypeFrame& operator=(const TypeFrame& other) {
    Base::operator=(other);
    m_groupBase = other.m_groupBase;
    m_localEqnCount = other.m_localEqnCount;
    m_localNonZeroCount = other.m_localNonZeroCount;
    return *this;
  }

  Self& operator*() { return static_cast<Self&>(*this); }

  const char* QX_DefaultDESCRIPTION() const override { return Self::QX_ContainerId(); }

  bool ContainerDerivesFrom(const char* id) override {
    if (SameId(Self::QX_ContainerId(), id)) return true;
    if constexpr (kBaseIsGenerated) return Base::ContainerDerivesFrom(id);
    return false;
  }

  // An array that could not be made is not dimensioned; the next
  // ExecuteAssignments reports it, as SetDims has no result.
  void SetDims() override {
    MissingObjectWatch watch;
    static_cast<Self&>(*this).DimensionArrays();
    Base::SetDims();
    m_dimensionsIncomplete = watch.Failed();
  }

  // Index sets from the values before the assignments (pass 0), the
  // assignments once, index sets again from the new values (pass 1). The
  // base's negative result passes on unchanged; otherwise a run that failed
  // gives its failure.
  int ExecuteAssignments(int a, int b) override {
    const int result = Base::ExecuteAssignments(Previous(a), b);
    Self& self = static_cast<Self&>(*this);
    Statements statements(self, a, b);
    self.IndexSetStatements(statements);
    self.Assignments(statements);
    statements.StartPass(1);
    self.IndexSetStatements(statements);
    if (result < 0) return result;
    if (m_dimensionsIncomplete) return kObjectsMissing;
    return statements.Failure() != 0 ? statements.Failure() : result;
  }

  // The zero-equation skeleton; types with equations replace all four.
  int SetUpEquations() override {
    const int count = Base::SetUpEquations();
    if (count < 0) return count;
    m_groupBase = QX_ModelType::m_stLastGroup;
    m_localEqnCount = 0;
    return this->SetLocalEqnCount(count);
  }

  int JacPattern(int*& rows, int*& cols, QX_EquationType** types) override {
    this->ResetExpressions();
    const int count = Base::JacPattern(rows, cols, types);
    const int* start = rows;
    m_localNonZeroCount = static_cast<int>(rows - start);
    return count;
  }

  int Residuals(double* values, int group, int position) override {
    const int at = Base::Residuals(values, group, position);
    if (at < 0) return at;
    return this->ContainsGroup(group) ? at : at + m_localEqnCount;
  }

  int Jacobian(double* values, int group, int position) override {
    const int at = Base::Jacobian(values, group, position);
    if (at < 0) return at;
    return this->ContainsGroup(group) ? at : at + m_localNonZeroCount;
  }

  // Host side and tests: the counters of this class level.
  int GroupBase() const { return m_groupBase; }
  int LocalEqnCount() const { return m_localEqnCount; }
  int LocalNonZeroCount() const { return m_localNonZeroCount; }

 protected:
  // What a type supplies; the frame's defaults do nothing. The frame calls
  // them through Self, so a derived type that supplies none does not run its
  // generated base's twice.
  void DimensionArrays() {}
  void IndexSetStatements(Statements&) {}
  void Assignments(Statements&) {}

  int m_groupBase = 0;
  int m_localEqnCount = 0;
  int m_localNonZeroCount = 0;

 private:
  bool m_dimensionsIncomplete = false;
};

// A factory: storage from the host allocator, construction with the flag on,
// one reference. Null, with nothing constructed, when there is no storage.
template <class T>
T* CreateForHost() {
  T* instance = new T(true);
  if (!instance) return nullptr;
  instance->AddRef();
  return instance;
}

// The data block behind every _JacData export; the library never reads it.
struct JacobianData {
  std::int32_t version;
  std::int32_t block[3];
};

}  // namespace qx

// The four exports of a model or structure type: factory, property info,
// compatibility and Jacobian data.
#define QX_EXPORT_TYPE(NAME)                                                                  \
  extern "C" QXLIB_API QX_##NAME* NAME##Factory() { return qx::CreateForHost<QX_##NAME>(); } \
  extern "C" QXLIB_API int* NAME##PropertyInfo() {                                          \
    static int info = 0;                                                                     \
    return &info;                                                                            \
  }                                                                                          \
  extern "C" QXLIB_API const int _Compatibility##NAME = 5;                                   \
  extern "C" QXLIB_API const qx::JacobianData _JacData##NAME = {22, {0, 0, 0}};

// Lets the frame reach a type's protected hooks.
#define QX_TYPE_FRAME(SELF, BASE) friend class qx::TypeFrame<SELF, BASE>

// Declares the four exports of a model or structure type for its users.
#define QX_DECLARE_EXPORTS(NAME)                                  \
  class QX_##NAME;                                                \
  extern "C" {                                                    \
  QXLIB_API QX_##NAME* NAME##Factory();                           \
  QXLIB_API int* NAME##PropertyInfo();                            \
  QXLIB_API extern const int _Compatibility##NAME;                \
  QXLIB_API extern const qx::JacobianData _JacData##NAME;         \
  }
