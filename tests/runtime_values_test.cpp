// The runtime's values and sets, as the library relies on them.
#include <gtest/gtest.h>

#include <climits>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "qxbase/framework/helpers.h"
#include "qxbase/host/tevexp.h"
#include "qxbase/runtime/host_driver.h"

namespace {

// Reads the members by stepping a QX_IntegerSetIter; each true Next is followed by one Integer
// read, and the loop ends at the first false Next, so an empty set gives an empty vector.
std::vector<int> Members(const QX_SetValue& set) {
  std::vector<int> members;
  QX_IntegerSetIter it(set);
  while (it.Next()) members.push_back(it.Integer());
  return members;
}

// The string counterpart of Members, stepping a QX_StringSetIter and reading String after each
// true Next.
std::vector<std::string> Names(const QX_SetValue& set) {
  std::vector<std::string> names;
  QX_StringSetIter it(set);
  while (it.Next()) names.push_back(it.String());
  return names;
}

struct RangeCase {
  int lo;
  int hi;
  std::vector<int> members;
};

// The cases show that hi below lo gives the empty set except when hi is exactly INT_MIN, which
// stands for the one-element set {lo}. {INT_MAX, INT_MIN + 1} is empty, so only INT_MIN itself has
// this meaning. {INT_MAX - 1, INT_MAX} checks that the range ends at the top of int.
TEST(IntegerRanges, AreInclusiveAndEmptyWhenReversedExceptForTheOneElementForm) {
  const RangeCase cases[] = {
      {1, 3, {1, 2, 3}},
      {-2, 1, {-2, -1, 0, 1}},
      {3, 3, {3}},
      {3, 2, {}},
      {0, -1, {}},
      {5, -5, {}},
      {0, INT_MIN, {0}},  // the one-element set {0} as distributions build it
      {7, INT_MIN, {7}},
      {INT_MIN, INT_MIN, {INT_MIN}},
      {INT_MAX - 1, INT_MAX, {INT_MAX - 1, INT_MAX}},
      {INT_MAX, INT_MIN + 1, {}},
  };
  // Each range is checked both by iteration and by SetSize, so the count must agree with the
  // members walked.
  for (const RangeCase& c : cases) {
    QX_IntSetValue range(c.lo, c.hi);
    EXPECT_EQ(Members(range), c.members) << "[" << c.lo << " : " << c.hi << "]";
    EXPECT_EQ(range.SetSize(), static_cast<int>(c.members.size())) << "[" << c.lo << " : " << c.hi << "]";
  }
}

TEST(IntegerRanges, NullTextGivesTheEmptySet) {
  QX_IntSetValue empty(static_cast<const char*>(nullptr));
  EXPECT_EQ(empty.SetSize(), 0);
  QX_IntegerSetIter it(empty);
  EXPECT_FALSE(it.Next());
}

// Traced: {5..7} with {1, 2} gives {1, 2, 5, 6, 7}. {2..6} then fills 3 and 4 and merges the two
// runs into {1..7}. The single 6 is already there, and {0, INT_MIN} adds only 0.
TEST(SetUnion, RemovesDuplicatesAndIteratesAscending) {
  QX_IntSetValue set(5, 7);
  set += QX_IntSetValue(1, 2);
  set += QX_IntSetValue(2, 6);  // overlaps both runs
  set += 6;
  set += 10;
  set += -3;
  set += QX_IntSetValue(0, INT_MIN);
  EXPECT_EQ(Members(set), (std::vector<int>{-3, 0, 1, 2, 3, 4, 5, 6, 7, 10}));

  // The text names each member followed by a double quote, so "b\"a\"" holds b and a. Names come
  // back sorted with "a" and "b" once each.
  QX_StrSetValue names("b\"a\"");
  names += QX_StrSetValue("c\"a\"");
  names += "b";
  EXPECT_EQ(Names(names), (std::vector<std::string>{"a", "b", "c"}));
}

// {1..10, 20} against {5..15, 20, 30} keeps {5..10, 20}. Crossing that with {11..19} leaves
// nothing, so SetSize is 0.
TEST(SetIntersection, KeepsTheCommonMembers) {
  QX_IntSetValue set(1, 10);
  set += 20;
  QX_IntSetValue other(5, 15);
  other += 20;
  other += 30;
  set *= other;
  EXPECT_EQ(Members(set), (std::vector<int>{5, 6, 7, 8, 9, 10, 20}));
  set *= QX_IntSetValue(11, 19);
  EXPECT_EQ(set.SetSize(), 0);

  QX_StrSetValue names("a\"b\"c\"");
  names *= QX_StrSetValue("c\"d\"a\"");
  EXPECT_EQ(Names(names), (std::vector<std::string>{"a", "c"}));
}

// Membership is exact: neither the prefix "id" nor the longer "idxx" matches "idx", and a
// default-built set contains nothing.
TEST(StringMembership, IsExactlyOneOrZero) {
  QX_StrSetValue set("x\"idx\"");
  EXPECT_EQ(set >= "idx", 1);
  EXPECT_EQ(set >= "x", 1);
  EXPECT_EQ(set >= "id", 0);
  EXPECT_EQ(set >= "idxx", 0);
  EXPECT_EQ(QX_StrSetValue() >= "idx", 0);
  EXPECT_EQ(SetContainsName("idx", set), 1);
  EXPECT_EQ(SetContainsName("idx", QX_StrSetValue()), 0);
  EXPECT_EQ(Square(-3.0), 9.0);
}

// Only letter case is ignored: a trailing space, a tab against a space, or a different digit all
// make the strings differ. A null pointer compares equal to the empty string.
TEST(CompareCI, IgnoresLetterCaseOnly) {
  EXPECT_EQ(SUValue::CompareCI("OCFE2", "ocfe2"), 0);
  EXPECT_EQ(SUValue::CompareCI("Model DOMAIN\t2006.5", "model domain\t2006.5"), 0);
  EXPECT_NE(SUValue::CompareCI("OCFE2", "OCFE3"), 0);
  EXPECT_NE(SUValue::CompareCI("BFD1", "BFD1 "), 0);
  EXPECT_NE(SUValue::CompareCI("Model DOMAIN\t2006.5", "Model DOMAIN 2006.5"), 0);
  EXPECT_EQ(SUValue::CompareCI(nullptr, ""), 0);
}

// The iterator's sequence is fixed when it is made: the later union and intersection do not show
// in what it yields. Once ended, Next keeps returning false.
TEST(SetIterators, WalkTheirOwnCopyAndStopAtTheEnd) {
  QX_IntSetValue set(1, 3);
  QX_IntegerSetIter it(set);
  set += 0;
  set += 4;
  set *= QX_IntSetValue(0, 1);
  std::vector<int> seen;
  while (it.Next()) seen.push_back(it.Integer());
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(it.Next());

  QX_StrSetValue names("b\"a\"");
  QX_StringSetIter names_it(names);
  names += "c";
  std::vector<std::string> seenNames;
  while (names_it.Next()) seenNames.push_back(names_it.String());
  EXPECT_EQ(seenNames, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(names_it.Next());
}

// Assign returns 1 when it stores a value and 0 when a fixed value blocks it. Fix and SetValue go
// through tevexp, and SetValue replaces even a fixed value.
TEST(Assignment, AValueFixedFromOutsideWinsOverAssign) {
  QX_INTEGERPARAMETER free(true);
  EXPECT_EQ(free.Assign(QX_Value(3, 0, 0, 1)), 1);
  EXPECT_EQ(free.v(), 3);

  QX_INTEGERPARAMETER fixed(true);
  ASSERT_TRUE(tevexp::Fix(fixed, 7));
  EXPECT_EQ(fixed.Assign(QX_Value(3, 0, 0, 1)), 0);
  EXPECT_EQ(fixed.v(), 7);
  // A later value from outside still takes.
  ASSERT_TRUE(tevexp::SetValue(fixed, 9));
  EXPECT_EQ(fixed.v(), 9);

  QX_STRINGPARAMETER method(true);
  ASSERT_TRUE(tevexp::Fix(method, "OCFE3"));
  method.Assign(QX_Value("BFD1", 0, 0, 2));
  EXPECT_STREQ(method.v(), "OCFE3");
}

// The second call replaces the value rather than uniting with it: {2, 3} is left, not {0..4}.
TEST(Assignment, InitialiseInternalIndexSetGivesTheSetItsValue) {
  QX_ModelTypeEx model;
  QX_INTEGERSET set;
  model.InitialiseInternalIndexSet(set, QX_Value(QX_IntSetValue(0, 4), 0, 0, 1), 0);
  EXPECT_EQ(Members(set.v()), (std::vector<int>{0, 1, 2, 3, 4}));
  model.InitialiseInternalIndexSet(set, QX_Value(QX_IntSetValue(2, 3), 0, 0, 1), 1);
  EXPECT_EQ(Members(set.v()), (std::vector<int>{2, 3}));
  EXPECT_EQ(set.v().Type(), QX_SET_INTEGER);
}

// Positions in an integer set of many runs, against std::set: the element
// containers key their slots on these positions.
TEST(SetPositions, MatchAnOrderedSetUnderRandomInserts) {
  // Odd seeds draw from 81 values, so 300 draws hit existing members often and build long runs.
  // Even seeds draw from 8001 values, so the set stays sparse with many short runs.
  for (unsigned seed = 1; seed <= 20; ++seed) {
    std::mt19937 random(seed);
    const int spread = seed % 2 ? 40 : 4000;
    std::uniform_int_distribution<int> pick(-spread, spread);
    QX_SetValue values;
    values.ResetType(QX_SET_INTEGER);
    std::set<int> model;
    for (int step = 0; step < 300; ++step) {
      const int x = pick(random);
      int position = -1;
      // position is checked against the lower_bound index in the model. The index counts the
      // members below x whether or not x is found, so a miss gives the slot where x would go.
      const int contained = values.SetContains(x, position);
      const auto at = model.lower_bound(x);
      ASSERT_EQ(contained, at != model.end() && *at == x ? 1 : 0) << "seed " << seed << " x " << x;
      ASSERT_EQ(position, static_cast<int>(std::distance(model.begin(), at))) << "seed " << seed << " x " << x;
      if (!contained) {
        // The insert relies on the position just returned, so no lookup may change the set between
        // SetContains and SetAddAtOffset.
        values.SetAddAtOffset(x, position);
        model.insert(x);
      }
      ASSERT_EQ(values.SetSize(), static_cast<int>(model.size()));
      // Every 25 steps all members are compared by index through Integer, not only the one just
      // looked up.
      if (step % 25 == 0) {
        int p = 0;
        for (int member : model) ASSERT_EQ(values.Integer(p++), member) << "seed " << seed;
      }
    }
    EXPECT_EQ(Members(values), std::vector<int>(model.begin(), model.end()));
  }
}

TEST(SetPositions, UnionAndIntersectionMatchAnOrderedSet) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> pick(-60, 60);
  for (int round = 0; round < 50; ++round) {
    // Built from null text, both sets start empty, as the NullTextGivesTheEmptySet case shows.
    QX_IntSetValue a(static_cast<const char*>(nullptr));
    QX_IntSetValue b(static_cast<const char*>(nullptr));
    std::set<int> ma, mb;
    for (int i = 0; i < 40; ++i) {
      int x = pick(random), y = pick(random);
      a += x;
      ma.insert(x);
      b += y;
      mb.insert(y);
    }
    // The copy is taken before a += b, so the intersection uses a's own members. Taking it after
    // would give a ∩ b equal to b.
    QX_IntSetValue both(a);
    both *= b;
    a += b;
    std::vector<int> unite, common;
    std::set_union(ma.begin(), ma.end(), mb.begin(), mb.end(), std::back_inserter(unite));
    std::set_intersection(ma.begin(), ma.end(), mb.begin(), mb.end(), std::back_inserter(common));
    ASSERT_EQ(Members(a), unite);
    ASSERT_EQ(Members(both), common);
    // After the union every member's position must equal its index in the sorted result.
    for (int p = 0; p < static_cast<int>(unite.size()); ++p) {
      int position = -1;
      ASSERT_EQ(a.SetContains(unite[p], position), 1);
      ASSERT_EQ(position, p);
    }
  }
}

}  // namespace
