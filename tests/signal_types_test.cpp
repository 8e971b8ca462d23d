// Control signals and connections: declared ends, identities, the double frame
// of the derived types and their exports.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "qxbase/runtime/host_driver.h"
#include "qxbase/types/signal_types.h"

namespace {

// The deleter calls Release instead of delete, matching the reference count of 1 with which each
// factory returns its model.
struct Released {
  void operator()(QX_ModelType* model) const { model->Release(); }
};
using Owned = std::unique_ptr<QX_ModelType, Released>;

// Each field is compared with the same field of a tevexp::DeclaredProperty.
struct ExpectedProperty {
  const char* name;
  const char* kind;
  int direction;
  bool toBeExported;
  int hostPortType;
};

struct TypeCase {
  const char* type;
  QX_ModelType* (*factory)();
  std::vector<ExpectedProperty> properties;
};

// The test compares declarations by index, so the order here must match the order in which the
// types declare them.
const std::vector<ExpectedProperty> kSignalEnds = {
    {"USERNOTES", "string parameter", 0, true, 0},
    {"SOURCE", "port", 4, false, 0},
    {"DEST", "port", 8, false, 0},
};
// Both ends of a connection get host port type 4, DEST too, and stay exported.
const std::vector<ExpectedProperty> kConnectionEnds = {
    {"USERNOTES", "string parameter", 0, true, 0},
    {"SOURCE", "port", 4, true, 4},
    {"DEST", "port", 8, true, 4},
};

// Each lambda casts its factory's result to QX_ModelType*, so one function pointer type can hold
// all four factories.
std::vector<TypeCase> FourTypes() {
  return {
      {"GENERICCONTROLSIGNAL", [] { return static_cast<QX_ModelType*>(GENERICCONTROLSIGNALFactory()); },
       kSignalEnds},
      {"CONTROLSIGNAL", [] { return static_cast<QX_ModelType*>(CONTROLSIGNALFactory()); }, kSignalEnds},
      {"GENERICCONNECTION", [] { return static_cast<QX_ModelType*>(GENERICCONNECTIONFactory()); },
       kConnectionEnds},
      {"CONNECTION", [] { return static_cast<QX_ModelType*>(CONNECTIONFactory()); }, kConnectionEnds},
  };
}

// Each declared property must be owned by the model that declared it and carry no description. The
// description string checked here is the same id that ContainerDerivesFrom accepts.
TEST(SignalTypes, FactoriesDeclareEachPropertyOnceWithItsDirectionAndMarking) {
  for (const TypeCase& type : FourTypes()) {
    SCOPED_TRACE(type.type);
    Owned model(type.factory());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->RefCount(), 1u);
    EXPECT_EQ(std::string(model->QX_DefaultDESCRIPTION()), std::string("Model ") + type.type + "\t2006.5");
    std::vector<tevexp::DeclaredProperty> declared = tevexp::DeclaredProperties(*model);
    ASSERT_EQ(declared.size(), type.properties.size());
    for (std::size_t k = 0; k < declared.size(); ++k) {
      const ExpectedProperty& expected = type.properties[k];
      SCOPED_TRACE(expected.name);
      EXPECT_EQ(declared[k].name, expected.name);
      EXPECT_EQ(declared[k].kind, expected.kind);
      EXPECT_EQ(declared[k].direction, expected.direction);
      EXPECT_EQ(declared[k].toBeExported, expected.toBeExported);
      EXPECT_EQ(declared[k].hostPortType, expected.hostPortType);
      EXPECT_FALSE(declared[k].hasDescription);
      EXPECT_EQ(declared[k].object->Owner(), model.get());
    }
  }
}

// tevexp::Property returns the address of the member field itself, so lookup by name and direct
// access reach the same object.
TEST(SignalTypes, EndsAreTheMembersOfTheRightPortType) {
  QX_CONTROLSIGNAL signal;
  EXPECT_EQ(tevexp::Property(signal, "SOURCE"), &signal.SOURCE);
  EXPECT_EQ(tevexp::Property(signal, "DEST"), &signal.DEST);
  EXPECT_TRUE(signal.SOURCE.ContainerDerivesFrom(QX_CONTROLPORT::QX_ContainerId()));
  QX_CONNECTION connection;
  EXPECT_EQ(tevexp::Property(connection, "USERNOTES"), &connection.USERNOTES);
  EXPECT_TRUE(connection.DEST.ContainerDerivesFrom(QX_CONNECTIONPORT::QX_ContainerId()));
}

