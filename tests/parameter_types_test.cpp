// The parameter types: fixed default attributes, shared by every instance.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "qxbase/types/parameter_types.h"

namespace {

// The ten accepted method names in the order the valid set lists its members; the vector
// comparisons below depend on that order, and the set-size check expects exactly these ten.
const std::vector<std::string> kMethods = {"BFD1", "BFD2",  "CFD2",  "CFD4",  "FFD1",
                                           "FFD2", "OCFE2", "OCFE3", "OCFE4", "UBFD4"};

// Every default operation of every type, on two instances: one object each,
// built once, whatever instance asks and whenever.
TEST(ParameterDefaults, AreOneObjectPerOperationSharedByEveryInstance) {
  // A label for failure messages paired with a captureless lambda converted to a plain function
  // pointer; each lambda builds a temporary instance, so the returned pointer must outlive that
  // instance.
  struct Operation {
    const char* name;
    const QX_Value* (*ask)();
  };
  const Operation operations[] = {
      {"angle quantity", [] { return QX_ANGLEPARAMETER(true).QX_DefaultPHYSICALQUANTITY(); }},
      {"length quantity", [] { return QX_LENGTHPARAMETER(false).QX_DefaultPHYSICALQUANTITY(); }},
      {"sections value", [] { return QX_NUMSECTIONSPARAM(true).QX_DefaultVALUE(); }},
      {"sections lower", [] { return QX_NUMSECTIONSPARAM(true).QX_DefaultLOWER(); }},
      {"polypoints value", [] { return QX_POLYPOINTSPARAM(true).QX_DefaultVALUE(); }},
      {"polypoints lower", [] { return QX_POLYPOINTSPARAM(false).QX_DefaultLOWER(); }},
      {"method value", [] { return QX_DISCRETIZATIONMETHODPARAM(true).QX_DefaultVALUE(); }},
      {"method valid", [] { return QX_DISCRETIZATIONMETHODPARAM(true).QX_DefaultVALID(); }},
  };
  // Every default pointer returned so far; each new one is compared against all of them, so no two
  // operations may hand back the same object.
  std::vector<const QX_Value*> seen;
  for (const Operation& operation : operations) {
    const QX_Value* first = operation.ask();  // the instance is gone afterwards
    ASSERT_NE(first, nullptr) << operation.name;
    // A second call builds another temporary instance, and it must still return the same address,
    // which shows the default is built once per type.
    EXPECT_EQ(operation.ask(), first) << operation.name;
    EXPECT_EQ(first->Attributes(), 0u) << operation.name;
    // Distinct operations, such as sections value and sections lower, must not share one object
    // even when both hold 1.
    for (const QX_Value* other : seen) EXPECT_NE(other, first) << operation.name;
    seen.push_back(first);
  }
  // Two separate instances of one type share its default, while another type with the same kind of
  // default has its own.
  QX_NUMSECTIONSPARAM a, b;
  EXPECT_EQ(a.QX_DefaultVALUE(), b.QX_DefaultVALUE());
  EXPECT_NE(a.QX_DefaultVALUE(), QX_POLYPOINTSPARAM().QX_DefaultVALUE());
}

TEST(ParameterDefaults, HoldTheirValues) {
  EXPECT_STREQ(QX_ANGLEPARAMETER().QX_DefaultPHYSICALQUANTITY()->TextValue(), "Angle");
  EXPECT_STREQ(QX_LENGTHPARAMETER().QX_DefaultPHYSICALQUANTITY()->TextValue(), "Length");
  EXPECT_EQ(QX_NUMSECTIONSPARAM().QX_DefaultVALUE()->IntegerValue(), 1);
  EXPECT_EQ(QX_NUMSECTIONSPARAM().QX_DefaultLOWER()->IntegerValue(), 1);
  EXPECT_EQ(QX_POLYPOINTSPARAM().QX_DefaultVALUE()->IntegerValue(), 0);
  EXPECT_EQ(QX_POLYPOINTSPARAM().QX_DefaultLOWER()->IntegerValue(), 0);
  EXPECT_EQ(QX_NUMSECTIONSPARAM().QX_DefaultVALUE()->GetKind(), QX_Value::Integer);
  EXPECT_STREQ(QX_DISCRETIZATIONMETHODPARAM().QX_DefaultVALUE()->TextValue(), "BFD1");

  const QX_Value* valid = QX_DISCRETIZATIONMETHODPARAM().QX_DefaultVALID();
  ASSERT_EQ(valid->GetKind(), QX_Value::Set);
  EXPECT_EQ(valid->SetValue().StringMembers(), kMethods);
  EXPECT_EQ(valid->SetValue().SetSize(), 10);
  // Membership through >= yields 1 or 0 and is case-sensitive: "ocfe3" misses, and so does "BFD3",
  // which is not in the list.
  EXPECT_EQ(valid->SetValue() >= "OCFE3", 1);
  EXPECT_EQ(valid->SetValue() >= "ocfe3", 0);
  EXPECT_EQ(valid->SetValue() >= "BFD3", 0);
  EXPECT_EQ(valid->SetValue() >= "", 0);

  // Both physical-quantity types report zero for their column and row.
  for (int col : {QX_ANGLEPARAMETER().QX_PQCol(), QX_ANGLEPARAMETER().QX_PQRow(), QX_LENGTHPARAMETER().QX_PQCol(),
                  QX_LENGTHPARAMETER().QX_PQRow()}) {
    EXPECT_EQ(col, 0);
  }
}

// With the flag on, an instance takes this type's defaults; with it off its
// host base is built without attributes.
TEST(ParameterConstruction, TakesTheTypesDefaultsOnlyWithTheFlag) {
  // With the flag on, the type's defaults apply (value 1, lower bound 1); with it off, the bare
  // integer base keeps value 0 and lower bound INT_MIN.
  EXPECT_EQ(QX_NUMSECTIONSPARAM(true).v(), 1);
  EXPECT_EQ(QX_NUMSECTIONSPARAM(true).Lower(), 1);
  EXPECT_EQ(QX_NUMSECTIONSPARAM(false).v(), 0);
  EXPECT_EQ(QX_NUMSECTIONSPARAM(false).Lower(), INT_MIN);
  EXPECT_EQ(QX_POLYPOINTSPARAM(true).v(), 0);
  EXPECT_EQ(QX_POLYPOINTSPARAM(true).Lower(), 0);
  EXPECT_STREQ(QX_ANGLEPARAMETER(true).PhysicalQuantity(), "Angle");
  EXPECT_STREQ(QX_LENGTHPARAMETER().PhysicalQuantity(), "Length");
  // The default constructor behaves like passing true, while false leaves the quantity as an empty
  // string.
  EXPECT_STREQ(QX_LENGTHPARAMETER(false).PhysicalQuantity(), "");

  QX_DISCRETIZATIONMETHODPARAM method;
  EXPECT_STREQ(method.v(), "BFD1");
  EXPECT_EQ(method.QX_VALIDValue().StringMembers(), kMethods);
  // Without the flag, the method parameter has no value text and no valid set to check against.
  QX_DISCRETIZATIONMETHODPARAM bare(false);
  EXPECT_STREQ(bare.v(), "");
  EXPECT_EQ(bare.QX_VALIDValue().SetSize(), 0);
}

TEST(ParameterAssignment, CopiesTheValueAndReturnsTheTarget) {
  QX_NUMSECTIONSPARAM source, target;
  // Assign reports success as 1, and the test needs that before relying on the copy.
  ASSERT_EQ(source.Assign(QX_Value(4, 0, 0, 1)), 1);
  // Copy assignment returns the target itself and brings over the value 4.
  EXPECT_EQ(&(target = source), &target);
  EXPECT_EQ(target.v(), 4);
  // Dereferencing a parameter yields the same object.
  EXPECT_EQ(&*target, &target);
  QX_DISCRETIZATIONMETHODPARAM method, other;
  ASSERT_EQ(method.Assign(QX_Value("OCFE2", 0, 0, 1)), 1);
  other = method;
  EXPECT_STREQ(other.v(), "OCFE2");
}

TEST(ParameterIdentity, IsTheHostBasesIdentity) {
  QX_ANGLEPARAMETER angle;
  QX_NUMSECTIONSPARAM sections;
  QX_DISCRETIZATIONMETHODPARAM method;
  // Each type reports the description of its host base: angle of the real parameter, sections of
  // the integer one, method of the string one.
  EXPECT_STREQ(angle.QX_DefaultDESCRIPTION(), QX_REALPARAMETER().QX_DefaultDESCRIPTION());
  EXPECT_STREQ(sections.QX_DefaultDESCRIPTION(), QX_INTEGERPARAMETER().QX_DefaultDESCRIPTION());
  EXPECT_STREQ(method.QX_DefaultDESCRIPTION(), QX_STRINGPARAMETER().QX_DefaultDESCRIPTION());
  EXPECT_TRUE(angle.ContainerDerivesFrom(QX_REALPARAMETER::QX_ContainerId()));
  EXPECT_TRUE(sections.ContainerDerivesFrom(QX_INTEGERPARAMETER::QX_ContainerId()));
  EXPECT_TRUE(method.ContainerDerivesFrom(QX_STRINGPARAMETER::QX_ContainerId()));
  // Derivation is checked against the actual base only, so an angle parameter is not an integer
  // parameter.
  EXPECT_FALSE(angle.ContainerDerivesFrom(QX_INTEGERPARAMETER::QX_ContainerId()));
}

}  // namespace
