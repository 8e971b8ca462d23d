// Where the sites of a distribution's equation table stand, as the tests need
// to know it: the group of a site, the axis its stencil runs along, the group
// of a method along an axis, and grids on which those groups meet their sites.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>

#include "tests/distribution_fixture.h"

namespace fixture {

// Specialised next to each distribution's tests with what they ask of it
// (the 1-D one AxisOf alone): kGroupFirstSite, the first site of each group
// and one past the last site; AxisOf(site); MethodGroup(method, axis) for the
// method's place in kMethods; MethodAlong(axis, method), a grid on which the
// method's group along the axis meets every one of its sites; and
// EverySite(), grids that together meet every site of the table.
template <class Model>
struct Table;

// The group of a site, or 0 for a number outside the table.
template <class Model>
int GroupOf(int site) {
  const auto& first = Table<Model>::kGroupFirstSite;
  for (std::size_t g = 1; g < std::size(first); ++g) {
    if (site >= first[g - 1] && site < first[g]) return static_cast<int>(g);
  }
  return 0;
}

// The axis a site's stencil runs along.
template <class Model>
int AxisOf(int site) {
  return Table<Model>::AxisOf(site);
}

// The group of a method, by its name, along an axis.
template <class Model>
int MethodGroup(const std::string& method, int axis) {
  const auto position = std::find(std::begin(kMethods), std::end(kMethods), method) - std::begin(kMethods);
  return Table<Model>::MethodGroup(static_cast<int>(position), axis);
}

}  // namespace fixture