// With the flag off, the members still exist but nothing is declared. The connection's SOURCE
// keeps port type 0 and stays exported, so the port type 4 in kConnectionEnds is set only when
// declaring.
TEST(SignalTypes, BuiltWithTheFlagOffTheyDeclareNothing) {
  QX_GENERICCONTROLSIGNAL genericSignal(false);
  QX_CONTROLSIGNAL signal(false);
  QX_GENERICCONNECTION genericConnection(false);
  QX_CONNECTION connection(false);
  EXPECT_TRUE(genericSignal.Properties().empty());
  EXPECT_TRUE(signal.Properties().empty());
  EXPECT_TRUE(genericConnection.Properties().empty());
  EXPECT_TRUE(connection.Properties().empty());
  EXPECT_TRUE(connection.SOURCE.IsToBeExported());
  EXPECT_EQ(connection.SOURCE.HostPortType(), 0);
}

// Matching ignores letter case but needs the whole id, including the tab and the version. A
// derived type also accepts its generic id, while a generic type rejects the derived id. Null and
// empty ids match nothing.
TEST(SignalTypes, ContainerDerivesFromOwnIdAndForDerivedTypesTheBaseId) {
  struct Case {
    const char* id;
    bool genericSignal, signal, genericConnection, connection;
  };
  const Case cases[] = {
      {"Model GENERICCONTROLSIGNAL\t2006.5", true, true, false, false},
      {"model genericcontrolsignal\t2006.5", true, true, false, false},
      {"Model CONTROLSIGNAL\t2006.5", false, true, false, false},
      {"MODEL CONTROLSIGNAL\t2006.5", false, true, false, false},
      {"Model GENERICCONNECTION\t2006.5", false, false, true, true},
      {"mOdEl GeNeRiCcOnNeCtIoN\t2006.5", false, false, true, true},
      {"Model CONNECTION\t2006.5", false, false, false, true},
      {"model connection\t2006.5", false, false, false, true},
      {"Model CONNECTION 2006.5", false, false, false, false},
      {"Model CONNECTION\t2006.6", false, false, false, false},
      {"CONNECTION", false, false, false, false},
      {"Port CONTROLPORT\t2006.5", false, false, false, false},
      {"", false, false, false, false},
      {nullptr, false, false, false, false},
  };
  // One object of each type serves every case, since ContainerDerivesFrom is only asked and
  // changes nothing the test reads.
  QX_GENERICCONTROLSIGNAL genericSignal;
  QX_CONTROLSIGNAL signal;
  QX_GENERICCONNECTION genericConnection;
  QX_CONNECTION connection;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id ? c.id : "(null)");
    EXPECT_EQ(genericSignal.ContainerDerivesFrom(c.id), c.genericSignal);
    EXPECT_EQ(signal.ContainerDerivesFrom(c.id), c.signal);
    EXPECT_EQ(genericConnection.ContainerDerivesFrom(c.id), c.genericConnection);
    EXPECT_EQ(connection.ContainerDerivesFrom(c.id), c.connection);
  }
}

