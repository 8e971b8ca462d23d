// Tests written once for the distributions over one, two and three axes: a
// typed test takes its kinds from here, and a value-parameterised case that
// names its number of axes runs its body on the distribution of that many.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include "tests/dist1d_fixture.h"
#include "tests/dist2d_fixture.h"
#include "tests/dist3d_fixture.h"

namespace kinds {

using TwoAndThreeAxes = ::testing::Types<QX_DISTRIBUTION2D, QX_DISTRIBUTION3D>;

// Calls body(std::type_identity<Model>{}) for the one of the Models that
// spans `axes` axes.
template <class... Models, class Body>
void OnDistribution(std::size_t axes, Body&& body) {
  const auto run = [&]<class Model>(std::type_identity<Model> kind) {
    if (fixture::Distributed<Model>::kAxes != axes) return false;
    body(kind);
    return true;
  };
  const bool found = (run(std::type_identity<Models>{}) || ...);
  if (!found) ADD_FAILURE() << "no distribution over " << axes << " axes";
}

// One method per axis: the case names its distribution by their number.
using MethodPerAxis = std::vector<const char*>;

inline std::string CaseName(const MethodPerAxis& methods) {
  std::string name;
  for (const char* method : methods) name += (name.empty() ? "" : "_") + std::string(method);
  return name;
}

inline const char* const kAxisLetters = "xyz";

}  // namespace kinds
