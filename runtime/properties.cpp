// Variables, parameters and sets.
#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdint>
#include <vector>

#include "qxbase/host/qx_matrix.h"
#include "qxbase/host/qx_properties.h"
#include "qxbase/runtime/host_driver.h"

namespace {
// Every live variable and parameter by identity, so the host can read a pattern
// column back as an object. The identity of a destroyed object is given to the
// next one made, so the table holds as many entries as objects ever lived at
// once, not as many as were ever made.
//
// The free identities are chained through their own entries, each holding
// the next one, marked by its low bit (an object's address has it clear): a
// destructor gives its identity back without taking storage, and the table
// takes none beside its entries. Registering throws std::bad_alloc, with the
// table as it was, when a new entry cannot be had.
class Identities {
 public:
  // Reuses the most recently freed identity before growing the table, so a destroyed object's
  // identity goes to the next one made.
  int Register(QX_VarParam* object) {
    if (m_firstFree >= 0) {
      const int id = m_firstFree;
      // The free entry holds the next free identity, which becomes the head of the chain.
      m_firstFree = NextFree(m_entries[static_cast<std::size_t>(id)]);
      m_entries[static_cast<std::size_t>(id)] = reinterpret_cast<std::uintptr_t>(object);
      return id;
    }
    m_entries.push_back(reinterpret_cast<std::uintptr_t>(object));
    return static_cast<int>(m_entries.size() - 1);
  }
  void Unregister(int id) noexcept {
    // Stores the old head plus one, shifted left with the low bit set: a head of -1 gives entry 1,
    // a head of 3 gives 9, and NextFree turns these back into -1 and 3.
    m_entries[static_cast<std::size_t>(id)] = (static_cast<std::uintptr_t>(m_firstFree + 1) << 1) | 1;
    m_firstFree = id;
  }
  // Identities out of range, and freed ones marked by the low bit, answer null.
  QX_VarParam* Find(int id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= m_entries.size()) return nullptr;
    const std::uintptr_t entry = m_entries[static_cast<std::size_t>(id)];
    return (entry & 1) ? nullptr : reinterpret_cast<QX_VarParam*>(entry);
  }
  // Counts freed entries as well as live ones.
  std::size_t Size() const { return m_entries.size(); }

 private:
  static int NextFree(std::uintptr_t entry) { return static_cast<int>(entry >> 1) - 1; }

  std::vector<std::uintptr_t> m_entries;  // an object's address, or the next free identity
  // -1 when no identity is free.
  int m_firstFree = -1;
};

Identities& Registry() {
  // Never destroyed: objects that outlive static destruction still unregister.
  static auto* registry = new Identities;
  return *registry;
}
}  // namespace

namespace tevexp {
QX_VarParam* VariableById(int id) { return Registry().Find(id); }
// The table's length, freed identities included: the most objects ever alive at once.
std::size_t IdentityTableSize() { return Registry().Size(); }
}  // namespace tevexp

// Each object, a copy included, takes its own identity; assignment below keeps the target's.
QX_VarParam::QX_VarParam() : m_id(Registry().Register(this)) {}
QX_VarParam::QX_VarParam(const QX_VarParam& other) : QX_Type(other), m_id(Registry().Register(this)) {}
QX_VarParam& QX_VarParam::operator=(const QX_VarParam& other) {
  QX_Type::operator=(other);
  return *this;
}
// The identity is freed for the next object made.
QX_VarParam::~QX_VarParam() { Registry().Unregister(m_id); }

double QX_VarParam::QX_LOWERValue() const { return -1e300; }
double QX_VarParam::QX_UPPERValue() const { return 1e300; }
void QX_VarParam::SetCurrentValue(double) {}
void QX_VarParam::InitializeSystemAttributes() { InitializeFromDefaults(); }

// Real and integer values both give a real; any other kind leaves out unchanged and answers false.
static bool NumberOf(const QX_Value& value, double& out) {
  if (value.GetKind() == QX_Value::Real || value.GetKind() == QX_Value::Integer) {
    out = value.RealValue();
    return true;
  }
  return false;
}

