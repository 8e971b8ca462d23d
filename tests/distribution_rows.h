// The equation instances of a distribution in row order, each as its site and
// the element it defines, and what the tests count of them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tests/distribution_operands.h"

namespace fixture {

template <std::size_t kAxes>
struct Row {
  int site;
  std::string array;
  std::array<int, kAxes> node;
  bool operator==(const Row&) const = default;
};

template <std::size_t kAxes>
std::ostream& operator<<(std::ostream& out, const Row<kAxes>& row) {
  out << "QX_Eqn" << row.site << " " << row.array << "(";
  for (std::size_t a = 0; a < kAxes; ++a) out << (a == 0 ? "" : ", ") << row.node[a];
  return out << ")";
}

// The instances in row order; of one group when group is not 0.
template <class Model>
std::vector<Row<Distributed<Model>::kAxes>> Rows(Distributed<Model>& grid, int group = 0) {
  std::vector<Row<Distributed<Model>::kAxes>> rows;
  for (const tevexp::EquationView& equation : tevexp::Equations(*grid.dist)) {
    if (group != 0 && equation.group != grid.GroupBase() + group) continue;
    const auto defined = DefinedBy(grid, equation);
    rows.push_back({SiteOf(equation.name), defined.array, defined.node});
  }
  return rows;
}

template <std::size_t kAxes>
std::map<int, int> InstancesPerSite(const std::vector<Row<kAxes>>& rows) {
  std::map<int, int> count;
  for (const Row<kAxes>& row : rows) ++count[row.site];
  return count;
}

template <std::size_t kAxes>
std::set<std::string> DefinedArrays(const std::vector<Row<kAxes>>& rows) {
  std::set<std::string> arrays;
  for (const Row<kAxes>& row : rows) arrays.insert(row.array);
  return arrays;
}

// Compares row sequences and reports the first difference.
template <std::size_t kAxes>
void ExpectRows(const std::vector<Row<kAxes>>& got, const std::vector<Row<kAxes>>& expected) {
  EXPECT_EQ(got.size(), expected.size());
  for (std::size_t r = 0; r < std::min(got.size(), expected.size()); ++r) {
    if (got[r] == expected[r]) continue;
    ADD_FAILURE() << "row " << r << ": got " << got[r] << ", expected " << expected[r];
    return;
  }
}

}  // namespace fixture
