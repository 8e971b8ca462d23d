// The multi-index element containers: slot layout, slot moves, element
// creation and index texts.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "qxbase/framework/multi_index_container.h"
#include "qxbase/runtime/host_driver.h"
#include "tests/failing_allocation.h"

namespace {

using qx::IndexKind;


// A container that makes real parameters as its elements and keeps the order
// it made them in.
template <class Container>
class Probe : public Container {
 public:
  QX_Type* NewElement() override {
    ++made;
    madeInOrder.push_back(new QX_REALPARAMETER(true));
    return madeInOrder.back();
  }
  std::vector<QX_Type*> Slots() {
    std::vector<QX_Type*> slots;
    for (int s = 0; s < this->ElementVector().Elements(); ++s) slots.push_back(this->ElementVector().At(s));
    return slots;
  }
  int made = 0;
  std::vector<QX_Type*> madeInOrder;
};

TEST(Containers, FirstFindMakesOneSlotAndTheSecondFindsItAgain) {
  Probe<QX_BASE_IS> c;
  QX_Type* element = c.Find(4, "x");
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(c.IndexValues(0).SetSize(), 1);
  EXPECT_EQ(c.IndexValues(1).SetSize(), 1);
  EXPECT_EQ(c.IndexValues(0).Type(), QX_SET_INTEGER);
  EXPECT_EQ(c.IndexValues(1).Type(), QX_SET_STRING);
  EXPECT_EQ(c.Slots(), std::vector<QX_Type*>{element});
  EXPECT_STREQ(element->Name(), "(4,\"x\")");
  EXPECT_EQ(element->Owner(), &c);
  EXPECT_EQ(c.Find(4, "x"), element);
  EXPECT_EQ(c.made, 1);
}

// Index 1 holds a = 10 and b = 20, index 2 holds 1, 3, 5: slots a0 a1 a2 b0 b1 b2.
class WorkedExample : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 3; ++j) element[i][j] = c.Find(kFirst[i], kSecond[j]);
    ASSERT_EQ(c.Slots(), (std::vector<QX_Type*>{element[0][0], element[0][1], element[0][2], element[1][0],
                                                element[1][1], element[1][2]}));
  }
  void ExpectEveryElementFoundAgain() {
    const int made = c.made;
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 3; ++j) EXPECT_EQ(c.Find(kFirst[i], kSecond[j]), element[i][j]);
    EXPECT_EQ(c.made, made);
  }
  static constexpr int kFirst[2] = {10, 20};
  static constexpr int kSecond[3] = {1, 3, 5};
  Probe<QX_BASE_II> c;
  QX_Type* element[2][3] = {};
};

TEST_F(WorkedExample, FindsTheElementAtItsRowMajorSlot) {
  EXPECT_EQ(c.Find(20, 3), element[1][1]);
  EXPECT_EQ(c.CurrentElementOffset(), 4);
  EXPECT_EQ(c.made, 6);
}

TEST_F(WorkedExample, AValueNewToTheLastIndexOpensASlotInEveryRun) {
  QX_Type* added = c.Find(20, 2);  // 2 goes to position 1 of index 2
  EXPECT_EQ(c.Slots(), (std::vector<QX_Type*>{element[0][0], nullptr, element[0][1], element[0][2], element[1][0],
                                              added, element[1][1], element[1][2]}));
  EXPECT_EQ(c.CurrentElementOffset(), 5);
  EXPECT_STREQ(added->Name(), "(20,2)");
  ExpectEveryElementFoundAgain();
}

TEST_F(WorkedExample, AValueNewToTheFirstIndexOpensARunOfSlots) {
  QX_Type* added = c.Find(5, 3);  // 5 goes to position 0 of index 1
  EXPECT_EQ(c.Slots(), (std::vector<QX_Type*>{nullptr, added, nullptr, element[0][0], element[0][1], element[0][2],
                                              element[1][0], element[1][1], element[1][2]}));
  ExpectEveryElementFoundAgain();
}

