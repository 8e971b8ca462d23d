// The element vector against a plain vector that opens its runs by copying:
// whatever runs it is asked to open, and however lookups and growth
// interleave, every slot holds what the plain vector holds, dense or sparse,
// and the walk over the elements meets them in slot order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "qxbase/host/qx_matrix.h"
#include "qxbase/runtime/host_driver.h"
#include "tests/failing_allocation.h"

namespace {

// Runs of m*s slots, s empty slots inserted at p*s within each; whether it
// opened them.
bool OpenRuns(std::vector<QX_Type*>& slots, int p, int m, int s) {
  if (slots.empty()) {
    if (m != 0 || s <= 0) return false;
    slots.assign(static_cast<std::size_t>(s), nullptr);
    return true;
  }
  const std::size_t run = static_cast<std::size_t>(m) * static_cast<std::size_t>(s);
  if (s <= 0 || m <= 0 || slots.size() % run != 0) return false;
  const std::size_t gap = static_cast<std::size_t>(std::clamp(p, 0, m)) * static_cast<std::size_t>(s);
  std::vector<QX_Type*> widened;
  for (std::size_t start = 0; start < slots.size(); start += run) {
    widened.insert(widened.end(), slots.begin() + start, slots.begin() + start + gap);
    widened.insert(widened.end(), static_cast<std::size_t>(s), nullptr);
    widened.insert(widened.end(), slots.begin() + start + gap, slots.begin() + start + run);
  }
  slots.swap(widened);
  return true;
}

class ElementVectorTest : public ::testing::Test {
 protected:
  // Both open the runs, or refuse them; the vector may also refuse them
  // where the standard heap failed, and is then as it was.
  void Open(int p, int m, int s) {
    bool heapFailed = false;
    const bool opened = OnSubject([&] { return subject.AddNullEntries(p, m, s); }, heapFailed);
    if (!opened && heapFailed) return;
    EXPECT_EQ(opened, OpenRuns(reference, p, m, s));
  }
  // Fills an empty slot with a new element in both; where the vector cannot
  // store it (the standard heap failed), in neither.
  void Fill(int slot) {
    if (reference[static_cast<std::size_t>(slot)]) return;
    QX_Type* element = new QX_REALPARAMETER(true);
    bool heapFailed = false;
    try {
      OnSubject([&] { return subject[slot] = element; }, heapFailed);
    } catch (const std::bad_alloc&) {
      delete element;
      return;
    }
    reference[static_cast<std::size_t>(slot)] = element;
  }
  // Runs an operation of the vector; while a budget of allocations is set,
  // the standard heap fails once the vector's operations have made that
  // many (the test's own allocations are not counted).
  template <class Operation>
  auto OnSubject(Operation&& operation, bool& heapFailed) -> decltype(operation()) {
    heapFailed = false;
    if (heapBudget < 0) return operation();
    const long before = testing_heap::Allocations();
    testing_heap::FailingAllocation failing(testing_heap::FailingAllocation::After{heapBudget});
    struct Account {
      long& budget;
      bool& failed;
      const testing_heap::FailingAllocation& failing;
      long before;
      ~Account() {
        failed = failing.Failed();
        budget = failed ? -1 : budget - (testing_heap::Allocations() - before);
      }
    } account{heapBudget, heapFailed, failing, before};
    return operation();
  }
  // Fills an empty slot picked at random; the vector is never near full here.
  void FillAnyEmpty() {
    for (;;) {
      const int slot = static_cast<int>(random() % reference.size());
      if (!reference[static_cast<std::size_t>(slot)]) return Fill(slot);
    }
  }
  void LookUpAnywhere(int lookups) {
    for (int n = 0; n < lookups; ++n) {
      const int slot = static_cast<int>(random() % reference.size());
      bool heapFailed = false;
      ASSERT_EQ(OnSubject([&] { return subject.At(slot); }, heapFailed), reference[static_cast<std::size_t>(slot)]);
    }
  }
  // Runs of a layout that divides the vector, at least `fewestPositions` to a
  // run, opened somewhere in each run (p clamped to [0, m]); with `refused`,
  // runs that do not divide it, which both refuse.
  void OpenSomeRunLayout(int fewestPositions, bool refused) {
    const int total = static_cast<int>(reference.size());
    std::vector<std::pair<int, int>> layouts;  // (m, s) with m*s dividing the total
    for (int run = 1; run <= total; ++run) {
      if (total % run != 0) continue;
      for (int s = 1; s <= run / fewestPositions; ++s) {
        if (run % s == 0) layouts.emplace_back(run / s, s);
      }
    }
    auto [m, s] = layouts[random() % layouts.size()];
    if (refused) m += 1 + static_cast<int>(random() % 3);  // mostly no run layout
    Open(static_cast<int>(random() % (m + 3)) - 1, m, s);
  }
  void ExpectSame() {
    ASSERT_EQ(subject.Elements(), static_cast<int>(reference.size()));
    for (std::size_t s = 0; s < reference.size(); ++s) ASSERT_EQ(subject.At(static_cast<int>(s)), reference[s]) << s;
    EXPECT_EQ(subject.At(-1), nullptr);
    EXPECT_EQ(subject.At(static_cast<int>(reference.size())), nullptr);
    std::vector<QX_Type*> held, walked;
    for (QX_Type* element : reference) {
      if (element) held.push_back(element);
    }
    subject.VisitElements([&](QX_Type* element) {
      walked.push_back(element);
      return false;
    });
    ASSERT_EQ(walked, held);
    // Sparse, only the elements take storage.
    if (subject.Sparse()) {
      EXPECT_LE(subject.StoredSlots(), 4 * static_cast<std::int64_t>(held.size()) + 16);
    }
  }

