// Plays the host for one model with guard values on both sides of every array
// it hands the model, so a test can tell whether the model wrote outside its
// slots, which of its slots it wrote, and whether its result is the one its
// registered counts give.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "qxbase/runtime/host_driver.h"
#include "tests/failing_allocation.h"

namespace guarded {

constexpr int kGuardSlots = 16;
constexpr double kGuard = -12345.6789;
constexpr int kGuardEntry = -424242;
// What the host leaves in the model's own slots before a pass: a NaN whose
// payload no arithmetic on the model's values produces.
constexpr std::uint64_t kUnwrittenBits = 0x7ff4dead0000beefULL;
inline bool IsUnwritten(double x) { return std::bit_cast<std::uint64_t>(x) == kUnwrittenBits; }

class Host {
 public:
  explicit Host(QX_ModelType& model) : m_model(model) {}

  // Within the model's next operation (not the host's own work around it),
  // the standard heap fails at the allocation after `skipped` more.
  void FailHeapInNextOperation(long skipped) { m_failAfter = skipped; }
  // Whether it did, in the last operation.
  bool HeapFailed() const { return m_heapFailed; }

  // Registers the model's equations from a running count of `start`, with the
  // host's group counter at `groupCounter`.
  int SetUpEquations(int start = 3, int groupCounter = 0) {
    QX_ModelType::m_stLastGroup = groupCounter;
    tevexp::HostState(m_model).runningCount = start;
    m_equationStart = start;
    return Model([&] { return m_model.SetUpEquations(); });
  }

  // Hands the model room for exactly the non-zeros it registered, between
  // guard entries; the runtime refuses entries past the room.
  int JacPattern() {
    const int room = m_model.Registry().setupNonZeros;
    m_rows.assign(static_cast<std::size_t>(room + 2 * kGuardSlots), kGuardEntry);
    m_cols.assign(m_rows.size(), kGuardEntry);
    int* rows = m_rows.data() + kGuardSlots;
    int* cols = m_cols.data() + kGuardSlots;
    int* const first = rows;
    QX_ModelType::s_patternEnd = first + room;
    tevexp::HostState(m_model).runningCount = m_equationStart;
    const int result = Model([&] { return m_model.JacPattern(rows, cols, nullptr); });
    QX_ModelType::s_patternEnd = nullptr;
    m_entries = static_cast<int>(rows - first);
    return result;
  }

  // A pass over one slot per registered equation (pattern entry) of the
  // model, at position kGuardSlots of the host's array.
  int Residuals(int group = 0) { return Pass(m_residuals, OwnEquations(), group, &QX_ModelType::Residuals); }
  int Jacobian(int group = 0) { return Pass(m_jacobian, m_entries, group, &QX_ModelType::Jacobian); }

  int EquationStart() const { return m_equationStart; }
  int OwnEquations() const { return m_model.Registry().setupEquations; }
  int PatternEntries() const { return m_entries; }
  static constexpr int Position() { return kGuardSlots; }
  // The host equation index and the column of each pattern entry the model made.
  std::vector<int> PatternRows() const { return Own(m_rows, m_entries); }
  std::vector<int> PatternColumns() const { return Own(m_cols, m_entries); }
  // The model's own slots after the last pass.
  std::vector<double> OwnResiduals() const { return Own(m_residuals, Slots(m_residuals)); }
  std::vector<double> OwnJacobian() const { return Own(m_jacobian, Slots(m_jacobian)); }

  bool GuardsIntact() const {
    return Intact(m_residuals, Slots(m_residuals), kGuard) && Intact(m_jacobian, Slots(m_jacobian), kGuard) &&
           PatternGuardsIntact();
  }
  bool PatternGuardsIntact() const {
    const int room = m_rows.empty() ? 0 : static_cast<int>(m_rows.size()) - 2 * kGuardSlots;
    return Intact(m_rows, room, kGuardEntry) && Intact(m_cols, room, kGuardEntry);
  }

 private:
  using Operation = int (QX_ModelType::*)(double*, int, int);

  int Pass(std::vector<double>& slots, int own, int group, Operation operation) {
    const int count = own < 0 ? 0 : own;
    slots.assign(static_cast<std::size_t>(count + 2 * kGuardSlots), kGuard);
    for (int i = 0; i < count; ++i) slots[static_cast<std::size_t>(kGuardSlots + i)] = std::bit_cast<double>(kUnwrittenBits);
    return Model([&] { return (m_model.*operation)(slots.data(), group, kGuardSlots); });
  }
  template <class Operation>
  int Model(Operation&& operation) {
    m_heapFailed = false;
    if (m_failAfter < 0) return operation();
    testing_heap::FailingAllocation failing(testing_heap::FailingAllocation::After{m_failAfter});
    m_failAfter = -1;
    const int result = operation();
    m_heapFailed = failing.Failed();
    return result;
  }
  template <class T>
  static int Slots(const std::vector<T>& slots) {
    return slots.empty() ? 0 : static_cast<int>(slots.size()) - 2 * kGuardSlots;
  }
  template <class T>
  static std::vector<T> Own(const std::vector<T>& slots, int count) {
    if (slots.empty()) return {};
    return std::vector<T>(slots.begin() + kGuardSlots, slots.begin() + kGuardSlots + count);
  }
  template <class T>
  static bool Intact(const std::vector<T>& slots, int own, T guard) {
    for (std::size_t i = 0; i < slots.size(); ++i) {
      const bool isGuard = i < kGuardSlots || i >= static_cast<std::size_t>(kGuardSlots + own);
      if (isGuard && slots[i] != guard) return false;
    }
    return true;
  }

  QX_ModelType& m_model;
  long m_failAfter = -1;
  bool m_heapFailed = false;
  int m_equationStart = 0;
  int m_entries = 0;
  std::vector<int> m_rows, m_cols;
  std::vector<double> m_residuals, m_jacobian;
};

}  // namespace guarded
