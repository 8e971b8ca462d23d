// Plays the host for one model with guard values on both sides of every array
// it hands the model, so a test can tell whether the model wrote outside its
// slots, left any of them unwritten, or reported a result that its registered
// counts do not give.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "runtime/host_driver.h"

namespace guarded {

constexpr int kGuardSlots = 16;
constexpr double kGuard = -12345.6789;
// What the host leaves in the model's own slots before a pass: a NaN whose
// payload no arithmetic on the model's values produces.
inline double Unwritten() { return std::bit_cast<double>(std::uint64_t{0x7ff4dead0000beefULL}); }
inline bool IsUnwritten(double x) { return std::bit_cast<std::uint64_t>(x) == 0x7ff4dead0000beefULL; }
constexpr int kGuardEntry = -424242;

class Host {
 public:
  explicit Host(QX_ModelType& model) : m_model(model) {}

  // Registers the model's equations from a running count of `start`.
  int SetUpEquations(int start = 3) {
    QX_ModelType::m_stLastGroup = 0;
    m_model.HostState().runningCount = start;
    m_equationStart = start;
    const int result = m_model.SetUpEquations();
    m_setUp = result >= 0;
    m_pattern = false;
    return result;
  }

  // Hands the model room for exactly the non-zeros it registered, between
  // guard entries; the runtime refuses entries past the room.
  int JacPattern() {
    const int room = m_setUp ? m_model.Registry().setupNonZeros : 0;
    m_rows.assign(static_cast<std::size_t>(room + 2 * kGuardSlots), kGuardEntry);
    m_cols.assign(m_rows.size(), kGuardEntry);
    int* rows = m_rows.data() + kGuardSlots;
    int* cols = m_cols.data() + kGuardSlots;
    int* const first = rows;
    QX_ModelType::s_patternEnd = first + room;
    m_model.HostState().runningCount = m_equationStart;
    const int result = m_model.JacPattern(rows, cols, nullptr);
    QX_ModelType::s_patternEnd = nullptr;
    m_entries = static_cast<int>(rows - first);
    m_pattern = result >= 0;
    return result;
  }

  // A pass over the host's array of one slot per registered equation (per
  // pattern entry), starting at the position the host gives the model.
  int Residuals(int group = 0) { return Pass(m_residuals, OwnEquations(), group, &QX_ModelType::Residuals); }
  int Jacobian(int group = 0) { return Pass(m_jacobian, OwnEntries(), group, &QX_ModelType::Jacobian); }

  int OwnEquations() const { return m_model.Registry().setupEquations; }
  int OwnEntries() const { return m_entries; }
  int PatternEntries() const { return m_entries; }
  int Position() const { return m_position; }

  // Guards of every array untouched.
  bool GuardsIntact() const {
    return Intact(m_residuals, OwnEquationsAtPass(m_residuals)) && Intact(m_jacobian, OwnAtPass(m_jacobian)) &&
           PatternGuardsIntact();
  }
  bool PatternGuardsIntact() const {
    const std::size_t room = m_rows.size() - 2 * kGuardSlots;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
      if (i >= kGuardSlots && i < kGuardSlots + room) continue;
      if (m_rows[i] != kGuardEntry || m_cols[i] != kGuardEntry) return false;
    }
    return true;
  }
  // Own slots of the last residual (Jacobian) pass still unwritten.
  int UnwrittenResiduals() const { return CountUnwritten(m_residuals); }
  int UnwrittenEntries() const { return CountUnwritten(m_jacobian); }
  const std::vector<double>& ResidualSlots() const { return m_residuals; }
  const std::vector<double>& JacobianSlots() const { return m_jacobian; }

 private:
  using Operation = int (QX_ModelType::*)(double*, int, int);

  int Pass(std::vector<double>& slots, int own, int group, Operation operation) {
    const int count = own < 0 ? 0 : own;
    slots.assign(static_cast<std::size_t>(count + 2 * kGuardSlots), kGuard);
    for (int i = 0; i < count; ++i) slots[static_cast<std::size_t>(kGuardSlots + i)] = Unwritten();
    m_position = kGuardSlots;
    return (m_model.*operation)(slots.data(), group, m_position);
  }
  static int OwnAtPass(const std::vector<double>& slots) {
    return slots.empty() ? 0 : static_cast<int>(slots.size()) - 2 * kGuardSlots;
  }
  static int OwnEquationsAtPass(const std::vector<double>& slots) { return OwnAtPass(slots); }
  static bool Intact(const std::vector<double>& slots, int own) {
    for (std::size_t i = 0; i < slots.size(); ++i) {
      const bool guard = i < kGuardSlots || i >= static_cast<std::size_t>(kGuardSlots + own);
      if (guard && slots[i] != kGuard) return false;
    }
    return true;
  }
  static int CountUnwritten(const std::vector<double>& slots) {
    int unwritten = 0;
    for (double x : slots) unwritten += IsUnwritten(x) ? 1 : 0;
    return unwritten;
  }

  QX_ModelType& m_model;
  int m_equationStart = 0;
  bool m_setUp = false;
  bool m_pattern = false;
  int m_entries = 0;
  int m_position = 0;
  std::vector<int> m_rows, m_cols;
  std::vector<double> m_residuals, m_jacobian;
};

}  // namespace guarded