  QX_LongPtrVectorOwnsData subject;
  std::vector<QX_Type*> reference;  // the subject owns the elements
  std::mt19937 random{11};
  // Allocations the vector may still make before one fails; negative: none
  // fails.
  long heapBudget = -1;
};

// As a container of two to four indices opens them: a value new to index k
// goes to a random place among its values.
TEST_F(ElementVectorTest, ContainersOfTwoToFourIndicesGrowingInAnyOrder) {
  for (int indices = 2; indices <= 4; ++indices) {
    subject.Clear();
    reference.clear();
    std::vector<int> sizes(static_cast<std::size_t>(indices), 1);
    Open(0, 0, 1);
    Fill(0);
    for (int step = 0; step < 60; ++step) {
      const int k = static_cast<int>(random() % indices);
      int stride = 1;
      for (int later = k + 1; later < indices; ++later) stride *= sizes[static_cast<std::size_t>(later)];
      int& size = sizes[static_cast<std::size_t>(k)];
      // Mostly a value after the others, as walks add them.
      const int p = random() % 3 == 0 ? static_cast<int>(random() % (size + 1)) : size;
      Open(p, size, stride);
      ++size;
      if (reference.size() > 4000) break;
      for (int fill = 0; fill < 3; ++fill) Fill(static_cast<int>(random() % reference.size()));
      // Sometimes enough lookups that the vector packs itself.
      LookUpAnywhere(random() % 4 == 0 ? 3 * static_cast<int>(reference.size()) : 5);
      ExpectSame();
    }
  }
}

// Any runs that divide the vector, nested with the earlier ones or not, and
// requests that are no run layout (refused by both).
TEST_F(ElementVectorTest, AnyRunLayout) {
  Open(0, 0, 6);
  for (int slot = 0; slot < 6; ++slot) Fill(slot);
  for (int step = 0; step < 200 && reference.size() < 5000; ++step) {
    OpenSomeRunLayout(1, step % 10 == 9);
    Fill(static_cast<int>(random() % reference.size()));
    LookUpAnywhere(7);
    ExpectSame();
  }
  Open(0, 0, 3);  // not empty: (0, 0, t) makes nothing
  Open(1, 2, 0);
  ExpectSame();
}

// The same on a vector whose slots far outnumber its elements, so that its
// grid is reshaped while sparse; then filled to a quarter, it is a grid again
// and takes any layout as such.
TEST_F(ElementVectorTest, AnyRunLayoutWhileSparseAndOnceFilledAgain) {
  Open(0, 0, 4800);
  for (int fill = 0; fill < 10; ++fill) FillAnyEmpty();
  bool wentSparse = false;
  for (int step = 0; step < 150 && reference.size() < 20000; ++step) {
    OpenSomeRunLayout(4, step % 10 == 9);  // four positions or more: the vector grows by a quarter at most
    FillAnyEmpty();
    wentSparse = wentSparse || subject.Sparse();
    LookUpAnywhere(7);
    if (step % 4 == 0) ExpectSame();
  }
  ExpectSame();
  EXPECT_TRUE(wentSparse);

  for (std::size_t fill = 0; fill < reference.size() / 4 && subject.Sparse(); ++fill) FillAnyEmpty();
  ASSERT_FALSE(subject.Sparse());
  for (int step = 0; step < 12; ++step) {
    OpenSomeRunLayout(4, false);
    LookUpAnywhere(7);
    ExpectSame();
  }
}

// A grid of index sets as containers keep them: a value new to index k opens
// a run of slots at its position in every combination of the other indices.
class IndexGridTest : public ElementVectorTest {
 protected:
  void Start(int indices) {
    subject.Clear();
    reference.clear();
    sizes.assign(static_cast<std::size_t>(indices), 1);
    Open(0, 0, 1);
    Fill(0);
  }
  // Opens a value at position p of index k; returns the slots it opened
  // (none where the vector refused them).
  std::vector<int> OpenValue(int k, int p) {
    int stride = 1;
    for (std::size_t later = static_cast<std::size_t>(k) + 1; later < sizes.size(); ++later) stride *= sizes[later];
    int& size = sizes[static_cast<std::size_t>(k)];
    const std::size_t before = reference.size();
    Open(p, size, stride);
    if (reference.size() == before) return {};
    ++size;
    std::vector<int> opened;
    for (int start = 0; start < static_cast<int>(reference.size()); start += size * stride)
      for (int s = 0; s < stride; ++s) opened.push_back(start + p * stride + s);
    return opened;
  }
  // Mostly after the others, as walks add values.
  int SomePosition(int k) {
    const int size = sizes[static_cast<std::size_t>(k)];
    return random() % 4 == 0 ? static_cast<int>(random() % (size + 1)) : size;
  }
  // Index k to `size` values, every slot opened filled.
  void GrowFilled(int k, int size) {
    while (sizes[static_cast<std::size_t>(k)] < size) {
      for (int slot : OpenValue(k, SomePosition(k))) Fill(slot);
    }
  }
  // Index k to `size` values (at most), one slot of each filled; stops once
  // the vector is sparse when told to.
  void GrowWithOneElementEach(int k, int size, bool untilSparse) {
    while (sizes[static_cast<std::size_t>(k)] < size && !(untilSparse && subject.Sparse())) {
      const std::vector<int> opened = OpenValue(k, SomePosition(k));
      if (opened.empty()) continue;
      Fill(opened[random() % opened.size()]);
      LookUpAnywhere(5);
      if (sizes[static_cast<std::size_t>(k)] % 16 == 0) ExpectSame();
    }
  }

