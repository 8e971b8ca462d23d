// Sets and one-index containers as the node layout and the equation walks
// use them: grown one member at a time (in ascending order mostly, with values
// that join, skip or fall below what is there) and looked up member after
// member.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "qxbase/framework/arrays.h"

namespace {

std::vector<int> Members(const QX_SetValue& set) {
  std::vector<int> members;
  for (int p = 0; p < set.SetSize(); ++p) members.push_back(set.Integer(p));
  return members;
}

TEST(SetGrowth, UnionsInAnyOrderGiveTheSortedMembersAndTheirPositions) {
  struct Case {
    std::vector<std::pair<int, int>> ranges;  // united one after another
    std::vector<int> members;
  };
  const Case cases[] = {
      {{{1, 2}, {4, 5}, {7, 8}}, {1, 2, 4, 5, 7, 8}},         // above the last run
      {{{1, 2}, {3, 3}, {4, 6}}, {1, 2, 3, 4, 5, 6}},         // joining the last run
      {{{4, 5}, {1, 2}, {7, 7}, {3, 3}}, {1, 2, 3, 4, 5, 7}}, // below, then filling a gap
      {{{1, 5}, {3, 9}, {0, 0}}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const Case& c : cases) {
    QX_SetValue set;
    set.ResetType(QX_SET_INTEGER);
    for (auto [lo, hi] : c.ranges) set += QX_IntSetValue(lo, hi);
    EXPECT_EQ(Members(set), c.members);
    for (std::size_t p = 0; p < c.members.size(); ++p) {
      int position = -1;
      EXPECT_EQ(set.SetContains(c.members[p], position), 1);
      EXPECT_EQ(position, static_cast<int>(p));
    }
    int position = -1;
    EXPECT_EQ(set.SetContains(c.members.back() + 1, position), 0);
    EXPECT_EQ(position, static_cast<int>(c.members.size()));
  }
}

TEST(SetGrowth, AUnionAfterAPositionLookupCountsTheNewRuns) {
  QX_SetValue set;
  set.ResetType(QX_SET_INTEGER);
  set += QX_IntSetValue(1, 2);
  set += QX_IntSetValue(4, 5);
  int position = -1;
  ASSERT_EQ(set.SetContains(5, position), 1);  // the positions of both runs are now known
  set += QX_IntSetValue(6, 6);
  set += QX_IntSetValue(9, 9);
  EXPECT_EQ(set.SetContains(9, position), 1);
  EXPECT_EQ(position, 5);
  EXPECT_EQ(set.SetSize(), 6);
}

// Polypoint nodes of elements of three intervals: {1, 2}, {4, 5}, ...
TEST(SetLookup, PositionsAreRightInAnyOrderOfLookupAndAfterTheSetChanges) {
  QX_SetValue set;
  set.ResetType(QX_SET_INTEGER);
  std::vector<int> members;
  for (int k = 0; k < 60; k += 3) {
    set += QX_IntSetValue(k + 1, k + 2);
    members.push_back(k + 1);
    members.push_back(k + 2);
  }
  auto expectPositions = [&](const std::vector<int>& order) {
    for (int x : order) {
      int position = -1;
      const auto at = std::lower_bound(members.begin(), members.end(), x);
      const bool member = at != members.end() && *at == x;
      EXPECT_EQ(set.SetContains(x, position), member ? 1 : 0) << x;
      EXPECT_EQ(position, at - members.begin()) << x;
    }
  };
  std::vector<int> ascending;
  for (int x = -1; x <= 62; ++x) ascending.push_back(x);
  expectPositions(ascending);
  expectPositions({59, 58, 40, 2, 1, 0, 31, 32, 33, 61, 4});
  expectPositions(std::vector<int>(ascending.rbegin(), ascending.rend()));

  // A run inserted before the one last looked up moves every later run.
  expectPositions({40});
  set += QX_IntSetValue(36, 36);
  members.insert(std::lower_bound(members.begin(), members.end(), 36), 36);
  expectPositions({40, 41, 36, 37, 38});
}

TEST(ContainerGrowth, ElementsKeepTheirIndexWhateverTheOrderOfFirstAccess) {
  QX_ARRAY_I<QX_REALVARIABLE> values;
  std::vector<QX_REALVARIABLE*> made;
  const int order[] = {5, 6, 7, 8, 4, 2, 9, 3, 0, 1, 12, 10};
  for (int n : order) made.push_back(&values(n));
  for (std::size_t i = 0; i < made.size(); ++i) {
    EXPECT_EQ(&values(order[i]), made[i]) << order[i];
    EXPECT_EQ(std::string(values(order[i]).Name()), "(" + std::to_string(order[i]) + ")");
  }
}

}  // namespace
