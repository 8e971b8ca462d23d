// The driver through which tests, examples and benchmarks play the host:
// setting and fixing values, binding references, preparing models, and running
// the four equation operations over a problem while reading back what the
// models registered.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "qxbase/host/tevexp.h"

namespace tevexp {

// Allocation: after `allowed` more successful allocations, MyAllocate yields
// null until reset.
TEVEXP_API void FailAllocationsAfter(long allowed);
TEVEXP_API void ResetAllocationFailure();
TEVEXP_API long AllocationCount();
TEVEXP_API long LiveAllocations();
// Bytes of element objects placed in storage mapped outside the heap (the
// element stores of large arrays), which heap statistics do not see.
TEVEXP_API std::size_t MappedElementBytes();

// What the host base operations of one container answer and count: tests
// steer the answers and read the counts; the problem below sets the running
// equation count. Made on first use, with these defaults; dropped with the
// container.
struct HostBaseState {
  int executeAssignmentsResult = 0;
  int executeAssignmentsCalls = 0;
  int lastExecuteA = 0;
  int lastExecuteB = 0;
  int setDimsCalls = 0;
  int runningCount = 0;          // what the base equation set-up and pattern return
  int setUpFailure = 0;          // nonzero: the base SetUpEquations returns it
  int residualsFailure = 0;      // nonzero: the base Residuals returns it
  int jacobianFailure = 0;       // nonzero: the base Jacobian returns it
  int basePatternEntries = 0;    // entries the base JacPattern appends
  int containsGroupAnswer = -1;  // -1: answer from the registry
  int resetExpressionsCalls = 0;
};
TEVEXP_API HostBaseState& HostState(const QX_Container& container);

// The variable or parameter with this identity (a pattern column), or null.
TEVEXP_API QX_VarParam* VariableById(int id);
// Entries of the identity table: the most variables and parameters that have
// lived at once.
TEVEXP_API std::size_t IdentityTableSize();

// One declared property as the host sees it.
struct DeclaredProperty {
  std::string name;
  std::string description;
  bool hasDescription = false;
  int direction = 0;
  bool toBeExported = true;
  int hostPortType = 0;
  std::string kind;
  QX_Containable* object = nullptr;
};
TEVEXP_API std::vector<DeclaredProperty> DeclaredProperties(const QX_Container& model);

// The declared property of that name (any letter case), or null.
TEVEXP_API QX_Containable* Property(const QX_Container& model, const char* name);

// A value from outside the model; with fix, the model's assignments keep it.
TEVEXP_API bool SetValue(QX_Containable& property, int value, bool fix = false);
TEVEXP_API bool SetValue(QX_Containable& property, double value, bool fix = false);
TEVEXP_API bool SetValue(QX_Containable& property, const char* value, bool fix = false);
TEVEXP_API bool SetValue(QX_Containable& property, const QX_SetValue& value, bool fix = false);
template <class Value>
bool Fix(QX_Containable& property, const Value& value) {
  return SetValue(property, value, true);
}

// Binds an external reference when the target is of the type it expects.
TEVEXP_API bool Bind(QX_Containable& external, QX_Containable* target);

// Runs SetDims, then ExecuteAssignments `runs` times, as a host does while the
// values settle; stops at the first negative result and returns it, otherwise
// returns the last result.
TEVEXP_API int Prepare(QX_Container& model, int runs = 2);

// One registered equation as JacPattern handed it over.
struct EquationView {
  int index = 0;
  int group = 0;
  std::string name;
  std::vector<QX_ExprToken> tokens;
};
TEVEXP_API std::vector<EquationView> Equations(const QX_ModelType& model);

// The models of one problem and the host's arrays for them.
class TEVEXP_API Problem {
 public:
  Problem() = default;
  explicit Problem(std::vector<QX_ModelType*> models) : m_models(std::move(models)) {}
  void Add(QX_ModelType* model) {
    m_models.push_back(model);
    m_setUp = m_pattern = false;
  }
  const std::vector<QX_ModelType*>& Models() const { return m_models; }

  // Each returns the last model's result, or the first negative one. The
  // passes work to the driver's arrays, sized by the last set-up (pattern) of
  // the whole problem; until a set-up of every model has succeeded, Residuals
  // refuses with kNotRegistered, asking no model, and until a pattern of
  // every model has followed it, Jacobian does. A set-up that fails part-way
  // leaves both refusing, and a pattern that does the Jacobian: the models
  // before the failure registered anew, past what the arrays were sized for.
  // A set-up that succeeds keeps the pattern, as the models do.
  static constexpr int kNotRegistered = -4;
  int SetUpEquations();
  int JacPattern();
  int Residuals(int group = 0);
  int Jacobian(int group = 0);

  int EquationCount() const { return m_equations; }
  int NonZeroCount() const { return m_nonZeros; }
  int PatternEntryCount() const { return m_entries; }
  std::vector<double>& ResidualValues() { return m_residuals; }
  std::vector<double>& JacobianValues() { return m_jacobian; }
  const std::vector<int>& PatternRows() const { return m_rows; }
  const std::vector<int>& PatternColumns() const { return m_cols; }
  // Where each model's equations and pattern entries begin.
  int EquationStart(std::size_t model) const { return m_equationStart.at(model); }
  int PatternStart(std::size_t model) const { return m_patternStart.at(model); }

 private:
  std::vector<QX_ModelType*> m_models;
  std::vector<int> m_equationStart;
  std::vector<int> m_patternStart;
  int m_equations = 0;
  int m_nonZeros = 0;
  int m_entries = 0;
  std::vector<double> m_residuals;
  std::vector<double> m_jacobian;
  std::vector<int> m_rows;
  std::vector<int> m_cols;
  bool m_setUp = false;    // the last set-up of every model succeeded
  bool m_pattern = false;  // ...and a pattern of every model followed it
};

}  // namespace tevexp