TEST_F(WorkedExample, NewElementsFillsTheOpenedSlotsFromTheLastToTheFirst) {
  EXPECT_EQ(c.NewElements(), 0);
  c.Find(15, 4);  // a run for 15 and a column for 4: 12 slots, 7 filled
  const std::vector<QX_Type*> before = c.Slots();
  ASSERT_EQ(before.size(), 12u);
  const std::size_t madeBefore = c.madeInOrder.size();
  EXPECT_EQ(c.NewElements(), 5);
  const std::vector<QX_Type*> after = c.Slots();
  const char* names[12] = {"(10,1)", "(10,3)", "(10,4)", "(10,5)", "(15,1)", "(15,3)",
                           "(15,4)", "(15,5)", "(20,1)", "(20,3)", "(20,4)", "(20,5)"};
  std::vector<QX_Type*> filledFromTheLast;
  for (int s = 11; s >= 0; --s) {
    ASSERT_NE(after[s], nullptr) << s;
    EXPECT_STREQ(after[s]->Name(), names[s]);
    if (before[s]) {
      EXPECT_EQ(after[s], before[s]);
    } else {
      filledFromTheLast.push_back(after[s]);
    }
  }
  EXPECT_EQ(std::vector<QX_Type*>(c.madeInOrder.begin() + static_cast<std::ptrdiff_t>(madeBefore), c.madeInOrder.end()),
            filledFromTheLast);
  EXPECT_EQ(c.NewElements(), 0);
  ExpectEveryElementFoundAgain();
}

TEST(Containers, ValuesOutsideTheDeclaredSetsStillMakeElements) {
  QX_INTEGERSET rows, columns, other;
  ASSERT_TRUE(tevexp::SetValue(rows, QX_IntSetValue(1, 2)));
  Probe<QX_BASE_II> c;
  c.SetDim(rows, columns);
  EXPECT_EQ(c.DeclaredSet(0), &rows);
  EXPECT_EQ(rows.DependentCount(), 1u);
  QX_Type* element = c.Find(7, -1);
  ASSERT_NE(element, nullptr);
  int position = 0;
  EXPECT_EQ(c.IndexValues(0).SetContains(7, position), 1);
  EXPECT_EQ(c.IndexValues(1).SetContains(-1, position), 1);
  // Binding again drops the first registrations.
  c.SetDim(other, columns);
  EXPECT_EQ(rows.DependentCount(), 0u);
  EXPECT_EQ(columns.DependentCount(), 1u);
}

// A container over declared sets expects to fill their grid: made edges first
// (a row, then an element per value of the other index), it keeps its slots
// dense, as one over no sets does not.
TEST(Containers, AContainerOverDeclaredSetsStaysDenseWhileItsEdgesAreMadeFirst) {
  for (bool declared : {false, true}) {
    SCOPED_TRACE(declared ? "declared" : "no sets");
    QX_INTEGERSET rows, columns;
    ASSERT_TRUE(tevexp::SetValue(rows, QX_IntSetValue(0, 99)));
    ASSERT_TRUE(tevexp::SetValue(columns, QX_IntSetValue(0, 99)));
    Probe<QX_BASE_II> c;
    if (declared) c.SetDim(rows, columns);
    for (int j = 0; j < 100; ++j) ASSERT_NE(c.Find(0, j), nullptr);
    for (int i = 1; i < 100; ++i) ASSERT_NE(c.Find(i, 0), nullptr);
    EXPECT_EQ(c.ElementVector().Sparse(), !declared);
  }
}

