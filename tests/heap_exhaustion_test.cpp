// Containers and their elements when the standard heap runs out: a lookup
// whose growth, index text or element cannot be allocated answers null and
// leaves the container as it was, its index values and slots in step, every
// element found its own; an assignment leaves it in step; objects go without
// taking storage. Swept over the allocations the operations make.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <new>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "qxbase/distributions/dist1d/distribution1d.h"
#include "qxbase/domains/domain.h"
#include "qxbase/framework/arrays.h"
#include "qxbase/framework/multi_index_container.h"
#include "qxbase/runtime/host_driver.h"
#include "qxbase/types/generic_types.h"
#include "tests/failing_allocation.h"

namespace {

using qx::IndexKind;
using testing_heap::FailingAllocation;

// The index kinds of a container, from the first index to the last.
template <class Container>
struct KindsOf;
template <>
struct KindsOf<QX_BASE_I> {
  static constexpr std::array<IndexKind, 1> kKinds{IndexKind::Integer};
};
template <>
struct KindsOf<QX_BASE_S> {
  static constexpr std::array<IndexKind, 1> kKinds{IndexKind::String};
};
template <IndexKind... Kinds>
struct KindsOf<qx::QX_BASE_N<Kinds...>> {
  static constexpr std::array<IndexKind, sizeof...(Kinds)> kKinds{Kinds...};
};

// A string index takes "index value 0000" for the integer 0, and so on:
// texts made before any allocation is made to fail, so that the test takes
// none itself, and long enough that an element's index text takes storage.
constexpr int kMostValue = 8192;
const char* TextOf(int value) {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> made;
    char text[32];
    for (int v = 0; v < kMostValue; ++v) {
      std::snprintf(text, sizeof text, "index value %04d", v);
      made.emplace_back(text);
    }
    return made;
  }();
  return texts.at(static_cast<std::size_t>(value)).c_str();
}

// A container over real parameters as its elements.
template <class Base>
class Made : public Base {
 public:
  QX_Type* NewElement() override { return new QX_REALPARAMETER(true); }
};

template <class Container>
class HeapExhaustion : public ::testing::Test {
 protected:
  static constexpr auto kKinds = KindsOf<Container>::kKinds;
  static constexpr int kN = static_cast<int>(kKinds.size());
  using Values = std::array<int, kN>;

  template <IndexKind Kind>
  static auto Arg(int value) {
    if constexpr (Kind == IndexKind::Integer) return value;
    else return TextOf(value);
  }
  template <std::size_t... k>
  static QX_Type* FindAt(Made<Container>& c, const Values& v, std::index_sequence<k...>) {
    return c.Find(Arg<kKinds[k]>(v[k])...);
  }
  static QX_Type* FindAt(Made<Container>& c, const Values& v) {
    return FindAt(c, v, std::make_index_sequence<kN>());
  }
  static const QX_SetValue& IndexValues(const Made<Container>& c, int k) {
    if constexpr (kN == 1) return c.IndexValues();
    else return c.IndexValues(k);
  }
  // The text an element of these positions among the index values is named.
  static std::string NameAt(const Made<Container>& c, const std::array<int, kN>& positions) {
    std::string name;
    for (int k = 0; k < kN; ++k) {
      name += k == 0 ? "(" : ",";
      const QX_SetValue& values = IndexValues(c, k);
      if (kKinds[k] == IndexKind::Integer) name += std::to_string(values.Integer(positions[k]));
      else name += std::string("\"") + values.String(positions[k]) + "\"";
    }
    return name + ")";
  }
  static std::string NameOf(const Values& v) {
    std::string name;
    for (int k = 0; k < kN; ++k) {
      name += k == 0 ? "(" : ",";
      name += kKinds[k] == IndexKind::Integer ? std::to_string(v[k]) : std::string("\"") + TextOf(v[k]) + "\"";
    }
    return name + ")";
  }

  // A slot for every combination of the index values (or none yet), and as
  // many elements as `held`. On grids of up to 2^16 slots, the element of
  // each slot named for the values of its place; on larger ones (sparse, in
  // these tests) the lookups of every element held tell.
  static void ExpectInStep(const Made<Container>& c, std::size_t held) {
    const QX_LongPtrVectorOwnsData& slots = c.ElementVector();
    std::size_t visited = 0;
    slots.VisitElements([&](QX_Type*) {
      ++visited;
      return false;
    });
    ASSERT_EQ(visited, held) << "elements held";
    if (slots.Elements() == 0) return;
    std::int64_t combinations = 1;
    for (int k = 0; k < kN; ++k) combinations *= IndexValues(c, k).SetSize();
    ASSERT_EQ(slots.Elements(), combinations) << "index values and slots out of step";
    if (slots.Elements() > (1 << 16)) return;
    for (int slot = 0; slot < slots.Elements(); ++slot) {
      const QX_Type* element = slots.At(slot);
      if (!element) continue;
      std::array<int, kN> positions{};
      int rest = slot;
      for (int k = kN - 1; k >= 0; --k) {
        const int size = IndexValues(c, k).SetSize();
        positions[k] = rest % size;
        rest /= size;
      }
      ASSERT_EQ(element->Name(), NameAt(c, positions)) << "slot " << slot;
    }
  }

