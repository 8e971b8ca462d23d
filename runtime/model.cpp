// Containers, models, ports, structures and the equation registry.
#include <algorithm>
#include <cstring>

#include "qxbase/host/qx_model.h"
#include "qxbase/host/qx_procedure.h"
#include "qxbase/runtime/base_state.h"

using tevexp::base_state::Read;
using tevexp::base_state::Write;

QX_EquationType::~QX_EquationType() = default;
QX_ModelExtensions::~QX_ModelExtensions() = default;
QX_ModelDiscontinuity::~QX_ModelDiscontinuity() = default;

// Containers --------------------------------------------------------------

// The declared properties belong to each object; a copy or an assignment
// leaves them alone.
QX_Container::QX_Container(const QX_Container& other) : QX_Type(other) {}

QX_Container& QX_Container::operator=(const QX_Container& other) {
  QX_Type::operator=(other);
  return *this;
}

// Drops this container's host state, so it does not outlive the container.
QX_Container::~QX_Container() { tevexp::base_state::Forget(*this); }

void QX_Container::SetDims() { ++Write(*this).setDimsCalls; }

// Records the arguments and call count and answers what a test set, 0 by default.
int QX_Container::ExecuteAssignments(int a, int b) {
  tevexp::HostBaseState& state = Write(*this);
  ++state.executeAssignmentsCalls;
  state.lastExecuteA = a;
  state.lastExecuteB = b;
  return state.executeAssignmentsResult;
}

void QX_Container::InitialiseInternalIndexSet(QX_Set& set, const QX_Value& value, int) {
  set.Assign(value);
}

// Returns the first match in declaration order, so with duplicate names the earlier property wins.
QX_Containable* QX_Container::FindProperty(const char* name) const {
  for (QX_Containable* property : m_properties) {
    if (SUValue::CompareCI(property->Name(), name) == 0) return property;
  }
  return nullptr;
}

// Equation registry -------------------------------------------------------

void QX_EquationRegistry::ClearSetUp() {
  // Only the set-up record is cleared; the pattern record survives, so a successful set-up keeps
  // the pattern.
  equationsByGroup.clear();
  setupEquations = 0;
  setupNonZeros = 0;
  setupGroups.clear();
  setupNzStart.clear();
  setupNz.clear();
}

// The registry owns the equation objects and procedures it holds and deletes them here.
void QX_EquationRegistry::ClearPattern() {
  entriesByGroup.clear();
  patternEquations = 0;
  eqnIndex.clear();
  eqnGroup.clear();
  nameStart.clear();
  names.clear();
  tokenStart.clear();
  tokens.clear();
  for (QX_EquationType* equation : equationObjects) delete equation;
  equationObjects.clear();
  // A procedure handed over with AddProcCall is the host's from then on.
  for (auto& call : procedureCalls) delete call.first;
  procedureCalls.clear();
  patternOverflow = 0;
}

// Models ------------------------------------------------------------------

int QX_ModelType::m_stLastGroup = 0;
// Shared by all models: when false, only the counts are kept, and no groups, non-zero ids, names
// or tokens.
bool QX_ModelType::s_keepDetails = true;
// Null means no limit on pattern writes.
int* QX_ModelType::s_patternEnd = nullptr;

QX_ModelType::QX_ModelType(const QX_ModelType& other) : QX_Container(other) {}

QX_ModelType& QX_ModelType::operator=(const QX_ModelType& other) {
  QX_Container::operator=(other);
  return *this;
}

QX_ModelType::~QX_ModelType() { m_registry.ClearPattern(); }

// A set-up the host refuses leaves the record of the last one it accepted,
// which the model keeps working to.
int QX_ModelType::SetUpEquations() {
  const tevexp::HostBaseState& state = Read(*this);
  if (state.setUpFailure) return state.setUpFailure;
  // Resetting the group cache makes SetGroupLimits look its group up again rather than use a
  // pointer into the cleared counts.
  m_registry.ClearSetUp();
  m_currentGroup = 0;
  m_currentGroupEquations = nullptr;
  // Marks where this set-up's group numbering starts, for PatternGroup.
  m_registry.setupGroupBase = m_stLastGroup;
  return state.runningCount;
}

// Room for one more pattern entry at rows. A host that sized no room at all
// may hand over null cursors: there is no room then, limit or not.
static bool PatternRoomAt(const int* rows, const int* cols) {
  if (!rows || !cols) return false;
  // A null end means no limit.
  return !QX_ModelType::s_patternEnd || rows < QX_ModelType::s_patternEnd;
}