  std::vector<int> sizes;
};

// Index sets that grow filled, then turn to grow along one index with an
// element per value (a model re-run on a grid of another shape), then fill:
// the vector goes sparse on the turn, takes values of any index anywhere
// (some of them more than its keys first had room for), and is a grid again
// once a quarter full.
TEST_F(IndexGridTest, GridsThatTurnToGrowAlongAnotherIndexGoSparseAndFillBackToDense) {
  struct Case {
    std::vector<int> filled;  // index sizes reached with every slot filled
    int turning;              // the index that then grows
    int outgrown;             // an index that then grows eightfold, outgrowing the bits its labels had
  };
  const Case cases[] = {
      {{40, 8}, 1, -1},      {{8, 40}, 0, -1},      {{10, 6, 5}, 1, 2},
      {{10, 6, 5}, 0, -1},   {{6, 5, 4, 3}, 3, -1}, {{6, 5, 4, 3}, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.filled) + ", turning along " + std::to_string(c.turning));
    const int indices = static_cast<int>(c.filled.size());
    Start(indices);
    for (int k = 0; k < indices; ++k) GrowFilled(k, c.filled[static_cast<std::size_t>(k)]);
    ExpectSame();
    ASSERT_FALSE(subject.Sparse());

    GrowWithOneElementEach(c.turning, 1000, true);
    ASSERT_TRUE(subject.Sparse());
    ExpectSame();
    if (c.outgrown >= 0) GrowWithOneElementEach(c.outgrown, 8 * sizes[static_cast<std::size_t>(c.outgrown)], false);
    for (int k = 0; k < indices; ++k) GrowWithOneElementEach(k, sizes[static_cast<std::size_t>(k)] + 3, false);
    ASSERT_TRUE(subject.Sparse());
    ExpectSame();

    for (std::size_t fill = 0; fill < reference.size() / 4 && subject.Sparse(); ++fill) FillAnyEmpty();
    ASSERT_FALSE(subject.Sparse());
    ExpectSame();
    for (int k = 0; k < indices; ++k) GrowFilled(k, sizes[static_cast<std::size_t>(k)] + 1);
    EXPECT_FALSE(subject.Sparse());
    ExpectSame();
  }
}

