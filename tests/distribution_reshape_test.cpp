// A host re-runs a distribution on grids of other shapes: the domains trade
// their node counts and the equations are set up again. The arrays keep every
// index value they have seen, so their slots multiply with each new shape;
// what they store follows the elements they hold, and the equations, their
// residuals and Jacobian are those of a fresh distribution of the new grid.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "tests/dist2d_fixture.h"
#include "tests/dist3d_fixture.h"

namespace {

using fixture::AxisSetup;

// Intervals per axis, one section each, BFD1 and no integrals.
template <std::size_t kAxes>
using Shape = std::array<int, kAxes>;

template <class Model>
typename fixture::Distributed<Model>::Setup SetupOf(const Shape<fixture::Distributed<Model>::kAxes>& shape) {
  typename fixture::Distributed<Model>::Setup setup;
  for (std::size_t a = 0; a < shape.size(); ++a) setup.axes[a] = AxisSetup{.nodeCounts = {shape[a]}};
  return setup;
}

// Lays the domains out again, as the host does before it runs the model on
// the new grid, and prepares the distribution.
template <class Model>
void Reshape(fixture::Distributed<Model>& grid, const Shape<fixture::Distributed<Model>::kAxes>& shape) {
  for (std::size_t a = 0; a < shape.size(); ++a) {
    tevexp::Fix(grid.Section(a, 1).NODECOUNT, shape[a]);
    tevexp::Prepare(grid.Domain(a));
  }
  tevexp::Prepare(*grid.dist);
}

struct Storage {
  std::int64_t stored = 0;  // slots the arrays keep storage for
  std::int64_t held = 0;    // elements they hold
  std::int64_t slots = 0;   // slots they number
};

template <class Model>
Storage StorageOf(fixture::Distributed<Model>& grid) {
  Storage storage;
  for (const auto& [name, array] : fixture::Members<Model>::Arrays(*grid.dist)) {
    const QX_LongPtrVectorOwnsData& elements = dynamic_cast<const QX_Matrix&>(*array).ElementVector();
    storage.stored += elements.StoredSlots();
    storage.slots += elements.Elements();
    elements.VisitElements([&](QX_Type*) {
      ++storage.held;
      return false;
    });
  }
  return storage;
}

// Every element of every array gets a value of its array and indices alone
// (its name), so that two distributions over the same grid hold the same
// values, and an equation that read another element would show.
template <class Model>
void GiveValuesByName(fixture::Distributed<Model>& grid) {
  std::size_t array = 0;
  for (const auto& [name, container] : fixture::Members<Model>::Arrays(*grid.dist)) {
    ++array;
    dynamic_cast<const QX_Matrix&>(*container).ElementVector().VisitElements([&](QX_Type* element) {
      const std::size_t hash = std::hash<std::string_view>{}(element->Name()) + array;
      static_cast<QX_VarParam*>(element)->SetCurrentValue(static_cast<double>(hash % 1000003) / 1000003.0);
      return false;
    });
  }
}

// Sets the reshaped distribution up on its new grid and compares it with a
// fresh one of that grid: as many equations and pattern entries, and with the
// same values in the same elements, the same residuals and Jacobian. Its
// arrays store a few slots per element held, however many slots their index
// values number; the fresh one's are dense.
template <class Model>
void ExpectLikeFresh(fixture::Distributed<Model>& reshaped, const Shape<fixture::Distributed<Model>::kAxes>& shape,
                     int equations) {
  fixture::Distributed<Model> fresh(SetupOf<Model>(shape));
  ASSERT_EQ(reshaped.problem.SetUpEquations(), equations);
  ASSERT_EQ(fresh.problem.SetUpEquations(), equations);

  const Storage storage = StorageOf(reshaped);
  EXPECT_LE(storage.stored, 4 * storage.held) << storage.slots << " slots";
  // A fresh grid keeps every array dense: its lookups stay inline.
  for (const auto& [name, array] : fixture::Members<Model>::Arrays(*fresh.dist))
    EXPECT_FALSE(dynamic_cast<const QX_Matrix&>(*array).ElementVector().Sparse()) << name;

  ASSERT_GE(reshaped.problem.JacPattern(), 0);
  ASSERT_GE(fresh.problem.JacPattern(), 0);
  EXPECT_EQ(reshaped.problem.PatternEntryCount(), fresh.problem.PatternEntryCount());

  GiveValuesByName(reshaped);
  GiveValuesByName(fresh);
  ASSERT_GE(reshaped.problem.Residuals(), 0);
  ASSERT_GE(fresh.problem.Residuals(), 0);
  EXPECT_EQ(reshaped.problem.ResidualValues(), fresh.problem.ResidualValues());
  ASSERT_GE(reshaped.problem.Jacobian(), 0);
  ASSERT_GE(fresh.problem.Jacobian(), 0);
  EXPECT_EQ(reshaped.problem.JacobianValues(), fresh.problem.JacobianValues());
}

TEST(DistributionReshape, TwoDomainsTradeTheirNodeCounts) {
  constexpr int kLong = 12000;
  dist2d::Grid grid(SetupOf<QX_DISTRIBUTION2D>({kLong, 1}));
  ASSERT_EQ(grid.problem.SetUpEquations(), 4 * (kLong + 1));
  Reshape(grid, {1, kLong});
  ExpectLikeFresh(grid, {1, kLong}, 4 * (kLong + 1));
}

TEST(DistributionReshape, ThreeDomainsTurnTheLongAxisInTurn) {
  constexpr int kLong = 240;
  const Shape<3> shapes[] = {{1, kLong, 1}, {1, 1, kLong}, {kLong, 1, 1}};
  dist3d::Grid grid(SetupOf<QX_DISTRIBUTION3D>({kLong, 1, 1}));
  ASSERT_EQ(grid.problem.SetUpEquations(), 12 * (kLong + 1));
  for (const Shape<3>& shape : shapes) {
    SCOPED_TRACE(::testing::PrintToString(shape));
    Reshape(grid, shape);
    ExpectLikeFresh(grid, shape, 12 * (kLong + 1));
  }
}

}  // namespace