// A set and a container dimensioned over it can go in either order.
TEST(Containers, ASetThatGoesFirstIsForgottenByItsContainers) {
  QX_INTEGERSET columns, other;
  ASSERT_TRUE(tevexp::SetValue(columns, QX_IntSetValue(0, 1)));
  Probe<QX_BASE_II> c;
  {
    QX_INTEGERSET rows;
    ASSERT_TRUE(tevexp::SetValue(rows, QX_IntSetValue(1, 2)));
    c.SetDim(rows, columns);
    ASSERT_NE(c.Find(1, 0), nullptr);
  }
  EXPECT_EQ(c.DeclaredSet(0), nullptr);
  EXPECT_EQ(c.DeclaredSet(1), &columns);
  EXPECT_NE(c.Find(2, 1), nullptr);
  c.SetDim(other, columns);
  EXPECT_EQ(c.DeclaredSet(0), &other);
  EXPECT_EQ(columns.DependentCount(), 1u);
  {
    Probe<QX_BASE_II> gone;
    gone.SetDim(other, columns);
    EXPECT_EQ(columns.DependentCount(), 2u);
  }
  EXPECT_EQ(columns.DependentCount(), 1u);
  EXPECT_EQ(other.DependentCount(), 1u);
}

// An index text that does not parse creates nothing, whichever value fails.
TEST(Containers, IndexTextsThatDoNotParseCreateNothing) {
  const std::string longName(128, 'n');
  const char* texts[] = {
      "", "(", "(1", "(1,", "(1,\"a\"", "(x,\"a\")", "(1;\"a\")", "(1,\"a\"]", "(99999999999,\"a\")",
      "(1.5,\"a\")", nullptr,
  };
  for (const char* text : texts) {
    Probe<QX_BASE_IS> c;
    c.CreateMissingArrayElement(text);
    EXPECT_EQ(c.made, 0) << (text ? text : "null");
    EXPECT_EQ(c.ElementVector().Elements(), 0) << (text ? text : "null");
    EXPECT_EQ(c.IndexValues(0).SetSize(), 0) << (text ? text : "null");
  }
  // An existing element: nothing new, no index value added.
  Probe<QX_BASE_IS> c;
  c.CreateMissingArrayElement("(3,\"a\")");
  ASSERT_EQ(c.made, 1);
  c.CreateMissingArrayElement("(3,\"a\")");
  c.CreateMissingArrayElement(("(3,\"" + longName + "\")").c_str());
  EXPECT_EQ(c.made, 1);
  EXPECT_EQ(c.IndexValues(0).SetSize(), 1);
  EXPECT_EQ(c.IndexValues(1).SetSize(), 1);
}

// String index values read from a text hold at most 127 characters; a longer
// one is refused before anything is made, quoted or not, first or last.
TEST(Containers, StringIndexValuesOfUpTo127CharactersAreReadWhole) {
  const std::string longest(127, 'q');
  const std::string tooLong(128, 'q');
  struct Case {
    std::string text;
    bool made;
  };
  const Case cases[] = {
      {"(\"" + longest + "\",3)", true},
      {"(" + longest + ",3)", true},
      {"(\"" + tooLong + "\",3)", false},
      {"(" + tooLong + ",3)", false},
      {"(\"" + std::string(4000, 'q') + "\",3)", false},
  };
  for (const Case& k : cases) {
    Probe<QX_BASE_SI> c;
    c.CreateMissingArrayElement(k.text.c_str());
    EXPECT_EQ(c.made, k.made ? 1 : 0) << k.text.size();
    EXPECT_EQ(c.IndexValues(0).SetSize(), k.made ? 1 : 0) << k.text.size();
    if (k.made) {
      EXPECT_EQ(std::string(c.IndexValues(0).String(0)), longest);
    }
  }
  Probe<QX_BASE_IIIS> last;
  last.CreateMissingArrayElement(("(1,2,3,\"" + tooLong + "\")").c_str());
  EXPECT_EQ(last.made, 0);
  EXPECT_EQ(last.IndexValues(0).SetSize(), 0);
  last.CreateMissingArrayElement(("(1,2,3,\"" + longest + "\")").c_str());
  EXPECT_EQ(last.made, 1);
  EXPECT_EQ(std::string(last.IndexValues(3).String(0)), longest);
}

