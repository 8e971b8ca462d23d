// The host driver.
#include "qxbase/runtime/host_driver.h"

namespace tevexp {

// Builds one entry per property of model.Properties(), in that order. kind is the property's
// KindName when it is a QX_Type and "external" for any other property. object points at the
// property itself.
std::vector<DeclaredProperty> DeclaredProperties(const QX_Container& model) {
  std::vector<DeclaredProperty> declared;
  for (QX_Containable* property : model.Properties()) {
    DeclaredProperty entry;
    entry.name = property->Name();
    entry.hasDescription = property->Description() != nullptr;
    // A null description becomes an empty string with hasDescription false, so no std::string is
    // ever built from a null pointer.
    entry.description = entry.hasDescription ? property->Description() : "";
    entry.direction = property->Direction();
    entry.toBeExported = property->IsToBeExported();
    entry.hostPortType = property->HostPortType();
    auto* type = dynamic_cast<QX_Type*>(property);
    entry.kind = type ? type->KindName() : "external";
    // The entry holds only a pointer to the property and makes no copy of it.
    entry.object = property;
    declared.push_back(entry);
  }
  return declared;
}

QX_Containable* Property(const QX_Container& model, const char* name) { return model.FindProperty(name); }

// Only a QX_VarParamProp takes a value from outside; any other property answers false without a
// call. SetFromOutside must return exactly 1 for success, so 0, negative results and any other
// value all count as refusal.
static bool SetFrom(QX_Containable& property, const QX_Value& value, bool fix) {
  auto* assignable = dynamic_cast<QX_VarParamProp*>(&property);
  return assignable && assignable->SetFromOutside(value, fix) == 1;
}

// Each overload wraps its value in a QX_Value and hands it to SetFrom, so all four accept and
// refuse alike.
bool SetValue(QX_Containable& property, int value, bool fix) { return SetFrom(property, QX_Value(value, 0u), fix); }
bool SetValue(QX_Containable& property, double value, bool fix) {
  return SetFrom(property, QX_Value(value, 0u), fix);
}
bool SetValue(QX_Containable& property, const char* value, bool fix) {
  return SetFrom(property, QX_Value(value, 0u), fix);
}
bool SetValue(QX_Containable& property, const QX_SetValue& value, bool fix) {
  return SetFrom(property, QX_Value(value, 0u), fix);
}

// A property that is not a QX_ExternalBase is refused. A null target skips the type check and is
// passed to the reference's Bind as is. A non-null target must be a QX_Type whose
// ContainerDerivesFrom accepts the reference's ExternalTypeName; otherwise the reference is left
// untouched.
bool Bind(QX_Containable& external, QX_Containable* target) {
  auto* reference = dynamic_cast<QX_ExternalBase*>(&external);
  if (!reference) return false;
  if (target) {
    auto* type = dynamic_cast<QX_Type*>(target);
    if (!type || !type->ContainerDerivesFrom(reference->ExternalTypeName())) return false;
  }
  reference->Bind(target);
  return true;
}

// With runs of zero or less, only SetDims runs and 0 is returned.
int Prepare(QX_Container& model, int runs) {
  model.SetDims();
  int result = 0;
  for (int run = 0; run < runs; ++run) {
    result = model.ExecuteAssignments(0, 0);
    if (result < 0) return result;
  }
  return result;
}

// Reads the registry's parallel arrays, one view per registered equation. The name is the
// NUL-terminated run of names starting at nameStart[e]. The tokens run from tokenStart[e] to
// tokenStart[e+1], or to the end of tokens for the last equation. For example, with tokenStart
// {0,3} and 5 tokens, equation 0 gets tokens 0..2 and equation 1 gets tokens 3..4.
std::vector<EquationView> Equations(const QX_ModelType& model) {
  const QX_EquationRegistry& registry = model.Registry();
  std::vector<EquationView> equations;
  for (std::size_t e = 0; e < registry.eqnIndex.size(); ++e) {
    EquationView view;
    view.index = registry.eqnIndex[e];
    view.group = registry.eqnGroup[e];
    view.name = registry.names.c_str() + registry.nameStart[e];
    std::size_t end = e + 1 < registry.tokenStart.size() ? registry.tokenStart[e + 1] : registry.tokens.size();
    view.tokens.assign(registry.tokens.begin() + registry.tokenStart[e], registry.tokens.begin() + end);
    equations.push_back(std::move(view));
  }
  return equations;
}

// m_setUp is cleared first, so a failure part-way leaves Residuals refusing. The shared
// m_stLastGroup is reset so group numbering starts afresh for the whole problem. Each model starts
// at the running count left by the models before it, and its result becomes the next model's
// start. For example, if model A returns 3 and model B returns 7, the starts are {0,3} and
// m_equations is 7.
int Problem::SetUpEquations() {
  m_setUp = false;
  QX_ModelType::m_stLastGroup = 0;
  m_equationStart.clear();
  int count = 0;
  m_nonZeros = 0;
  int result = 0;
  for (QX_ModelType* model : m_models) {
    m_equationStart.push_back(count);
    HostState(*model).runningCount = count;
    result = model->SetUpEquations();
    if (result < 0) {
      m_pattern = false;
      return result;
    }
    count = result;
    m_nonZeros += model->Registry().setupNonZeros;
  }
  m_equations = count;
  // The residual array is sized to the total equation count and reset to zeros.
  m_residuals.assign(static_cast<std::size_t>(m_equations), 0.0);
  m_setUp = true;
  return result;
}

// Room is the summed set-up non-zeros plus the entries each model's base pattern appends, all
// filled with -1. s_patternEnd stops every model at the end of m_rows; m_cols has the same length,
// so this one bound covers both arrays.
int Problem::JacPattern() {
  m_pattern = false;
  if (!m_setUp) return kNotRegistered;
  int room = m_nonZeros;
  for (QX_ModelType* model : m_models) room += HostState(*model).basePatternEntries;
  m_rows.assign(static_cast<std::size_t>(room), -1);
  m_cols.assign(static_cast<std::size_t>(room), -1);
  m_patternStart.clear();
  QX_ModelType::s_patternEnd = m_rows.data() + m_rows.size();
  int* rows = m_rows.data();
  int* cols = m_cols.data();
  int result = 0;
  for (std::size_t m = 0; m < m_models.size(); ++m) {
    // The cursors are advanced by each model through its reference parameters, so their distance
    // from the start is where the next model's entries begin.
    m_patternStart.push_back(static_cast<int>(rows - m_rows.data()));
    // Restores each model's equation start so the pattern numbers rows as the set-up did.
    HostState(*m_models[m]).runningCount = m_equationStart[m];
    result = m_models[m]->JacPattern(rows, cols, nullptr);
    if (result < 0) break;
  }
  // The limit is lifted again so that no later call outside this pass is bounded by these arrays.
  QX_ModelType::s_patternEnd = nullptr;
  m_entries = static_cast<int>(rows - m_rows.data());
  // Trims both arrays to the entries actually written, including those written before a failure,
  // and sizes the Jacobian to match.
  m_rows.resize(static_cast<std::size_t>(m_entries));
  m_cols.resize(static_cast<std::size_t>(m_entries));
  m_jacobian.assign(static_cast<std::size_t>(m_entries), 0.0);
  m_pattern = result >= 0;
  return result;
}

int Problem::Residuals(int group) {
  if (!m_setUp) return kNotRegistered;
  int result = 0;
  for (std::size_t m = 0; m < m_models.size(); ++m) {
    // Every model writes into the one shared array, starting at its own equation start.
    result = m_models[m]->Residuals(m_residuals.data(), group, m_equationStart[m]);
    if (result < 0) return result;
  }
  return result;
}

int Problem::Jacobian(int group) {
  if (!m_pattern) return kNotRegistered;
  int result = 0;
  for (std::size_t m = 0; m < m_models.size(); ++m) {
    // Each model writes its values starting at its own pattern start.
    result = m_models[m]->Jacobian(m_jacobian.data(), group, m_patternStart[m]);
    if (result < 0) return result;
  }
  return result;
}

}  // namespace tevexp
