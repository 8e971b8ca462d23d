// What the flat loops of the 2-D and 3-D distributions know of each axis of
// their grid, one section per axis: its last node, its element length and the
// index ranges their cross loops run over.
#pragma once

#include <vector>

namespace flat {

constexpr int kX = 0;
constexpr int kY = 1;
constexpr int kZ = 2;

struct GridAxis {
  int end = 0;     // last node E
  double h = 0.0;  // element length of the one section
  // [0 : E], [1 : E], [1 : E - 1], the domain's INTERIOR, and {0} + INTERIOR + E.
  std::vector<int> every, from1, inner, interior, allNodes;

  // [0 : E] or [1 : E]: along an axis already integrated, a cross index starts at 1.
  const std::vector<int>& From(int first) const { return first == 0 ? every : from1; }
};

}  // namespace flat