static bool IntegerOf(const QX_Value& value, int& out) {
  if (value.GetKind() == QX_Value::Integer) {
    out = value.IntegerValue();
    return true;
  }
  if (value.GetKind() == QX_Value::Real) {
    double real = value.RealValue();
    if (!(real >= INT_MIN && real <= INT_MAX)) return false;
    out = static_cast<int>(real);
    return true;
  }
  return false;
}

// Real variables ----------------------------------------------------------

QX_REALVARIABLE::QX_REALVARIABLE(bool construct) {
  // Defaults are applied only when construct is true.
  if (construct) InitializeSystemAttributes();
}
const char* QX_REALVARIABLE::QX_ContainerId() { return "Variable REALVARIABLE\t2006.5"; }
bool QX_REALVARIABLE::TakeValue(const QX_Value& value) { return NumberOf(value, m_value); }
// Truncated toward zero; 0 for a value no integer holds (NaN included).
int QX_REALVARIABLE::Integer() const {
  return (m_value > INT_MIN - 1.0 && m_value < INT_MAX + 1.0) ? static_cast<int>(m_value) : 0;
}
const char* QX_PARTIALDERIVATIVE::QX_ContainerId() { return "Variable PARTIALDERIVATIVE\t2006.5"; }

// Real parameters ---------------------------------------------------------

QX_REALPARAMETER::QX_REALPARAMETER(bool construct) {
  if (construct) InitializeSystemAttributes();
}
const char* QX_REALPARAMETER::QX_ContainerId() { return "Parameter REALPARAMETER\t2006.5"; }
const char* QX_REALPARAMETER::QX_DefaultDESCRIPTION() const { return QX_ContainerId(); }
int QX_REALPARAMETER::QX_PQCol() const { return -1; }
int QX_REALPARAMETER::QX_PQRow() const { return -1; }
const QX_Value* QX_REALPARAMETER::QX_DefaultVALUE() const { return nullptr; }
const QX_Value* QX_REALPARAMETER::QX_DefaultLOWER() const { return nullptr; }
const QX_Value* QX_REALPARAMETER::QX_DefaultUPPER() const { return nullptr; }
const QX_Value* QX_REALPARAMETER::QX_DefaultPHYSICALQUANTITY() const { return nullptr; }
const QX_Value* QX_REALPARAMETER::QX_DefaultUNITS() const { return nullptr; }
const QX_Value* QX_REALPARAMETER::QX_DefaultTAG() const { return nullptr; }
bool QX_REALPARAMETER::TakeValue(const QX_Value& value) { return NumberOf(value, m_value); }

// A default that is absent or not numeric leaves its field as it was; the physical quantity is
// read as text whatever its kind.
void QX_REALPARAMETER::InitializeFromDefaults() {
  if (const QX_Value* value = QX_DefaultVALUE()) NumberOf(*value, m_value);
  if (const QX_Value* lower = QX_DefaultLOWER()) NumberOf(*lower, m_lower);
  if (const QX_Value* upper = QX_DefaultUPPER()) NumberOf(*upper, m_upper);
  if (const QX_Value* quantity = QX_DefaultPHYSICALQUANTITY()) m_quantity = quantity->TextValue();
}

// Integer parameters ------------------------------------------------------

QX_INTEGERPARAMETER::QX_INTEGERPARAMETER(bool construct) {
  if (construct) InitializeSystemAttributes();
}
const char* QX_INTEGERPARAMETER::QX_ContainerId() { return "Parameter INTEGERPARAMETER\t2006.5"; }
const char* QX_INTEGERPARAMETER::QX_DefaultDESCRIPTION() const { return QX_ContainerId(); }
const QX_Value* QX_INTEGERPARAMETER::QX_DefaultVALUE() const { return nullptr; }
const QX_Value* QX_INTEGERPARAMETER::QX_DefaultLOWER() const { return nullptr; }
const QX_Value* QX_INTEGERPARAMETER::QX_DefaultUPPER() const { return nullptr; }
const QX_Value* QX_INTEGERPARAMETER::QX_DefaultTAG() const { return nullptr; }
bool QX_INTEGERPARAMETER::TakeValue(const QX_Value& value) { return IntegerOf(value, m_value); }