int QX_ModelType::JacPattern(int*& rows, int*& cols, QX_EquationType**) {
  // The host's own entries for this model, when a test asks for some.
  const tevexp::HostBaseState& state = Read(*this);
  // The pattern records the group base of the set-up it follows; a later set-up moves only
  // setupGroupBase.
  m_registry.patternGroupBase = m_registry.setupGroupBase;
  for (int i = 0; i < state.basePatternEntries; ++i) {
    if (!PatternRoomAt(rows, cols)) break;
    *rows++ = -1;
    *cols++ = -1;
  }
  // Returns the running count the host set, as the base set-up does.
  return state.runningCount;
}

int QX_ModelType::Residuals(double*, int, int position) {
  const int failure = Read(*this).residualsFailure;
  // Without an injected failure, the position is passed back unchanged; the array and group are
  // ignored.
  return failure ? failure : position;
}

int QX_ModelType::Jacobian(double*, int, int position) {
  const int failure = Read(*this).jacobianFailure;
  return failure ? failure : position;
}

void QX_ModelType::SetGroupLimits(int group) {
  // The count pointer is fetched again only when the group changes or after a set-up has cleared
  // it.
  if (group != m_currentGroup || !m_currentGroupEquations) {
    m_currentGroup = group;
    m_currentGroupEquations = &m_registry.equationsByGroup[group];
  }
  ++*m_currentGroupEquations;
  // m_stLastGroup is shared by all models and tracks the highest group seen, which the next set-up
  // takes as its base.
  if (group > m_stLastGroup) m_stLastGroup = group;
  if (s_keepDetails) {
    m_registry.setupGroups.push_back(group);
    // Marks where this equation's non-zeros begin in setupNz.
    m_registry.setupNzStart.push_back(static_cast<int>(m_registry.setupNz.size()));
  }
}

void QX_ModelType::AddNonZero(QX_VarParam* operand) {
  ++m_registry.setupNonZeros;
  if (s_keepDetails) m_registry.setupNz.push_back(operand ? operand->Id() : -1);
}

int QX_ModelType::SetLocalEqnCount(int count) {
  // The local count is the total after this model minus the count it started at. For example,
  // starting at 3 and ending at 7 gives 4.
  m_registry.setupEquations = count - Read(*this).runningCount;
  return count;
}

void QX_ModelType::AddEquation(const char* name, int& count, int group) {
  m_currentGroup = group;
  m_currentGroupEntries = &m_registry.entriesByGroup[group];
  ++m_registry.patternEquations;
  if (s_keepDetails) {
    // The index is recorded before count is incremented, so equations are numbered in a running
    // sequence across models.
    m_registry.eqnIndex.push_back(count);
    m_registry.eqnGroup.push_back(group);
    m_registry.nameStart.push_back(static_cast<std::uint32_t>(m_registry.names.size()));
    m_registry.names.append(name ? name : "");
    // Each name ends with a NUL so Equations can read it in place from names.
    m_registry.names.push_back('\0');
    m_registry.tokenStart.push_back(static_cast<std::uint32_t>(m_registry.tokens.size()));
  }
  ++count;
}

void QX_ModelType::AddEquation(QX_EquationType* equation, int& count, int group) {
  // The registry takes the equation object and deletes it in ClearPattern. A null equation
  // registers with an empty name.
  if (equation) m_registry.equationObjects.push_back(equation);
  AddEquation(equation ? equation->EquationName() : "", count, group);
}

// The group under which the pattern holds the entries of host group `group`
// as the last set-up numbers it.
int QX_ModelType::PatternGroup(int group) const {
  // Unsigned arithmetic keeps wraparound defined. For example, with a pattern base of 0 and a
  // set-up base of 5, host group 7 maps to pattern group 2.
  const unsigned shift = static_cast<unsigned>(m_registry.patternGroupBase) - static_cast<unsigned>(m_registry.setupGroupBase);
  return static_cast<int>(static_cast<unsigned>(group) + shift);
}