TEST(Containers, CopiesAndAssignmentsKeepTheIndexValuesAndMakeTheirOwnElements) {
  Probe<QX_BASE_SI> source;
  source.Find("b", 2);
  source.Find("a", 1);
  Probe<QX_BASE_SI> copy(source);
  EXPECT_EQ(copy.IndexValues(0).SetSize(), 2);
  EXPECT_EQ(copy.ElementVector().Elements(), 0);
  EXPECT_EQ(copy.NewElements(), 4);
  EXPECT_STREQ(copy.ElementVector().At(3)->Name(), "(\"b\",2)");

  Probe<QX_BASE_SI> assigned;
  assigned.Find("z", 9);
  assigned = source;
  EXPECT_EQ(assigned.IndexValues(0).SetSize(), 2);
  QX_Type* element = assigned.Find("a", 2);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(assigned.ElementVector().Elements(), 4);
  EXPECT_EQ(assigned.ElementVector().At(1), element);
}

// A copy takes the index values, not the elements: an original that took
// 2 048 values along each index for an element per value (edges only) went
// sparse, and its copy, copied or assigned, holds as few bytes for the same
// elements (in proportion to its elements and index values, not to their
// 4 194 304 combinations), unless its declared sets expect it to fill their
// grid.
TEST(Containers, ACopyKeepsTheStorageOfWhatItHoldsNotOfItsIndexValues) {
  constexpr int kValues = 2048;
  constexpr std::int64_t kElements = 2 * kValues - 1;
  // A few tens of bytes per element and per index value: table cells at
  // least a quarter in use, and a label per value.
  constexpr std::int64_t kMostBytes = 64 * (kElements + 2 * kValues);
  Probe<QX_BASE_II> original;
  for (int i = 0; i < kValues; ++i) ASSERT_NE(original.Find(i, 0), nullptr);
  for (int j = 1; j < kValues; ++j) ASSERT_NE(original.Find(0, j), nullptr);
  ASSERT_EQ(original.ElementVector().Elements(), kValues * kValues);
  ASSERT_TRUE(original.ElementVector().Sparse());
  EXPECT_LE(original.ElementVector().HeldBytes(), kMostBytes);

  QX_INTEGERSET rows, columns;
  ASSERT_TRUE(tevexp::SetValue(rows, QX_IntSetValue(0, kValues - 1)));
  ASSERT_TRUE(tevexp::SetValue(columns, QX_IntSetValue(0, kValues - 1)));
  for (bool assigned : {false, true}) {
    for (bool declared : {false, true}) {
      SCOPED_TRACE(std::string(assigned ? "assigned" : "copied") + (declared ? ", over declared sets" : ""));
      std::unique_ptr<Probe<QX_BASE_II>> made;
      if (assigned) {
        made = std::make_unique<Probe<QX_BASE_II>>();
        ASSERT_NE(made->Find(-1, -1), nullptr);
        *made = original;
      } else {
        made = std::make_unique<Probe<QX_BASE_II>>(original);
      }
      Probe<QX_BASE_II>& copy = *made;
      if (declared) copy.SetDim(rows, columns);
      ASSERT_EQ(copy.ElementVector().Elements(), 0);
      for (int i = 0; i < kValues; ++i) ASSERT_NE(copy.Find(i, 0), nullptr);
      for (int j = 1; j < kValues; ++j) ASSERT_NE(copy.Find(0, j), nullptr);
      const QX_LongPtrVectorOwnsData& slots = copy.ElementVector();
      EXPECT_EQ(slots.Elements(), kValues * kValues);
      EXPECT_EQ(slots.Sparse(), !declared);
      if (declared) EXPECT_EQ(slots.HeldBytes(), std::int64_t(kValues) * kValues * std::int64_t(sizeof(QX_Type*)));
      else EXPECT_LE(slots.HeldBytes(), kMostBytes);
      EXPECT_EQ(copy.Find(kValues - 1, 0), slots.At((kValues - 1) * kValues));
      EXPECT_EQ(copy.Find(0, kValues - 1), slots.At(kValues - 1));
    }
  }
}

