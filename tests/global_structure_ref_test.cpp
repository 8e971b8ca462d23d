// The global structure reference over the generic structure: which structures
// it accepts, what it dereferences to, and its dummy instances.
#include <gtest/gtest.h>

#include <type_traits>

#include "qxbase/framework/global_structure_ref.h"
#include "qxbase/runtime/host_driver.h"
#include "qxbase/types/generic_types.h"
#include "qxbase/types/multiport_types.h"
#include "qxbase/types/signal_types.h"

namespace {

using StructureRef = QX_GLOBALSTRUCTUREREFNAME<QX_GENERICSTRUCTURE>;

// A structure type derived from the generic structure, as a model outside the
// library would write one.
class PlantStructure : public qx::TypeFrame<PlantStructure, QX_GENERICSTRUCTURE> {
 public:
  // The bool form is the frame's constructor; only with true does it run the generic structure's
  // construction.
  explicit PlantStructure(bool construct = true) {
    if (construct) QX_GENERICSTRUCTURE::Construct();
  }
  static const char* QX_ContainerId() { return "Structure PLANTSTRUCTURE\t2006.5"; }
};

// A structure whose own id is the generic structure's in other letters.
class ShoutingStructure : public qx::TypeFrame<ShoutingStructure, QX_StructureTypeEx> {
 public:
  // It derives from the structure frame base, not from QX_GENERICSTRUCTURE, so only its id ties it
  // to the generic structure.
  explicit ShoutingStructure(bool = true) {}
  static const char* QX_ContainerId() { return "STRUCTURE GENERICSTRUCTURE\t2006.5"; }
};

// The generic structure, a derived type and a type matching by id alone are accepted; a model, a
// connection, a multiport and null are refused.
TEST(GlobalStructureRef, AcceptsTheGenericStructureAndWhatDerivesFromIt) {
  StructureRef reference;
  QX_GENERICSTRUCTURE structure;
  PlantStructure plant;
  ShoutingStructure shouting;
  QX_GENERICMODEL model;
  QX_CONNECTION connection;
  QX_QX_MIGENERICPORT multiport;
  EXPECT_TRUE(reference.CheckCompatibleStructureType(&structure));
  EXPECT_TRUE(reference.CheckCompatibleStructureType(&plant));
  EXPECT_TRUE(reference.CheckCompatibleStructureType(&shouting));
  EXPECT_FALSE(reference.CheckCompatibleStructureType(&model));
  EXPECT_FALSE(reference.CheckCompatibleStructureType(&connection));
  EXPECT_FALSE(reference.CheckCompatibleStructureType(&multiport));
  EXPECT_FALSE(reference.CheckCompatibleStructureType(nullptr));
}

TEST(GlobalStructureRef, DereferencesToTheBoundStructureBothWays) {
  StructureRef reference;
  PlantStructure plant;
  QX_GENERICMODEL model;
  EXPECT_FALSE(reference.Resolve(&model));
  // Resolve reports whether it bound; both the dereference and the conversion then give the bound
  // structure itself.
  ASSERT_TRUE(reference.Resolve(&plant));
  QX_GENERICSTRUCTURE& converted = reference;
  EXPECT_EQ(&*reference, &plant);
  EXPECT_EQ(&converted, &plant);
}

// Unbound, the dereference and the conversion give the same dummy, which carries no reference
// count and exposes its properties by name through the host lookup.
TEST(GlobalStructureRef, WithNothingBoundItDereferencesToOneDeclaredDummy) {
  StructureRef reference;
  QX_GENERICSTRUCTURE& dummy = *reference;
  QX_GENERICSTRUCTURE& again = reference;
  EXPECT_EQ(&dummy, &again);
  EXPECT_EQ(dummy.RefCount(), 0u);
  EXPECT_EQ(tevexp::Property(dummy, "USERNOTES"), &dummy.USERNOTES);
  EXPECT_EQ(tevexp::Property(dummy, "COMPONENTLIST"), &dummy.COMPONENTLIST);
}

TEST(GlobalStructureRef, WithNothingBoundAndNoStorageItStillGivesAStructure) {
  StructureRef reference;
  // With the host allocator set to fail after zero allocations, dereferencing still gives a
  // generic structure with its two properties; the failure is reset before the checks.
  tevexp::FailAllocationsAfter(0);
  QX_GENERICSTRUCTURE& structure = *reference;
  tevexp::ResetAllocationFailure();
  EXPECT_TRUE(structure.ContainerDerivesFrom(QX_GENERICSTRUCTURE::QX_ContainerId()));
  EXPECT_EQ(structure.Properties().size(), 2u);
}

TEST(GlobalStructureRef, EachDummyIsANewDeclaredStructureWithoutReference) {
  StructureRef reference;
  // Unlike the dereference, each call makes a new structure that the caller owns and deletes, and
  // yields null when the host allocator fails.
  QX_ModelType* first = reference.CreateDummyInstance();
  QX_ModelType* second = reference.CreateDummyInstance();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  for (QX_ModelType* dummy : {first, second}) {
    ASSERT_NE(dynamic_cast<QX_GENERICSTRUCTURE*>(dummy), nullptr);
    EXPECT_EQ(dummy->RefCount(), 0u);
    EXPECT_EQ(dummy->Properties().size(), 2u);
  }
  delete first;
  delete second;

  tevexp::FailAllocationsAfter(0);
  EXPECT_EQ(reference.CreateDummyInstance(), nullptr);
  tevexp::ResetAllocationFailure();
}

TEST(GlobalStructureRef, CanBeAssignedButNotCopied) {
  // Copy construction is deleted, while assignment copies the binding, so the target dereferences
  // to the source's structure.
  static_assert(!std::is_copy_constructible_v<StructureRef>);
  StructureRef source;
  StructureRef target;
  QX_GENERICSTRUCTURE structure;
  ASSERT_TRUE(source.Resolve(&structure));
  target = source;
  EXPECT_EQ(&*target, &structure);
}

}  // namespace