// The symbols are looked up with dlsym in the running image, so each must be exported under its
// plain, unmangled name.
TEST(SignalTypes, ExportsCarryThePlainNamesAndValues) {
  // Each factory returns its own type: it is found by name, and called as
  // declared.
  for (const TypeCase& type : FourTypes()) {
    SCOPED_TRACE(type.type);
    const std::string name = type.type;
    // PropertyInfo is called through a function pointer, while _Compatibility and _JacData are
    // read as data.
    auto* info = reinterpret_cast<int* (*)()>(dlsym(RTLD_DEFAULT, (name + "PropertyInfo").c_str()));
    auto* compatibility = static_cast<const int*>(dlsym(RTLD_DEFAULT, ("_Compatibility" + name).c_str()));
    auto* jacData = static_cast<const int*>(dlsym(RTLD_DEFAULT, ("_JacData" + name).c_str()));
    ASSERT_NE(dlsym(RTLD_DEFAULT, (name + "Factory").c_str()), nullptr);
    ASSERT_NE(info, nullptr);
    ASSERT_NE(compatibility, nullptr);
    ASSERT_NE(jacData, nullptr);
    EXPECT_EQ(*info(), 0);
    EXPECT_EQ(*compatibility, 5);
    EXPECT_EQ(*jacData, 22);
    Owned model(type.factory());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(std::string(model->QX_DefaultDESCRIPTION()), "Model " + name + "\t2006.5");
  }
  // Each type returns its own PropertyInfo storage, distinct from its generic type's.
  EXPECT_NE(CONTROLSIGNALPropertyInfo(), GENERICCONTROLSIGNALPropertyInfo());
  EXPECT_NE(CONNECTIONPropertyInfo(), GENERICCONNECTIONPropertyInfo());
}

// Allocation failure is reset before the checks, so a failing expectation does not run while every
// allocation fails. Both factories must then return null.
TEST(SignalTypes, FactoryWithoutStorageReturnsNull) {
  tevexp::FailAllocationsAfter(0);
  QX_CONNECTION* connection = CONNECTIONFactory();
  QX_CONTROLSIGNAL* signal = CONTROLSIGNALFactory();
  tevexp::ResetAllocationFailure();
  EXPECT_EQ(connection, nullptr);
  EXPECT_EQ(signal, nullptr);
}

// The derived types run the frame twice: their own level over the generic
// level, each with its own counters, and the host's operations once.
template <class DerivedType, class GenericType>
struct Levels {
  using Derived = DerivedType;
  using Generic = GenericType;
};

// The typed fixture runs each test once for the signal pair and once for the connection pair.
template <class LevelsOfType>
class DerivedSignalFrame : public ::testing::Test {
 protected:
  using Derived = typename LevelsOfType::Derived;
  using Generic = typename LevelsOfType::Generic;

  // m_stLastGroup is static and shared by every test, and SetUpEquations reads it, so each test
  // starts it at 0.
  void SetUp() override { QX_ModelType::m_stLastGroup = 0; }

  // Members are built in declaration order, so model exists before host and genericLevel are bound
  // to it.
  Derived model;
  tevexp::HostBaseState& host = tevexp::HostState(model);
  Generic& genericLevel = model;
};

using DerivedTypes = ::testing::Types<Levels<QX_CONTROLSIGNAL, QX_GENERICCONTROLSIGNAL>,
                                      Levels<QX_CONNECTION, QX_GENERICCONNECTION>>;
TYPED_TEST_SUITE(DerivedSignalFrame, DerivedTypes);

// The derived type passes a less two to the host: 5 gives 3. A generic object alone passes a less
// one: 5 gives 4. The host's result, here -4, is returned unchanged.
TYPED_TEST(DerivedSignalFrame, ExecuteAssignmentsReachesTheHostTwoLower) {
  this->host.executeAssignmentsResult = -4;
  EXPECT_EQ(this->model.ExecuteAssignments(5, 9), -4);
  EXPECT_EQ(this->host.executeAssignmentsCalls, 1);
  EXPECT_EQ(this->host.lastExecuteA, 3);
  EXPECT_EQ(this->host.lastExecuteB, 9);

  // At the lowest a, the host's 32-bit arithmetic wraps.
  this->model.ExecuteAssignments(INT_MIN, 0);
  EXPECT_EQ(this->host.lastExecuteA, INT_MAX - 1);

  typename TestFixture::Generic generic;
  EXPECT_EQ(generic.ExecuteAssignments(5, 9), 0);
  EXPECT_EQ(tevexp::HostState(generic).lastExecuteA, 4);
}

// Though the derived type has two levels, the host's SetDims runs only once.
TYPED_TEST(DerivedSignalFrame, SetDimsReachesTheHostOnce) {
  this->model.SetDims();
  EXPECT_EQ(this->host.setDimsCalls, 1);
}