// Going dense, a sparse element vector takes the storage of its packed grid
// before it lets its table go: when that storage cannot be had, it keeps
// every element it held, findable, and the element made for the slot is
// released; once storage is there again, the slot is filled and the vector
// goes dense.
TEST(Containers, ASparseVectorThatCannotGoDenseKeepsItsElementsAndReleasesTheNewOne) {
  constexpr int kValues = 128;
  constexpr int kSlots = kValues * kValues;
  Probe<QX_BASE_II> c;
  std::vector<std::pair<int, int>> made;
  auto make = [&](int i, int j) {
    ASSERT_NE(c.Find(i, j), nullptr);
    made.emplace_back(i, j);
  };
  for (int i = 0; i < kValues; ++i) make(i, 0);
  for (int j = 1; j < kValues; ++j) make(0, j);
  ASSERT_TRUE(c.ElementVector().Sparse());
  // A quarter of the slots less one: the next new element makes it dense.
  const std::size_t lastBeforeDense = kSlots / 4 - 1;
  for (int i = 1; i < kValues && made.size() < lastBeforeDense; ++i) {
    for (int j = 1; j < kValues && made.size() < lastBeforeDense; ++j) make(i, j);
  }
  ASSERT_TRUE(c.ElementVector().Sparse());
  std::vector<QX_Type*> elements;
  for (const auto& [i, j] : made) elements.push_back(c.Find(i, j));

  const int next[2] = {kValues - 1, kValues - 1};
  const long live = tevexp::LiveAllocations();
  {
    testing_heap::FailingAllocation packedGrid(kSlots * sizeof(QX_Type*));
    EXPECT_EQ(c.Find(next[0], next[1]), nullptr);
    EXPECT_TRUE(packedGrid.Failed());
  }
  EXPECT_EQ(tevexp::LiveAllocations(), live);
  EXPECT_TRUE(c.ElementVector().Sparse());
  for (std::size_t e = 0; e < made.size(); ++e) {
    EXPECT_EQ(c.Find(made[e].first, made[e].second), elements[e]) << made[e].first << "," << made[e].second;
  }

  QX_Type* element = c.Find(next[0], next[1]);
  ASSERT_NE(element, nullptr);
  EXPECT_FALSE(c.ElementVector().Sparse());
  EXPECT_EQ(c.ElementVector().At(kSlots - 1), element);
  for (std::size_t e = 0; e < made.size(); ++e) {
    EXPECT_EQ(c.ElementVector().At(made[e].first * kValues + made[e].second), elements[e]);
  }
}

// The same design over other kinds and numbers of indices: every element is
// found at the row-major slot of its sorted positions, carries its index text,
// and that text names it again.
template <class Container>
struct KindsOf;
template <IndexKind... Kinds>
struct KindsOf<qx::QX_BASE_N<Kinds...>> {
  static constexpr std::array<IndexKind, sizeof...(Kinds)> value = {Kinds...};
};

// The value at sorted position p of an index of kind K.
constexpr const char* kNames[3] = {"a", "b", "c"};
template <IndexKind K>
auto ValueAt(int p) {
  if constexpr (K == IndexKind::Integer) return 10 * (p + 1) - 20;  // -10, 0, 10
  else return kNames[p];
}
template <IndexKind K>
std::string TextAt(int p) {
  if constexpr (K == IndexKind::Integer) return std::to_string(ValueAt<K>(p));
  else return std::string("\"") + kNames[p] + "\"";
}

template <class Container>
class ContainerKinds : public ::testing::Test {
 protected:
  static constexpr auto kKinds = KindsOf<Container>::value;
  static constexpr int kN = static_cast<int>(kKinds.size());
  using Positions = std::array<int, kKinds.size()>;

