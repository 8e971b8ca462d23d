// The host protocol of a model's Residuals and Jacobian, shared by the example
// models: the base has written its own values; then every group (group 0) or
// the one asked for, the groups before it skipped with the host's skip call.
// A walk that would outrun the slots the stored counts promise writes nothing
// more and reports -1.
#pragma once

#include <cstdint>

#include "qxbase/host/tevexp.h"

namespace example {

// The set-up reads bounds with the host's v, the other operations with fv.
struct ReadV {
  template <class Property>
  decltype(auto) operator()(Property& property) const {
    return property.v();
  }
};
struct ReadFv {
  template <class Property>
  decltype(auto) operator()(Property& property) const {
    return property.fv();
  }
};

// walkGroup(g, position, end) writes group g from position on and returns
// false when it would have written at or past end.
template <class WalkGroup>
int WriteGroups(QX_ModelType& model, int groupBase, int groups, int group, int position, int ownCount,
                void (QX_ModelType::*skip)(int, int&), WalkGroup&& walkGroup) {
  const std::int64_t end = std::int64_t(position) + ownCount;
  if (end > INT32_MAX) return -1;
  if (!model.ContainsGroup(group)) return static_cast<int>(end);
  int p = position;
  for (int g = 1; g <= groups; ++g) {
    if (group != 0 && group != groupBase + g) {
      (model.*skip)(groupBase + g, p);
      continue;
    }
    if (!walkGroup(g, p, static_cast<int>(end))) return -1;
    if (group != 0) return static_cast<int>(end);
  }
  return p;
}

}  // namespace example
