// The frame of a model with equations: the equation-operation protocol,
// written once for every distribution. The distribution supplies its table as
// `kGroups` and `template <class Renderer> void WalkGroup(int group, Renderer&)`,
// which walks group `group` (1 to kGroups) of the table and renders every
// equation instance it meets.
#pragma once

#include <cstdint>

#include "distributions/renderers.h"
#include "framework/type_frame.h"

namespace qx {

// The result of a Residuals or Jacobian pass whose walk would have written
// outside the slots the host sized from the stored counts (the properties the
// walk reads changed after SetUpEquations or JacPattern).
constexpr int kWalkOutOfBounds = -1;

template <class Self, class Base>
class QXLIB_API EquationFrame : public TypeFrame<Self, Base> {
 public:
  int SetUpEquations() override {
    int count = Base::SetUpEquations();
    if (count < 0) return count;
    this->m_groupBase = QX_ModelType::m_stLastGroup;
    this->m_localEqnCount = 0;
    const int start = count;
    SetUpRenderer renderer(*this, this->m_groupBase, count);
    for (int group = 1; group <= Self::kGroups; ++group) self().WalkGroup(group, renderer);
    this->m_localEqnCount = count - start;
    return this->SetLocalEqnCount(count);
  }

  int JacPattern(int*& rows, int*& cols, QX_EquationType** types) override {
    this->ResetExpressions();
    int count = Base::JacPattern(rows, cols, types);
    const int* start = rows;
    PatternRenderer renderer(*this, *this, this->m_groupBase, count, rows, cols);
    for (int group = 1; group <= Self::kGroups; ++group) self().WalkGroup(group, renderer);
    this->m_localNonZeroCount = static_cast<int>(rows - start);
    return count;
  }

  int Residuals(double* values, int group, int position) override {
    const int at = Base::Residuals(values, group, position);
    if (at < 0) return at;
    const std::int64_t end = std::int64_t(at) + this->m_localEqnCount;
    if (end > INT32_MAX) return kWalkOutOfBounds;
    if (!this->ContainsGroup(group)) return static_cast<int>(end);
    ResidualRenderer writer(values, at, static_cast<int>(end));
    return WriteGroups(writer, group, static_cast<int>(end), &QX_ModelType::AddEqnsInGroup);
  }

  int Jacobian(double* values, int group, int position) override {
    const int at = Base::Jacobian(values, group, position);
    if (at < 0) return at;
    const std::int64_t end = std::int64_t(at) + this->m_localNonZeroCount;
    if (end > INT32_MAX) return kWalkOutOfBounds;
    if (!this->ContainsGroup(group)) return static_cast<int>(end);
    JacobianRenderer writer(values, at, static_cast<int>(end));
    return WriteGroups(writer, group, static_cast<int>(end), &QX_ModelType::AddNZsandProcsInGroup);
  }

 private:
  Self& self() { return static_cast<Self&>(*this); }

  // Group 0 walks every group and gives the advanced position; any other group
  // skips the groups before it, walks its own and gives end.
  template <class Writer>
  int WriteGroups(Writer& writer, int group, int end, void (QX_ModelType::*skip)(int, int&)) {
    const int groupBase = this->m_groupBase;
    for (int g = 1; g <= Self::kGroups; ++g) {
      const int hostGroup = HostGroup(groupBase, g);
      if (group != 0 && group != hostGroup) {
        (this->*skip)(hostGroup, writer.Position());
        continue;
      }
      self().WalkGroup(g, writer);
      if (writer.OutOfBounds()) return kWalkOutOfBounds;
      if (group != 0) return end;
    }
    return writer.Position();
  }
};

}  // namespace qx