  template <std::size_t... k>
  static QX_Type* FindAt(Probe<Container>& c, const Positions& p, std::index_sequence<k...>) {
    return c.Find(ValueAt<kKinds[k]>(p[k])...);
  }
  static QX_Type* FindAt(Probe<Container>& c, const Positions& p) {
    return FindAt(c, p, std::make_index_sequence<kKinds.size()>());
  }
  template <std::size_t... k>
  static std::string TextOf(const Positions& p, std::index_sequence<k...>) {
    std::string text;
    ((text += (k == 0 ? "(" : ",") + TextAt<kKinds[k]>(p[k])), ...);
    return text + ")";
  }
  static std::string TextOf(const Positions& p) { return TextOf(p, std::make_index_sequence<kKinds.size()>()); }
  static int SlotOf(const Positions& p) {
    int slot = 0;
    for (int k = 0; k < kN; ++k) slot = slot * 3 + p[k];
    return slot;
  }
  // Every combination of three values per index, in a scrambled order.
  static std::vector<Positions> Combinations() {
    std::vector<Positions> all;
    int count = 1;
    for (int k = 0; k < kN; ++k) count *= 3;
    for (int n = 0; n < count; ++n) {
      Positions p{};
      int rest = (n * 7 + 5) % count;
      for (int k = kN - 1; k >= 0; --k, rest /= 3) p[k] = (rest % 3 + 2) % 3;
      all.push_back(p);
    }
    return all;
  }
};

using SomeContainers = ::testing::Types<QX_BASE_IS, QX_BASE_SI, QX_BASE_SS, QX_BASE_III, QX_BASE_ISI, QX_BASE_SSS,
                                        QX_BASE_IIII, QX_BASE_SISI, QX_BASE_ISSI, QX_BASE_SSSS>;
TYPED_TEST_SUITE(ContainerKinds, SomeContainers);

TYPED_TEST(ContainerKinds, FindKeysElementsByRowMajorPositions) {
  Probe<TypeParam> c;
  std::vector<std::pair<typename TestFixture::Positions, QX_Type*>> made;
  for (const auto& p : TestFixture::Combinations()) made.emplace_back(p, TestFixture::FindAt(c, p));
  EXPECT_EQ(c.made, static_cast<int>(made.size()));
  EXPECT_EQ(c.ElementVector().Elements(), static_cast<int>(made.size()));
  for (int k = 0; k < TestFixture::kN; ++k) {
    EXPECT_EQ(c.IndexValues(k).Type(),
              TestFixture::kKinds[k] == IndexKind::Integer ? QX_SET_INTEGER : QX_SET_STRING);
  }
  for (const auto& [p, element] : made) {
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(c.ElementVector().At(TestFixture::SlotOf(p)), element);
    EXPECT_EQ(std::string(element->Name()), TestFixture::TextOf(p));
    EXPECT_EQ(TestFixture::FindAt(c, p), element);
  }
  EXPECT_EQ(c.NewElements(), 0);
  EXPECT_EQ(c.made, static_cast<int>(made.size()));
}

TYPED_TEST(ContainerKinds, AnElementsIndexTextNamesItAgain) {
  const auto all = TestFixture::Combinations();
  Probe<TypeParam> c;
  for (std::size_t n = 0; n < all.size(); n += 5) c.CreateMissingArrayElement(TestFixture::TextOf(all[n]).c_str());
  const int made = c.made;
  EXPECT_EQ(made, static_cast<int>((all.size() + 4) / 5));
  for (std::size_t n = 0; n < all.size(); n += 5) {
    QX_Type* element = TestFixture::FindAt(c, all[n]);
    EXPECT_EQ(std::string(element->Name()), TestFixture::TextOf(all[n]));
  }
  EXPECT_EQ(c.made, made);
  // NewElements completes the grid of the values seen.
  int slots = 1;
  for (int k = 0; k < TestFixture::kN; ++k) slots *= c.IndexValues(k).SetSize();
  EXPECT_EQ(c.NewElements(), slots - made);
  for (int s = 0; s < slots; ++s) EXPECT_NE(c.ElementVector().At(s), nullptr);
}

}  // namespace