int QX_ModelType::ContainsGroup(int group) {
  // A test's answer of 0 or more overrides the registry.
  if (const int answer = Read(*this).containsGroupAnswer; answer >= 0) return answer;
  // Group 0 asks whether the model has any equations at all. Other groups are checked in the
  // set-up counts, then in the pattern entries under the mapped group.
  if (group == 0) return (m_registry.setupEquations > 0 || m_registry.patternEquations > 0) ? 1 : 0;
  auto equations = m_registry.equationsByGroup.find(group);
  if (equations != m_registry.equationsByGroup.end() && equations->second > 0) return 1;
  auto entries = m_registry.entriesByGroup.find(PatternGroup(group));
  return (entries != m_registry.entriesByGroup.end() && entries->second > 0) ? 1 : 0;
}

void QX_ModelType::AddEqnsInGroup(int group, int& position) {
  auto found = m_registry.equationsByGroup.find(group);
  // An unknown group adds nothing.
  if (found != m_registry.equationsByGroup.end()) position += found->second;
}

void QX_ModelType::AddNZsandProcsInGroup(int group, int& position) {
  auto found = m_registry.entriesByGroup.find(PatternGroup(group));
  if (found != m_registry.entriesByGroup.end()) position += found->second;
}

void QX_ModelType::AddProcCall(QX_ProcedureType* procedure, int group) {
  m_registry.procedureCalls.emplace_back(procedure, group);
}

void QX_ModelType::RegistryResetExpressions() {
  ++Write(*this).resetExpressionsCalls;
  m_registry.ClearPattern();
  // Clearing the cursor makes the next term fetch its group's entry count again.
  m_currentGroupEntries = nullptr;
}

void QX_ModelType::AddToken(const QX_ExprToken& token) {
  if (s_keepDetails) m_registry.tokens.push_back(token);
}

void QX_ModelType::RegistryAddOp(int code, int) { AddToken({QX_ExprToken::Operator, code, 0.0}); }

void QX_ModelType::RegistryAddTerm(double value, int) {
  AddToken({QX_ExprToken::RealLiteral, 0, value});
}

void QX_ModelType::RegistryAddTerm(int value, int) {
  AddToken({QX_ExprToken::IntegerLiteral, value, 0.0});
}

void QX_ModelType::RegistryAddTerm(QX_VarParam* operand, int*& rows, int*& cols, int equation) {
  int id = operand ? operand->Id() : -1;
  // The token is recorded even when there is no room. In that case the entry is only counted as
  // overflow. Otherwise the row is the equation and the column is the operand id, or -1 for a null
  // operand.
  AddToken({QX_ExprToken::Term, id, 0.0});
  if (!PatternRoomAt(rows, cols)) {
    ++m_registry.patternOverflow;
    return;
  }
  *rows++ = equation;
  *cols++ = id;
  // The entry pointer is fetched lazily for the current group.
  if (!m_currentGroupEntries) m_currentGroupEntries = &m_registry.entriesByGroup[m_currentGroup];
  ++*m_currentGroupEntries;
}

void QX_ModelType::RegistryAddProcExpression(QX_ProcedureType*, int number, int, const char*) {
  AddToken({QX_ExprToken::Procedure, number, 0.0});
}

// Ports and multiports ----------------------------------------------------

int QX_PortType::PortCount(bool) { return 1; }

// counter counts down across ports. With a counter of 2, the third port visited is returned.
QX_PortType* QX_PortType::GetPort(int& counter, bool) {
  if (counter == 0) return this;
  --counter;
  return nullptr;
}

void QX_PortType::DumpStructure() { ++m_dumps; }

QX_MULTIPORT_BaseType::QX_MULTIPORT_BaseType() : m_connectionNames(true) {
  // The connection names are a child of this port, named and owned by it.
  m_connectionNames.SetName("QX_CONNECTIONNAMES");
  m_connectionNames.SetOwner(this);
}

QX_MULTIPORT_BaseType& QX_MULTIPORT_BaseType::operator=(const QX_MULTIPORT_BaseType& other) {
  QX_PortType::operator=(other);
  m_connectionNames = other.m_connectionNames;
  return *this;
}

const char* QX_MULTIPORT_BaseType::QX_ContainerId() { return "Multiport\t2006.5"; }
const char* QX_MULTIPORT_BaseType::QX_DefaultDESCRIPTION() const { return QX_ContainerId(); }

// Matches only this multiport's own id, ignoring letter case.
bool QX_MULTIPORT_BaseType::ContainerDerivesFrom(const char* id) {
  return SUValue::CompareCI(QX_ContainerId(), id) == 0;
}