// A fresh grid whose walk makes its edges first (a row, then an element per
// value of the other index) leaves most slots empty for a while. Told how
// many places its container expects to fill, the vector keeps it dense
// throughout; untold, it goes sparse until the rest is filled.
TEST_F(IndexGridTest, AGridExpectedToBeFilledStaysDenseWhileItsEdgesAreMadeFirst) {
  for (bool told : {false, true}) {
    SCOPED_TRACE(told ? "told" : "untold");
    Start(2);
    if (told) subject.ExpectPlaces(100 * 100);
    GrowFilled(1, 100);
    GrowWithOneElementEach(0, 100, false);
    EXPECT_EQ(subject.Sparse(), !told);
    for (std::size_t slot = 0; slot < reference.size(); ++slot) Fill(static_cast<int>(slot));
    EXPECT_FALSE(subject.Sparse());
    ExpectSame();
  }
}

// Whatever the representation, Clear destroys every element the vector holds.
TEST_F(IndexGridTest, ClearDestroysTheElementsDenseOrSparse) {
  for (bool sparse : {false, true}) {
    const long live = tevexp::LiveAllocations();
    Start(2);
    GrowFilled(0, 64);
    GrowFilled(1, 2);
    if (sparse) GrowWithOneElementEach(1, 1000, true);
    ASSERT_EQ(subject.Sparse(), sparse);
    ASSERT_GT(tevexp::LiveAllocations(), live);
    subject.Clear();
    reference.clear();
    EXPECT_EQ(subject.Elements(), 0);
    EXPECT_EQ(tevexp::LiveAllocations(), live);
  }
}

// The standard heap failing at the vector's k-th allocation, for k from 0
// until a run needs no more (NextToFail), in runs
// that grow dense grids and pack them, go sparse, reshape them while sparse,
// outgrow their labels and fill them back to dense: an opening or a store
// that cannot get its storage is refused, a grid that cannot be packed stays
// spread, every slot as it was, and the run goes on.
TEST_F(IndexGridTest, GrowthThatCannotGetStorageLeavesEverySlotAsItWas) {
  const auto run = [&] {
    GrowFilled(0, 10);
    GrowFilled(1, 6);
    GrowFilled(2, 5);
    LookUpAnywhere(3 * static_cast<int>(reference.size()));  // packs the grid grown with room to spare
    GrowWithOneElementEach(1, 200, true);
    GrowWithOneElementEach(2, 8 * sizes[2], false);
    // Runs of any layout from here on: the index sizes no longer apply.
    for (int step = 0; step < 20; ++step) OpenSomeRunLayout(4, false);
    for (std::size_t fill = 0; fill < reference.size() / 4 && subject.Sparse(); ++fill) FillAnyEmpty();
    for (int step = 0; step < 5; ++step) OpenSomeRunLayout(4, false);
  };
  for (long skipped = 0;; skipped = testing_heap::NextToFail(skipped)) {
    SCOPED_TRACE("allocations before the failing one: " + std::to_string(skipped));
    random.seed(11);
    Start(3);
    heapBudget = skipped;
    run();
    const bool failed = heapBudget < 0;
    heapBudget = -1;
    ExpectSame();
    if (!failed || HasFailure()) break;
  }
}

}  // namespace