  // Values 0, 2, 4, ... along every index: every combination of `perIndex`
  // of them, or (edges) only those with all indices but one at 0, which
  // leaves most slots of a large grid empty. Then a series of lookups that
  // grows index `grown` by `grownBy` odd values, each once with the other
  // indices at a value they hold and once at another: slots opened and
  // moved, grids widened, packed or made sparse, labels outgrown, elements
  // made. The allocation after `skipped` more fails, and the series goes on.
  void SweepGrowth(int perIndex, bool edges, int grownBy) {
    std::vector<Values> all;
    std::int64_t count = 1;
    for (int k = 0; k < kN; ++k) count *= perIndex;
    for (std::int64_t n = 0; n < count; ++n) {
      Values v{};
      std::int64_t rest = n;
      int away = 0;
      for (int k = kN - 1; k >= 0; --k, rest /= perIndex) {
        v[k] = 2 * static_cast<int>(rest % perIndex);
        away += v[k] != 0;
      }
      if (!edges || away <= 1) all.push_back(v);
    }
    for (int grown = 0; grown < kN; ++grown) {
      SCOPED_TRACE("grown along index " + std::to_string(grown));
      std::vector<Values> series;
      for (int odd = 1; odd < 2 * grownBy; odd += 2) {
        for (int other : {edges ? 0 : 2 * (perIndex / 2), 2}) {
          Values v;
          v.fill(other);
          v[grown] = odd;
          series.push_back(v);
          if (kN == 1) break;
        }
      }
      for (long skipped = 0;; skipped = testing_heap::NextToFail(skipped)) {
        SCOPED_TRACE("allocations before the failing one: " + std::to_string(skipped));
        const long live = tevexp::LiveAllocations();
        bool failed = false;
        {
          Made<Container> c;
          std::vector<QX_Type*> made;
          for (const Values& v : all) made.push_back(FindAt(c, v));
          std::vector<QX_Type*> found(series.size(), nullptr);
          {
            FailingAllocation failing(FailingAllocation::After{skipped});
            for (std::size_t n = 0; n < series.size(); ++n) {
              EXPECT_NO_THROW(found[n] = FindAt(c, series[n]));
            }
            failed = failing.Failed();
          }
          std::set<QX_Type*> held(made.begin(), made.end());
          for (QX_Type* element : found) {
            if (element) held.insert(element);
          }
          ExpectInStep(c, held.size());
          for (std::size_t e = 0; e < all.size(); ++e) {
            ASSERT_EQ(FindAt(c, all[e]), made[e]) << NameOf(all[e]);
          }
          for (std::size_t n = 0; n < series.size(); ++n) {
            QX_Type* again = FindAt(c, series[n]);
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(again->Name(), NameOf(series[n]));
            if (found[n]) {
              EXPECT_EQ(found[n], again);
            }
            held.insert(again);
          }
          ExpectInStep(c, held.size());
        }
        EXPECT_EQ(tevexp::LiveAllocations(), live) << "an element not made was not released";
        if (!failed || HasFatalFailure()) break;
      }
    }
  }
};

using Containers = ::testing::Types<QX_BASE_I, QX_BASE_S, QX_BASE_II, QX_BASE_SI, QX_BASE_IS, QX_BASE_III,
                                    QX_BASE_ISI>;
TYPED_TEST_SUITE(HeapExhaustion, Containers);

// Grids of about 4,000 slots with every element made, grids mostly empty,
// whose slots are sparse, and grids that grow from a few values to many.
TYPED_TEST(HeapExhaustion, ALookupThatCannotGrowLeavesTheContainerAsItWas) {
  constexpr int kN = TestFixture::kN;
  constexpr int kDense[] = {0, 4096, 64, 16};
  constexpr int kEdges[] = {0, 0, 128, 24};
  {
    SCOPED_TRACE("every element made");
    this->SweepGrowth(kDense[kN], false, 80);
  }
  {
    SCOPED_TRACE("grown from a few values");
    this->SweepGrowth(3, false, 80);
  }
  if (kEdges[kN] != 0) {
    SCOPED_TRACE("edges only");
    this->SweepGrowth(kEdges[kN], true, 400);
  }
}

