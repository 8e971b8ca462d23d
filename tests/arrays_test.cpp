// The array templates: elements made on first access with the construct flag
// on, from the host allocator and back to it.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "qxbase/framework/arrays.h"
#include "qxbase/runtime/host_driver.h"

namespace {

// An element type that records how it was built.
class Counted : public QX_REALVARIABLE {
 public:
  // Both counters are static, so every test shares them. SetUp resets only the count, so lastFlag
  // keeps the value from the last element built, and tests read it only right after a
  // construction.
  explicit Counted(bool construct = true) : QX_REALVARIABLE(construct) {
    ++constructed;
    lastFlag = construct;
  }
  static inline int constructed = 0;
  static inline bool lastFlag = false;
};

// Makes allocations fail for one scope.
class AllocationFailure {
 public:
  // With allowed = 0 the very next host allocation fails. The destructor puts allocation back even
  // when an assertion inside the scope returns early.
  explicit AllocationFailure(long allowed) { tevexp::FailAllocationsAfter(allowed); }
  ~AllocationFailure() { tevexp::ResetAllocationFailure(); }
};

// Element n of an array, whatever its number and kind of indices.
template <class Array>
struct Access;
// Each specialization maps n to an index tuple that is distinct for each n, so different n always
// name different elements.
template <class T>
struct Access<QX_ARRAY_I<T, T>> {
  using Element = T;
  static T& At(QX_ARRAY_I<T, T>& a, int n) { return a(n); }
};
template <class T>
struct Access<QX_ARRAY_S<T, T>> {
  using Element = T;
  // For example, n = 3 gives the string index "s3".
  static T& At(QX_ARRAY_S<T, T>& a, int n) { return a(("s" + std::to_string(n)).c_str()); }
};
template <class T>
struct Access<QX_ARRAY_II<T, T>> {
  using Element = T;
  // For example, n = 3 gives (3, -2) and n = -4 gives (-4, 5).
  static T& At(QX_ARRAY_II<T, T>& a, int n) { return a(n, 1 - n); }
};
template <class T>
struct Access<QX_ARRAY_III<T, T>> {
  using Element = T;
  // For example, n = 3 gives (3, 2, -3).
  static T& At(QX_ARRAY_III<T, T>& a, int n) { return a(n, 2, -n); }
};

template <class Array>
class ArrayTemplates : public ::testing::Test {
 protected:
  void SetUp() override { Counted::constructed = 0; }
  // Routes the fixture's access through the Access specialization for the array type under test.
  static Counted& At(Array& a, int n) { return Access<Array>::At(a, n); }
};
using CountedArrays = ::testing::Types<QX_ARRAY_I<Counted, Counted>, QX_ARRAY_S<Counted, Counted>,
                                       QX_ARRAY_II<Counted, Counted>, QX_ARRAY_III<Counted, Counted>>;
TYPED_TEST_SUITE(ArrayTemplates, CountedArrays);

TYPED_TEST(ArrayTemplates, FirstAccessMakesOneElementWithTheFlagOnAndLaterAccessesFindIt) {
  TypeParam a;
  Counted& first = TestFixture::At(a, 3);
  EXPECT_EQ(Counted::constructed, 1);
  EXPECT_TRUE(Counted::lastFlag);
  EXPECT_EQ(&TestFixture::At(a, 3), &first);
  EXPECT_EQ(Counted::constructed, 1);
  // After an access, CurrentElementOffset points at the slot of the element just found.
  EXPECT_EQ(a.ElementVector().At(a.CurrentElementOffset()), &first);
  EXPECT_EQ(first.Owner(), &a);

  // A second index opens a new slot. The check below shows that the first element keeps its
  // address after that.
  Counted& second = TestFixture::At(a, -4);
  EXPECT_NE(&second, &first);
  EXPECT_EQ(Counted::constructed, 2);
  EXPECT_EQ(&TestFixture::At(a, 3), &first);
}

TYPED_TEST(ArrayTemplates, OperatorStarAndVReturnTheArrayItself) {
  TypeParam a;
  TestFixture::At(a, 1);
  // Neither operator* nor v builds an element: the count stays at the one made by At.
  EXPECT_EQ(&*a, &a);
  EXPECT_EQ(&a.v(), &a);
  EXPECT_EQ(Counted::constructed, 1);
}

TYPED_TEST(ArrayTemplates, NewElementWithoutStorageReturnsNullAndBuildsNothing) {
  TypeParam a;
  {
    AllocationFailure failure(0);
    // Storage fails before the constructor runs, so the count stays at 0.
    EXPECT_EQ(a.NewElement(), nullptr);
  }
  EXPECT_EQ(Counted::constructed, 0);
  QX_Type* made = a.NewElement();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(Counted::constructed, 1);
  EXPECT_TRUE(Counted::lastFlag);
  // The array did not keep this element, so the caller owns it and deletes it.
  delete made;
}

// Without storage for the element, access still yields an object (never a
// reference to nothing) and leaves the slot empty for a later attempt.
TYPED_TEST(ArrayTemplates, AccessWithoutStorageLeavesTheSlotEmpty) {
  TypeParam a;
  Counted* failed;
  {
    AllocationFailure failure(0);
    // Only the address is kept, for the comparisons after the scope.
    failed = &TestFixture::At(a, 2);
  }
  EXPECT_NE(failed, nullptr);
  EXPECT_EQ(a.ElementVector().At(a.CurrentElementOffset()), nullptr);
  // Allocation works again here, so this access retries the empty slot and fills it.
  Counted& made = TestFixture::At(a, 2);
  EXPECT_NE(&made, failed);
  EXPECT_EQ(a.ElementVector().At(a.CurrentElementOffset()), &made);
}

// The instances the library exports.
template <class Array>
class ExportedArrays : public ::testing::Test {};
using LibraryArrays = ::testing::Types<
    QX_ARRAY_I<QX_REALPARAMETER, QX_REALPARAMETER>, QX_ARRAY_I<QX_PARTIALDERIVATIVE, QX_PARTIALDERIVATIVE>,
    QX_ARRAY_I<QX_REALVARIABLE, QX_REALVARIABLE>, QX_ARRAY_II<QX_PARTIALDERIVATIVE, QX_PARTIALDERIVATIVE>,
    QX_ARRAY_II<QX_REALVARIABLE, QX_REALVARIABLE>, QX_ARRAY_III<QX_PARTIALDERIVATIVE, QX_PARTIALDERIVATIVE>,
    QX_ARRAY_III<QX_REALVARIABLE, QX_REALVARIABLE>>;
TYPED_TEST_SUITE(ExportedArrays, LibraryArrays);

TYPED_TEST(ExportedArrays, ElementsComeFromTheHostAllocatorAndGoBackToIt) {
  using Element = typename Access<TypeParam>::Element;
  // The baseline makes the counts relative, so allocations made elsewhere do not matter.
  const long live = tevexp::LiveAllocations();
  auto* a = new TypeParam;
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(tevexp::LiveAllocations(), live + 1);
  Element& first = Access<TypeParam>::At(*a, 0);
  Access<TypeParam>::At(*a, 5);
  // One allocation for the array, plus one each for the elements at 0 and 5, gives live + 3.
  EXPECT_EQ(tevexp::LiveAllocations(), live + 3);
  // Compares the element's dynamic type, so an element built as a derived class fails here.
  EXPECT_TRUE(typeid(first) == typeid(Element)) << typeid(first).name();
  EXPECT_EQ(&Access<TypeParam>::At(*a, 0), &first);
  EXPECT_EQ(tevexp::LiveAllocations(), live + 3);
  delete a;
  // Deleting the array frees its own storage and both of its elements.
  EXPECT_EQ(tevexp::LiveAllocations(), live);
}

}  // namespace
