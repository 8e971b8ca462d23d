// What the equations of a distribution name: the site of an equation, the
// operand behind a pattern column and the element an equation defines.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/distribution_fixture.h"

namespace fixture {

// The site of an equation named "QX_Eqn<site>", or 0.
inline int SiteOf(const std::string& name) {
  int site = 0;
  if (std::sscanf(name.c_str(), "QX_Eqn%d", &site) != 1 || name != "QX_Eqn" + std::to_string(site)) return 0;
  return site;
}

// What a pattern column stands for: an element of one of the distribution's
// arrays, or "h", the element length of a section of one of its domains.
template <std::size_t kAxes>
struct Operand {
  std::string array;  // empty when the column is none of these
  std::array<int, kAxes> node{};
  int axis = -1;
  int section = 0;
};

// The indices of an element named "(i,j,...)", one per axis.
template <std::size_t kAxes>
bool ReadIndices(const char* name, std::array<int, kAxes>& node) {
  const char* at = name;
  for (std::size_t a = 0; a < kAxes; ++a) {
    if (*at != (a == 0 ? '(' : ',')) return false;
    char* end = nullptr;
    node[a] = static_cast<int>(std::strtol(at + 1, &end, 10));
    if (end == at + 1) return false;
    at = end;
  }
  return *at == ')';
}

template <class Model>
Operand<Distributed<Model>::kAxes> Identify(Distributed<Model>& grid, int column) {
  Operand<Distributed<Model>::kAxes> operand;
  QX_VarParam* object = tevexp::VariableById(column);
  if (!object) return operand;
  for (const auto& [name, array] : Members<Model>::Arrays(*grid.dist)) {
    if (object->Owner() != array) continue;
    if (ReadIndices(object->Name(), operand.node)) operand.array = name;
    return operand;
  }
  for (std::size_t axis = 0; axis < Distributed<Model>::kAxes; ++axis) {
    for (int s = 1; s <= grid.Domain(axis).NUMSECTIONS.v(); ++s) {
      if (object == &grid.Section(axis, s).ELEMENTLENGTH) {
        operand.array = "h";
        operand.axis = static_cast<int>(axis);
        operand.section = s;
        return operand;
      }
    }
  }
  return operand;
}

// The operand an equation defines: its first term.
template <class Model>
Operand<Distributed<Model>::kAxes> DefinedBy(Distributed<Model>& grid, const tevexp::EquationView& equation) {
  for (const QX_ExprToken& token : equation.tokens)
    if (token.kind == QX_ExprToken::Term) return Identify(grid, token.value);
  return {};
}

}  // namespace fixture