// NewElements on a copy (its index values taken, no element made) while the
// standard heap fails at its k-th allocation: it makes what it can and
// counts what it made; the slots it did not reach stay empty, and the next
// NewElements fills them, every element named for its place.
TYPED_TEST(HeapExhaustion, NewElementsWithoutStorageMakesWhatItCan) {
  using Values = typename TestFixture::Values;
  constexpr int kN = TestFixture::kN;
  constexpr int kPerIndex = 5;
  // Odd values along every index, sets of many runs, and integers long
  // enough that the names take storage.
  constexpr int kFirst = 10000001;
  Made<TypeParam> source;
  for (int k = 0; k < kN; ++k) {
    for (int n = 0; n < kPerIndex; ++n) {
      Values v;
      for (int l = 0; l < kN; ++l) v[l] = TestFixture::kKinds[l] == IndexKind::Integer ? kFirst : 1;
      v[k] += 2 * n;
      ASSERT_NE(TestFixture::FindAt(source, v), nullptr);
    }
  }
  int slots = 1;
  for (int k = 0; k < kN; ++k) slots *= kPerIndex;
  for (long skipped = 0;; skipped = testing_heap::NextToFail(skipped)) {
    SCOPED_TRACE("allocations before the failing one: " + std::to_string(skipped));
    const long live = tevexp::LiveAllocations();
    bool failed = false;
    {
      Made<TypeParam> c(source);
      int made = 0;
      {
        FailingAllocation failing(FailingAllocation::After{skipped});
        EXPECT_NO_THROW(made = c.NewElements());
        failed = failing.Failed();
      }
      TestFixture::ExpectInStep(c, static_cast<std::size_t>(made));
      EXPECT_EQ(made + c.NewElements(), slots);
      TestFixture::ExpectInStep(c, static_cast<std::size_t>(slots));
      EXPECT_EQ(c.ElementVector().Elements(), slots);
    }
    EXPECT_EQ(tevexp::LiveAllocations(), live);
    if (!failed || this->HasFatalFailure()) break;
  }
}

// A container assigned another while the standard heap fails at its k-th
// allocation: the assignment completes or lets std::bad_alloc through, and
// either way the container holds no element and index values in step with
// the sizes it keeps; every lookup afterwards makes the element it names.
TYPED_TEST(HeapExhaustion, AnAssignmentWithoutStorageLeavesTheContainerInStep) {
  using Values = typename TestFixture::Values;
  constexpr int kN = TestFixture::kN;
  // Odd values, five to an index, and values 0, 4, 8, ..., seven to an
  // index: sets of many runs, whose copies take storage, and sizes that
  // differ.
  const auto combinations = [&](int first, int step, int perIndex) {
    std::vector<Values> all;
    int count = 1;
    for (int k = 0; k < kN; ++k) count *= perIndex;
    for (int n = 0; n < count; ++n) {
      Values v{};
      for (int k = kN - 1, rest = n; k >= 0; --k, rest /= perIndex) v[k] = first + step * (rest % perIndex);
      all.push_back(v);
    }
    return all;
  };
  const std::vector<Values> own = combinations(1, 2, 5), taken = combinations(0, 4, 7);
  for (long skipped = 0;; ++skipped) {
    SCOPED_TRACE("allocations before the failing one: " + std::to_string(skipped));
    const long live = tevexp::LiveAllocations();
    bool failed = false;
    {
      Made<TypeParam> target, source;
      for (const Values& v : own) ASSERT_NE(TestFixture::FindAt(target, v), nullptr);
      for (const Values& v : taken) ASSERT_NE(TestFixture::FindAt(source, v), nullptr);
      {
        FailingAllocation failing(FailingAllocation::After{skipped});
        try {
          target = source;
        } catch (const std::bad_alloc&) {
        }
        failed = failing.Failed();
      }
      EXPECT_EQ(target.ElementVector().Elements(), 0);
      std::set<QX_Type*> held;
      for (const std::vector<Values>* values : {&taken, &own}) {
        for (const Values& v : *values) {
          QX_Type* element = TestFixture::FindAt(target, v);
          ASSERT_NE(element, nullptr);
          ASSERT_EQ(element->Name(), TestFixture::NameOf(v));
          held.insert(element);
        }
        TestFixture::ExpectInStep(target, held.size());
      }
    }
    EXPECT_EQ(tevexp::LiveAllocations(), live);
    if (!failed || this->HasFatalFailure()) break;
  }
}