// Real defaults are truncated toward zero as IntegerOf does; out-of-range ones leave the field
// unchanged.
void QX_INTEGERPARAMETER::InitializeFromDefaults() {
  if (const QX_Value* value = QX_DefaultVALUE()) IntegerOf(*value, m_value);
  if (const QX_Value* lower = QX_DefaultLOWER()) IntegerOf(*lower, m_lower);
  if (const QX_Value* upper = QX_DefaultUPPER()) IntegerOf(*upper, m_upper);
}

// String parameters -------------------------------------------------------

QX_STRINGPARAMETER::QX_STRINGPARAMETER(bool construct) {
  if (construct) InitializeSystemAttributes();
}
const char* QX_STRINGPARAMETER::QX_ContainerId() { return "Parameter STRINGPARAMETER\t2006.5"; }
const char* QX_STRINGPARAMETER::QX_DefaultDESCRIPTION() const { return QX_ContainerId(); }
const QX_Value* QX_STRINGPARAMETER::QX_DefaultVALUE() const { return nullptr; }
const QX_Value* QX_STRINGPARAMETER::QX_DefaultTAG() const { return nullptr; }
const QX_Value* QX_STRINGPARAMETER::QX_DefaultVALID() const { return nullptr; }

bool QX_STRINGPARAMETER::TakeValue(const QX_Value& value) {
  // Only text is taken; numbers are refused rather than converted.
  if (value.GetKind() != QX_Value::Text) return false;
  m_value = value.TextValue();
  return true;
}

// Defaults count only with the right kind: text for the value, a set for the valid values.
void QX_STRINGPARAMETER::InitializeFromDefaults() {
  if (const QX_Value* value = QX_DefaultVALUE(); value && value->GetKind() == QX_Value::Text)
    m_value = value->TextValue();
  if (const QX_Value* valid = QX_DefaultVALID(); valid && valid->GetKind() == QX_Value::Set)
    m_valid = valid->SetValue();
}

// Logical parameters ------------------------------------------------------

QX_FalseLOGICALPARAMETER::QX_FalseLOGICALPARAMETER(bool construct) {
  if (construct) InitializeSystemAttributes();
}

bool QX_FalseLOGICALPARAMETER::TakeValue(const QX_Value& value) {
  int flag = 0;
  // Any nonzero integer gives true; a real is truncated first, so 0.5 gives false and -1.2 gives
  // true.
  if (!IntegerOf(value, flag)) return false;
  m_value = flag != 0;
  return true;
}

// Sets --------------------------------------------------------------------

QX_Set::~QX_Set() {
  // Each dependent matrix is told to forget this set, so none keeps a pointer to it once it is
  // gone.
  if (!m_dependents) return;
  for (QX_Matrix* dependent : *m_dependents) dependent->ForgetDeclaredSet(this);
}

void QX_Set::AddDependent(QX_Matrix* dependent) {
  // Made on the first dependent; a matrix added twice is held twice and needs two removals.
  if (!m_dependents) m_dependents = std::make_unique<std::vector<QX_Matrix*>>();
  m_dependents->push_back(dependent);
}

void QX_Set::RemoveDependent(QX_Matrix* dependent) {
  if (!m_dependents) return;
  auto it = std::find(m_dependents->begin(), m_dependents->end(), dependent);
  if (it != m_dependents->end()) m_dependents->erase(it);
}

bool QX_Set::TakeValue(const QX_Value& value) {
  // The set's element type is saved before the contents change and restored after, so no
  // assignment changes it, a whole set copied in included.
  int type = m_value.Type();
  switch (value.GetKind()) {
    case QX_Value::Set:
      m_value = value.SetValue();
      break;
    case QX_Value::Text:
      // Text or an integer gives a set of that one member, the old members cleared.
      m_value.SetClear();
      m_value += value.TextValue();
      break;
    case QX_Value::Integer:
      m_value.SetClear();
      m_value += value.IntegerValue();
      break;
    default:
      return false;
  }
  m_value.ResetType(type);
  return true;
}

// The element type is fixed at integer; unlike the string set, no defaults are applied here.
QX_INTEGERSET::QX_INTEGERSET() { m_value.ResetType(QX_SET_INTEGER); }

QX_STRINGSET::QX_STRINGSET(bool construct) {
  // Fixed at string elements, with defaults applied only when construct is true.
  m_value.ResetType(QX_SET_STRING);
  if (construct) InitializeSystemAttributes();
}
