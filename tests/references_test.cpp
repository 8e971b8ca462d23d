// External references and virtual properties: type names, default
// instances, and reaching the host's object.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "qxbase/framework/arrays.h"
#include "qxbase/framework/declare.h"
#include "qxbase/framework/references.h"
#include "qxbase/runtime/host_driver.h"
#include "qxbase/types/generic_types.h"
#include "qxbase/types/parameter_types.h"
#include "qxbase/types/ports.h"

namespace {

// Scoped guard: while it lives, allocations past the allowed count fail, and its destructor
// restores normal allocation even when an assertion leaves the test early.
class AllocationFailure {
 public:
  // An allowance of 0 makes the very next allocation fail.
  explicit AllocationFailure(long allowed) { tevexp::FailAllocationsAfter(allowed); }
  ~AllocationFailure() { tevexp::ResetAllocationFailure(); }
};

using RealArray = QX_ARRAY_I<QX_REALVARIABLE, QX_REALVARIABLE>;
using RealArray2 = QX_ARRAY_II<QX_REALVARIABLE, QX_REALVARIABLE>;

// The type name each instance reports: its own id for model, port and
// structure types, the host base's for the others.
template <class T>
std::string ExpectedTypeName() {
  // Arrays of every index count report the one matrix container id, so a one-index and a two-index
  // array share a name; the three parameter bases report fixed host names, and every other type
  // asks an instance built with the flag for its default description.
  if constexpr (std::is_base_of_v<QX_Matrix, T>) return QX_Matrix::QX_ContainerId();
  else if constexpr (std::is_base_of_v<QX_REALPARAMETER, T>) return "Parameter REALPARAMETER\t2006.5";
  else if constexpr (std::is_base_of_v<QX_INTEGERPARAMETER, T>) return "Parameter INTEGERPARAMETER\t2006.5";
  else if constexpr (std::is_base_of_v<QX_STRINGPARAMETER, T>) return "Parameter STRINGPARAMETER\t2006.5";
  else return T(true).QX_DefaultDESCRIPTION();
}

// Typed suite: each test below runs once for every type listed in LibraryInstances.
template <class T>
class ReferenceInstances : public ::testing::Test {};
using LibraryInstances = ::testing::Types<
    QX_ANGLEPARAMETER, QX_LENGTHPARAMETER, QX_NUMSECTIONSPARAM, QX_POLYPOINTSPARAM, QX_DISCRETIZATIONMETHODPARAM,
    QX_CONTROLPORT, QX_GENERICPORT, QX_CONNECTIONPORT, QX_GENERICMODEL, QX_GENERICSTREAM, QX_GENERICSTRUCTURE,
    QX_ARRAY_I<QX_REALPARAMETER, QX_REALPARAMETER>, QX_ARRAY_I<QX_PARTIALDERIVATIVE, QX_PARTIALDERIVATIVE>,
    QX_ARRAY_I<QX_REALVARIABLE, QX_REALVARIABLE>, QX_ARRAY_II<QX_PARTIALDERIVATIVE, QX_PARTIALDERIVATIVE>,
    QX_ARRAY_II<QX_REALVARIABLE, QX_REALVARIABLE>, QX_ARRAY_III<QX_PARTIALDERIVATIVE, QX_PARTIALDERIVATIVE>,
    QX_ARRAY_III<QX_REALVARIABLE, QX_REALVARIABLE>>;
TYPED_TEST_SUITE(ReferenceInstances, LibraryInstances);

// The name must also equal the type's own container id, so ExpectedTypeName and each type's
// QX_ContainerId have to stay in step.
TYPED_TEST(ReferenceInstances, ExternalAndVirtualReportTheSameTypeName) {
  QX_External<TypeParam> external;
  QX_Virtual<TypeParam> virtualProperty;
  const std::string expected = ExpectedTypeName<TypeParam>();
  EXPECT_EQ(external.ExternalTypeName(), expected);
  EXPECT_EQ(virtualProperty.VirtualBaseType(), expected);
  EXPECT_EQ(std::string(external.ExternalTypeName()), TypeParam::QX_ContainerId());
}

// What the default instance shows of being built with the flag on.
template <class T>
void ExpectBuiltWithTheFlag(T& made) {
  // A matrix built with the flag holds no elements and no declared set on any index.
  if constexpr (std::is_base_of_v<QX_Matrix, T>) {
    EXPECT_EQ(made.ElementVector().Elements(), 0);
    for (int k = 0; k < made.IndexCount(); ++k) EXPECT_EQ(made.DeclaredSet(k), nullptr);
  } else if constexpr (std::is_base_of_v<QX_Container, T>) {
    // A container declares as many properties as a fresh instance built with the flag.
    EXPECT_EQ(tevexp::DeclaredProperties(made).size(), tevexp::DeclaredProperties(T(true)).size());
  } else if constexpr (std::is_base_of_v<QX_REALPARAMETER, T>) {
    EXPECT_STRNE(made.PhysicalQuantity(), "");
  } else if constexpr (std::is_base_of_v<QX_INTEGERPARAMETER, T>) {
    // The flagged lower bound must differ from the unflagged one, or this check could not tell the
    // two constructions apart.
    EXPECT_EQ(made.Lower(), T(true).Lower());
    EXPECT_NE(made.Lower(), T(false).Lower());
  } else {
    // Any other listed type must read BFD1 from v() when built with the flag.
    EXPECT_STREQ(made.v(), "BFD1");
  }
}

TYPED_TEST(ReferenceInstances, NewDefaultVirtualBuildsADistinctUnreferencedInstanceEachTime) {
  QX_Virtual<TypeParam> property;
  // The live count is taken first so the test can show that exactly two objects were made and that
  // deleting both brings the count back.
  const long live = tevexp::LiveAllocations();
  QX_Type* first = property.NewDefaultVirtual();
  QX_Type* second = property.NewDefaultVirtual();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(tevexp::LiveAllocations(), live + 2);
  // A reference count of 0 means nothing else holds the new instance, so the caller deletes it.
  EXPECT_EQ(first->RefCount(), 0u);
  auto* made = dynamic_cast<TypeParam*>(first);
  ASSERT_NE(made, nullptr);
  ExpectBuiltWithTheFlag(*made);
  delete first;
  delete second;
  EXPECT_EQ(tevexp::LiveAllocations(), live);
}

TYPED_TEST(ReferenceInstances, NewDefaultVirtualWithoutStorageReturnsNull) {
  QX_Virtual<TypeParam> property;
  const long live = tevexp::LiveAllocations();
  // With no allocation allowed, NewDefaultVirtual must return null and leave no object alive.
  AllocationFailure failure(0);
  EXPECT_EQ(property.NewDefaultVirtual(), nullptr);
  EXPECT_EQ(tevexp::LiveAllocations(), live);
}

TYPED_TEST(ReferenceInstances, OperatorStarGivesTheHostsObject) {
  TypeParam target;
  QX_External<TypeParam> external;
  // Bind returns false when the host refuses the object; the assert stops the test before it
  // dereferences an unbound reference.
  ASSERT_TRUE(tevexp::Bind(external, &target));
  EXPECT_EQ(&*external, &target);
  QX_External<TypeParam> copy(external);
  EXPECT_EQ(&*copy, &target);

  // A declared virtual property reaches the instance the host holds for it.
  QX_GENERICMODEL owner(false);
  QX_Virtual<TypeParam> property;
  // Once declared under an owner, the property dereferences to an instance the host holds, which
  // is not the bound target above.
  qx::Declare(owner, property, "P");
  TypeParam& made = *property;
  EXPECT_EQ(&*property, &made);
  EXPECT_NE(&made, &target);
  auto* replacement = new TypeParam;
  // After SetInstance, dereferencing yields the new object.
  property.SetInstance(replacement);
  EXPECT_EQ(&*property, replacement);
}

TEST(References, AnObjectOfAnotherClassBehindASharedTypeNameIsNotReadAsT) {
  // The host accepts any array for an array reference, and any real
  // parameter for an angle parameter reference: their names are the same.
  RealArray oneIndex;
  oneIndex(1).SetCurrentValue(5.0);
  QX_External<RealArray2> twoIndices;
  // Bind succeeds because the type names match, but dereferencing must not read the one-index
  // array as a two-index one.
  ASSERT_TRUE(tevexp::Bind(twoIndices, &oneIndex));
  RealArray2& read = *twoIndices;
  EXPECT_NE(static_cast<void*>(&read), static_cast<void*>(&oneIndex));
  // This write lands in another object, so oneIndex still counts one element.
  read(1, 2).SetCurrentValue(1.0);  // harmless: not the one-index array
  EXPECT_EQ(oneIndex.ElementVector().Elements(), 1);

  QX_REALPARAMETER plain;
  QX_External<QX_ANGLEPARAMETER> angle;
  ASSERT_TRUE(tevexp::Bind(angle, &plain));
  // A plain real parameter behind an angle reference is not returned either, while a real angle
  // parameter is.
  EXPECT_NE(static_cast<void*>(&*angle), static_cast<void*>(&plain));
  QX_ANGLEPARAMETER real;
  ASSERT_TRUE(tevexp::Bind(angle, &real));
  EXPECT_EQ(&*angle, &real);

  QX_Virtual<RealArray2> property;
  // The wrong array class set on a virtual is not read: the dereference still yields a two-index
  // array.
  property.SetInstance(new RealArray);
  EXPECT_EQ((*property).IndexCount(), 2);

  // An object of a class derived from T is a T.
  QX_External<QX_REALPARAMETER> anyReal;
  QX_LENGTHPARAMETER length;
  ASSERT_TRUE(tevexp::Bind(anyReal, &length));
  EXPECT_EQ(&*anyReal, &length);
}

TEST(References, ModelTypesAreCheckedByTheHostsTypeName) {
  QX_GENERICSTREAM stream;
  QX_External<QX_GENERICMODEL> model;
  // Here the host compares type names, which differ, so Bind refuses.
  EXPECT_FALSE(tevexp::Bind(model, &stream));
  QX_GENERICPORT port;
  QX_External<QX_CONTROLPORT> control;
  EXPECT_FALSE(tevexp::Bind(control, &port));
}

TEST(References, AnUnboundReferenceReadsADefaultObject) {
  QX_External<QX_GENERICMODEL> model;
  QX_External<QX_NUMSECTIONSPARAM> sections;
  QX_External<RealArray2> values;
  // An unbound reference yields the same default object on each dereference, with default values:
  // 4 declared properties, 1 section, two indices.
  EXPECT_EQ(&*model, &*model);
  EXPECT_EQ(tevexp::DeclaredProperties(*model).size(), 4u);
  EXPECT_EQ((*sections).v(), 1);
  EXPECT_EQ((*values).IndexCount(), 2);
}

TEST(References, VirtualsAreAssignedButNotCopied) {
  // A virtual may be assigned but not copy-constructed, while an external allows both.
  static_assert(!std::is_copy_constructible_v<QX_Virtual<RealArray>>);
  static_assert(std::is_copy_assignable_v<QX_Virtual<RealArray>>);
  static_assert(std::is_copy_constructible_v<QX_External<RealArray>>);
  QX_Virtual<QX_GENERICMODEL> a, b;
  EXPECT_EQ(&(a = b), &a);
  QX_External<QX_GENERICMODEL> c, d;
  QX_GENERICMODEL target;
  ASSERT_TRUE(tevexp::Bind(d, &target));
  EXPECT_EQ(&(c = d), &c);
  // Assignment carries the binding over, so c now reaches d's target.
  EXPECT_EQ(&*c, &target);
}

}  // namespace