// The host's running count, 7, is returned, and both levels take m_stLastGroup, 12, as their group
// base. Neither level adds local equations.
TYPED_TEST(DerivedSignalFrame, SetUpEquationsSetsBothLevelsAndPassesTheCountOn) {
  this->host.runningCount = 7;
  QX_ModelType::m_stLastGroup = 12;
  EXPECT_EQ(this->model.SetUpEquations(), 7);
  EXPECT_EQ(this->model.GroupBase(), 12);
  EXPECT_EQ(this->model.LocalEqnCount(), 0);
  EXPECT_EQ(this->genericLevel.GroupBase(), 12);
  EXPECT_EQ(this->genericLevel.LocalEqnCount(), 0);
  EXPECT_EQ(this->model.Registry().setupEquations, 0);
}

// Each level resets the expressions once, so the derived type resets twice and a generic object
// once. The host's two pattern entries are written a single time, moving both pointers on by 2,
// and the host's running count, 4, is returned.
TYPED_TEST(DerivedSignalFrame, JacPatternResetsTwiceAndBothLevelsAppendNothing) {
  this->host.runningCount = 4;
  this->host.basePatternEntries = 2;
  // Eight slots leave room beyond the two entries the host writes.
  int rowSlots[8] = {};
  int columnSlots[8] = {};
  int* rows = rowSlots;
  int* columns = columnSlots;
  EXPECT_EQ(this->model.JacPattern(rows, columns, nullptr), 4);
  EXPECT_EQ(this->host.resetExpressionsCalls, 2);
  EXPECT_EQ(rows - rowSlots, 2);  // the host's own entries, once
  EXPECT_EQ(columns - columnSlots, 2);
  EXPECT_EQ(this->model.LocalNonZeroCount(), 0);
  EXPECT_EQ(this->genericLevel.LocalNonZeroCount(), 0);

  typename TestFixture::Generic generic;
  int* genericRows = rowSlots;
  int* genericColumns = columnSlots;
  generic.JacPattern(genericRows, genericColumns, nullptr);
  EXPECT_EQ(tevexp::HostState(generic).resetExpressionsCalls, 1);
}

// The position passed in comes back unchanged, 10 or 11, whatever the host answers about the group
// and whichever group is asked.
TYPED_TEST(DerivedSignalFrame, ResidualsAndJacobianReturnTheHostPositionForAnyGroup) {
  this->model.SetUpEquations();
  for (int contains : {0, 1}) {
    this->host.containsGroupAnswer = contains;
    for (int group : {0, 3}) {
      EXPECT_EQ(this->model.Residuals(nullptr, group, 10), 10);
      EXPECT_EQ(this->model.Jacobian(nullptr, group, 11), 11);
    }
  }
}

// A negative host result stops both levels: group bases stay 0 even though m_stLastGroup is 12.
// Residuals and Jacobian return the host's failure for any group.
TYPED_TEST(DerivedSignalFrame, NegativeHostResultsPassThroughBothLevels) {
  QX_ModelType::m_stLastGroup = 12;
  this->host.setUpFailure = -3;
  this->host.residualsFailure = -5;
  this->host.jacobianFailure = -6;
  EXPECT_EQ(this->model.SetUpEquations(), -3);
  EXPECT_EQ(this->model.GroupBase(), 0);  // neither level went on
  EXPECT_EQ(this->genericLevel.GroupBase(), 0);
  EXPECT_EQ(this->model.Residuals(nullptr, 0, 10), -5);
  EXPECT_EQ(this->model.Residuals(nullptr, 2, 10), -5);
  EXPECT_EQ(this->model.Jacobian(nullptr, 0, 10), -6);
  EXPECT_EQ(this->model.Jacobian(nullptr, 2, 10), -6);
}

// Copy assignment carries both levels' group bases across, while the copy, built with the flag
// off, keeps its empty declarations.
TYPED_TEST(DerivedSignalFrame, AssignmentCopiesBothLevelsCounters) {
  QX_ModelType::m_stLastGroup = 12;
  this->model.SetUpEquations();
  typename TestFixture::Derived copy(false);
  copy = this->model;
  EXPECT_EQ(copy.GroupBase(), 12);
  EXPECT_EQ(static_cast<typename TestFixture::Generic&>(copy).GroupBase(), 12);
  EXPECT_TRUE(copy.Properties().empty());  // declarations stay each object's own
}

}  // namespace
