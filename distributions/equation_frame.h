// The frame of a model with equations: the equation-operation protocol,
// written once for every distribution. The distribution supplies its table as
// `kGroups` and `template <class Renderer> void WalkGroup(int group, Renderer&)`,
// which walks group `group` (1 to kGroups) of the table and renders every
// equation instance it meets.
//
// A non-negative result is a promise that the work was done as registered.
// SetUpEquations registers, per group, the instances and non-zeros its walk
// met; JacPattern walks again and hands the host the pattern of exactly those
// counts; Residuals fills the slots of the last set-up and Jacobian those of
// the last pattern. Each walks again (the values it reads may have changed
// since) and gives a negative result, at once, when its walk meets more or
// fewer instances or entries in any group than it works to, when an object
// could not be made, or when nothing valid is registered.
//
// The pattern outlives a later set-up: the host keeps its pattern, and the
// Jacobian fills it as long as the walk still meets what the pattern
// registered. SetUpEquations leaves the pattern's count alone; JacPattern
// writes it once, when it ends normally.
//
// Every operation names table group g as host group `m_groupBase` + g, the
// base the last SetUpEquations read from the host's group counter: a set-up
// that renumbers the groups renumbers the pattern's groups with them.
//
// Where the standard heap runs out (std::bad_alloc) part-way, the operation
// fails as it does where an object cannot be made: a negative result, and a
// set-up or pattern that registers nothing. The model stays usable: the next
// set-up that gets its storage registers anew.
#pragma once

#include <cstdint>
#include <new>
#include <vector>

#include "qxbase/distributions/renderers.h"
#include "qxbase/framework/failures.h"
#include "qxbase/framework/type_frame.h"

namespace qx {

template <class Self, class Base>
class QXLIB_API EquationFrame : public TypeFrame<Self, Base> {
 public:
  EquationFrame() = default;
  // An assigned model takes what the frame copies, but is registered with no
  // host as what it now is: its passes refuse until it is set up (and, for
  // the Jacobian, patterned) again.
  EquationFrame& operator=(const EquationFrame& other) {
    TypeFrame<Self, Base>::operator=(other);
    m_setUp = Registration{};
    m_pattern = Registration{};
    return *this;
  }

  int SetUpEquations() override {
    return WithStorage([&] { return SetUp(); }, &m_setUp);
  }

  int JacPattern(int*& rows, int*& cols, QX_EquationType** types) override {
    return WithStorage([&] { return Pattern(rows, cols, types); }, &m_pattern);
  }

  int Residuals(double* values, int group, int position) override {
    return WithStorage([&] {
      const int at = Base::Residuals(values, group, position);
      if (at < 0) return at;
      if (!m_setUp.valid) return kNothingRegistered;
      return Write<ResidualRenderer>(values, group, at, this->m_localEqnCount, m_setUp, &Allowance::equations,
                                     &QX_ModelType::AddEqnsInGroup);
    });
  }

  int Jacobian(double* values, int group, int position) override {
    return WithStorage([&] {
      const int at = Base::Jacobian(values, group, position);
      if (at < 0) return at;
      if (!m_pattern.valid) return kNothingRegistered;
      return Write<JacobianRenderer>(values, group, at, this->m_localNonZeroCount, m_pattern, &Allowance::entries,
                                     &QX_ModelType::AddNZsandProcsInGroup);
    });
  }

 private:
  int SetUp() {
    int count = Base::SetUpEquations();
    if (count < 0) return count;
    this->m_groupBase = QX_ModelType::m_stLastGroup;
    this->m_localEqnCount = 0;
    m_setUp.valid = false;
    m_setUp.perGroup.assign(static_cast<std::size_t>(Self::kGroups), Allowance{});
    const int start = count;
    SetUpRenderer renderer(*this, this->m_groupBase, count);
    for (int group = 1; group <= Self::kGroups && !renderer.Stopped(); ++group) {
      const int equations = count;
      const std::int64_t nonZeros = renderer.NonZeros();
      self().WalkGroup(group, renderer);
      m_setUp.perGroup[Index(group)] = {count - equations, static_cast<int>(renderer.NonZeros() - nonZeros)};
    }
    if (renderer.Failure() != 0) return renderer.Failure();
    this->m_localEqnCount = count - start;
    m_setUp.valid = true;
    return this->SetLocalEqnCount(count);
  }

  int Pattern(int*& rows, int*& cols, QX_EquationType** types) {
    this->ResetExpressions();
    int count = Base::JacPattern(rows, cols, types);
    const int* start = rows;
    // The host's pattern is gone from here on; a pattern that fails leaves none.
    m_pattern.valid = false;
    if (!m_setUp.valid) return kNothingRegistered;
    PatternRenderer renderer(*this, *this, this->m_groupBase, count, rows, cols);
    for (int group = 1; group <= Self::kGroups && !renderer.Stopped(); ++group) {
      renderer.Allow(m_setUp.perGroup[Index(group)]);
      self().WalkGroup(group, renderer);
      const Allowance left = renderer.Left();
      if (!renderer.Stopped() && (left.equations != 0 || left.entries != 0)) renderer.Stop(kWalkMismatch);
    }
    if (renderer.Failure() != 0) return renderer.Failure();
    // It handed over exactly what the set-up registered, group by group.
    m_pattern = m_setUp;
    this->m_localNonZeroCount = static_cast<int>(rows - start);
    return count;
  }

  // What one successful registration holds: per table group, the instances
  // and pattern entries.
  struct Registration {
    bool valid = false;
    std::vector<Allowance> perGroup;
  };

  Self& self() { return static_cast<Self&>(*this); }

  // The operation, or, where the standard heap runs out part-way, the
  // failure of an object that could not be made, with the registration it
  // was making (if any) dropped.
  template <class Operation>
  static int WithStorage(Operation&& operation, Registration* making = nullptr) {
    try {
      return operation();
    } catch (const std::bad_alloc&) {
      if (making) making->valid = false;
      return kObjectsMissing;
    }
  }
  static std::size_t Index(int group) { return static_cast<std::size_t>(group - 1); }

  // Group 0 walks every group; any other group skips the groups before it and
  // walks its own. Each group walked must fill exactly the slots registered
  // for it. The result is the end of the model's slots.
  template <class Writer>
  int Write(double* values, int group, int at, int own, const Registration& registered, int Allowance::*slots,
            void (QX_ModelType::*skip)(int, int&)) {
    const std::int64_t end = std::int64_t(at) + own;
    if (end > INT32_MAX) return kWalkMismatch;
    if (!this->ContainsGroup(group)) return static_cast<int>(end);
    Writer writer(values, at);
    for (int g = 1; g <= Self::kGroups; ++g) {
      const int hostGroup = HostGroup(this->m_groupBase, g);
      if (group != 0 && group != hostGroup) {
        (this->*skip)(hostGroup, writer.Position());
        continue;
      }
      writer.Allow(registered.perGroup[Index(g)].*slots);
      self().WalkGroup(g, writer);
      if (writer.Failure() != 0) return writer.Failure();
      if (!writer.Filled()) return kWalkMismatch;
      if (group != 0) break;
    }
    return static_cast<int>(end);
  }

  // The last successful set-up, which the pattern and the residuals work to.
  Registration m_setUp;
  // The last successful pattern, which the Jacobian works to: a set-up since
  // leaves it as it is.
  Registration m_pattern;
};

}  // namespace qx