// The first element of an array over declared sets reserves the store of the
// sets' grid: whatever allocation fails, that of the store included, the
// array answers null (its operator() the stand-in), and the next lookup
// makes the element.
TEST(ElementsWithoutStorage, TheFirstElementOfAnArrayWithoutStorageIsNotMadeUntilTheNextLookup) {
  QX_INTEGERSET rows, columns;
  ASSERT_TRUE(tevexp::SetValue(rows, QX_IntSetValue(0, 99)));
  ASSERT_TRUE(tevexp::SetValue(columns, QX_IntSetValue(0, 99)));
  const long live = tevexp::LiveAllocations();
  for (long skipped = 0;; ++skipped) {
    SCOPED_TRACE("allocations before the failing one: " + std::to_string(skipped));
    bool failed = false;
    {
      QX_ARRAY_II<QX_REALVARIABLE, QX_REALVARIABLE> array;
      array.SetDim(rows, columns);
      QX_Type* found = nullptr;
      {
        FailingAllocation failing(FailingAllocation::After{skipped});
        EXPECT_NO_THROW(found = array.Find(3, 4));
        failed = failing.Failed();
      }
      // Every allocation there is part of making the element, the store's
      // storage among them.
      EXPECT_EQ(found == nullptr, failed);
      const QX_LongPtrVectorOwnsData& slots = array.ElementVector();
      if (slots.Elements() != 0) {
        EXPECT_EQ(slots.Elements(), array.IndexValues(0).SetSize() * array.IndexValues(1).SetSize());
      }
      QX_Type* again = array.Find(3, 4);
      ASSERT_NE(again, nullptr);
      EXPECT_STREQ(again->Name(), "(3,4)");
      if (found) {
        EXPECT_EQ(found, again);
      }
      for (int i = 0; i < 100; i += 11) {
        for (int j = 0; j < 100; j += 7) {
          QX_Type* element = array.Find(i, j);
          ASSERT_NE(element, nullptr);
          EXPECT_EQ(element->Name(), "(" + std::to_string(i) + "," + std::to_string(j) + ")");
        }
      }
    }
    EXPECT_EQ(tevexp::LiveAllocations(), live);
    if (!failed || HasFatalFailure()) break;
  }
}

// Objects go without taking storage: destructors run while the standard heap
// has none (elements released as their array is assigned, say). A model that
// never met the host forgets its host state; variables and parameters give
// their identities back, more of them than the identity table had entries,
// so that they outnumber any room kept before; a sparse container, a laid out
// domain and a distribution with its equations registered release their
// elements.
TEST(ElementsWithoutStorage, ObjectsGoWithoutTakingStorage) {
  QX_GENERICMODEL* model = GENERICMODELFactory();
  ASSERT_NE(model, nullptr);
  {
    FailingAllocation failing(FailingAllocation::After{0});
    model->Release();
    EXPECT_FALSE(failing.Failed()) << "a model";
  }

  const std::size_t count = 2 * tevexp::IdentityTableSize() + 64;
  std::vector<QX_REALPARAMETER*> made;
  made.reserve(count);
  for (std::size_t n = 0; n < count; ++n) made.push_back(new QX_REALPARAMETER(true));
  auto* sparse = new Made<QX_BASE_II>;
  for (int i = 0; i < 128; ++i) ASSERT_NE(sparse->Find(i, 0), nullptr);
  for (int j = 1; j < 128; ++j) ASSERT_NE(sparse->Find(0, j), nullptr);
  ASSERT_TRUE(sparse->ElementVector().Sparse());
  QX_DOMAIN* domain = DOMAINFactory();
  QX_DISTRIBUTION1D* dist = DISTRIBUTION1DFactory();
  ASSERT_TRUE(domain && dist);
  tevexp::Fix(domain->NUMSECTIONS, 3);
  ASSERT_GE(tevexp::Prepare(*domain), 0);
  tevexp::Bind(dist->XDOMAIN, domain);
  ASSERT_GE(tevexp::Prepare(*dist), 0);
  tevexp::Problem problem({dist});
  ASSERT_GT(problem.SetUpEquations(), 0);
  ASSERT_GT(problem.JacPattern(), 0);
  {
    FailingAllocation failing(FailingAllocation::After{0});
    for (QX_REALPARAMETER* object : made) delete object;
    EXPECT_FALSE(failing.Failed()) << "variables and parameters";
    delete sparse;
    EXPECT_FALSE(failing.Failed()) << "a sparse container";
    dist->Release();
    EXPECT_FALSE(failing.Failed()) << "a distribution set up and patterned";
    domain->Release();
    EXPECT_FALSE(failing.Failed()) << "a domain";
  }
  // The identities are taken again before the table grows.
  const std::size_t entries = tevexp::IdentityTableSize();
  QX_REALPARAMETER again(true);
  EXPECT_LT(static_cast<std::size_t>(again.Id()), entries);
  EXPECT_EQ(tevexp::IdentityTableSize(), entries);
}

}  // namespace
