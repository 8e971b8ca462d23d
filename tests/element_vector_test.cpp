// The element vector against a plain vector that opens its runs by copying:
// whatever runs it is asked to open, and however lookups and growth
// interleave, every slot holds what the plain vector holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "qxbase/host/qx_matrix.h"

namespace {

// Runs of m*s slots, s empty slots inserted at p*s within each.
void OpenRuns(std::vector<QX_Type*>& slots, int p, int m, int s) {
  if (slots.empty()) {
    if (m == 0 && s > 0) slots.assign(static_cast<std::size_t>(s), nullptr);
    return;
  }
  const std::size_t run = static_cast<std::size_t>(m) * static_cast<std::size_t>(s);
  if (s <= 0 || m <= 0 || slots.size() % run != 0) return;
  const std::size_t gap = static_cast<std::size_t>(std::clamp(p, 0, m)) * static_cast<std::size_t>(s);
  std::vector<QX_Type*> widened;
  for (std::size_t start = 0; start < slots.size(); start += run) {
    widened.insert(widened.end(), slots.begin() + start, slots.begin() + start + gap);
    widened.insert(widened.end(), static_cast<std::size_t>(s), nullptr);
    widened.insert(widened.end(), slots.begin() + start + gap, slots.begin() + start + run);
  }
  slots.swap(widened);
}

class ElementVectorTest : public ::testing::Test {
 protected:
  void Open(int p, int m, int s) {
    subject.AddNullEntries(p, m, s);
    OpenRuns(reference, p, m, s);
  }
  // Fills an empty slot with a new element in both.
  void Fill(int slot) {
    if (reference[static_cast<std::size_t>(slot)]) return;
    QX_Type* element = new QX_REALPARAMETER(true);
    subject[slot] = element;
    reference[static_cast<std::size_t>(slot)] = element;
  }
  void ExpectSame() {
    ASSERT_EQ(subject.Elements(), static_cast<int>(reference.size()));
    for (std::size_t s = 0; s < reference.size(); ++s) ASSERT_EQ(subject.At(static_cast<int>(s)), reference[s]) << s;
    EXPECT_EQ(subject.At(-1), nullptr);
    EXPECT_EQ(subject.At(static_cast<int>(reference.size())), nullptr);
  }

  QX_LongPtrVectorOwnsData subject;
  std::vector<QX_Type*> reference;  // the subject owns the elements
  std::mt19937 random{11};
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
      const int lookups = random() % 4 == 0 ? 3 * static_cast<int>(reference.size()) : 5;
      for (int n = 0; n < lookups; ++n) {
        const int slot = static_cast<int>(random() % reference.size());
        ASSERT_EQ(subject.At(slot), reference[static_cast<std::size_t>(slot)]);
      }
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
    const int total = static_cast<int>(reference.size());
    std::vector<std::pair<int, int>> layouts;  // (m, s) with m*s dividing the total
    for (int run = 1; run <= total; ++run) {
      if (total % run != 0) continue;
      for (int s = 1; s <= run; ++s) {
        if (run % s == 0) layouts.emplace_back(run / s, s);
      }
    }
    auto [m, s] = layouts[random() % layouts.size()];
    if (step % 10 == 9) m += 1 + static_cast<int>(random() % 3);  // mostly no run layout
    const int p = static_cast<int>(random() % (m + 3)) - 1;       // clamped to [0, m]
    Open(p, m, s);
    Fill(static_cast<int>(random() % reference.size()));
    for (int n = 0; n < 7; ++n) subject.At(static_cast<int>(random() % reference.size()));
    ExpectSame();
  }
  Open(0, 0, 3);  // not empty: (0, 0, t) makes nothing
  Open(1, 2, 0);
  ExpectSame();
}

}  // namespace
