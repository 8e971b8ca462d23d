// The frame every generated type stands on: identity, construction and
// declaration, the two-pass assignments, the zero-equation skeleton and the
// factory.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "qxbase/framework/declare.h"
#include "qxbase/runtime/host_driver.h"
#include "qxbase/types/generic_types.h"
#include "qxbase/types/ports.h"

namespace {

using Stamp = std::tuple<int, int, int>;  // a, b, statement

// Properties that record the stamps of every value they take.
class StampedSet : public QX_INTEGERSET {
 public:
  // Appended to on every value the set takes, in call order, so a test can see how many passes
  // reached it and with which a, b and statement number.
  std::vector<Stamp> stamps;

 protected:
  // Records the stamp first, then hands the value to the base so the set still takes it; the
  // result is whatever the base returns.
  bool TakeValue(const QX_Value& value) override {
    stamps.emplace_back(value.StampA(), value.StampB(), value.Statement());
    return QX_INTEGERSET::TakeValue(value);
  }
};
class StampedInteger : public QX_INTEGERPARAMETER {
 public:
  StampedInteger() : QX_INTEGERPARAMETER(true) {}
  std::vector<Stamp> stamps;

 protected:
  // Same recording as the set: one stamp per value taken, then the base decides whether the value
  // is accepted.
  bool TakeValue(const QX_Value& value) override {
    stamps.emplace_back(value.StampA(), value.StampB(), value.Statement());
    return QX_INTEGERPARAMETER::TakeValue(value);
  }
};

// A generated type with one index set S = [1 : N] and one assignment N := 3.
class QX_FRAMEPROBE : public qx::TypeFrame<QX_FRAMEPROBE, QX_ModelTypeEx> {
  QX_TYPE_FRAME(QX_FRAMEPROBE, QX_ModelTypeEx);

 public:
  // Counts every construction, whether or not the flag is on; the factory tests reset this and
  // expect exactly one per object built.
  explicit QX_FRAMEPROBE(bool construct = true) {
    ++constructed;
    if (construct) Construct();
  }
  // Kind word, name and version separated by a tab; ContainerDerivesFrom tests show a space in
  // place of the tab does not match.
  static const char* QX_ContainerId() { return "Model FRAMEPROBE\t2006.5"; }
  // Declares N before QX_S_SET1, and DeclaredProperties reports them in that order, which the
  // Declaration test for the derived probe relies on.
  void Construct() {
    qx::Declare(*this, N, "N");
    qx::Declare(*this, QX_S_SET1, "QX_S_SET1");
  }
  // Counts references taken before delegating, so the factory test can prove it takes exactly one
  // reference per object.
  unsigned long AddRef() override {
    ++addRefs;
    return QX_ModelTypeEx::AddRef();
  }

  StampedInteger N;
  StampedSet QX_S_SET1;
  // N's value at each index-set pass, in order; the first assignment test expects {0, 3}: the
  // first pass sees N before N := 3 runs, the second after.
  std::vector<int> nAtSetStatements;
  static inline int constructed = 0;
  static inline int addRefs = 0;

 protected:
  // Reads N at the moment of the pass, so S follows whatever N is then; with N = 3 S becomes {1,
  // 2, 3}, and with N fixed at 6 it becomes 1 through 6.
  void IndexSetStatements(qx::Statements& statements) {
    nAtSetStatements.push_back(N.v());
    statements.InitialiseSet(QX_S_SET1, QX_IntSetValue(1, N.v()), 1);
  }
  // Statement 2 sets N to 3 between the two index-set passes; a value fixed from outside is not
  // overwritten, as the second half of the first test shows.
  void Assignments(qx::Statements& statements) { statements.Assign(N, 3, 2); }
};

// A derived type that adds one property and nothing else.
class QX_DERIVEDPROBE : public qx::TypeFrame<QX_DERIVEDPROBE, QX_FRAMEPROBE> {
 public:
  // With the flag off nothing is declared at this level or the base's, as the Declaration test
  // checks; Construct can then be called on its own.
  explicit QX_DERIVEDPROBE(bool construct = true) {
    if (construct) Construct();
  }
  static const char* QX_ContainerId() { return "Model DERIVEDPROBE\t2006.5"; }
  // Calls the base's Construct first so its properties come first: N, QX_S_SET1, then NOTE.
  void Construct() {
    QX_FRAMEPROBE::Construct();
    qx::Declare(*this, NOTE, "NOTE");
  }
  QX_STRINGPARAMETER NOTE{true};
};

// Collects the set's integers in the order the iterator yields them.
std::vector<int> Members(const QX_SetValue& set) {
  std::vector<int> members;
  QX_IntegerSetIter it(set);
  while (it.Next()) members.push_back(it.Integer());
  return members;
}

// While in scope the runtime refuses every allocation after the first `allowed`; the destructor
// restores normal allocation.
class AllocationFailure {
 public:
  explicit AllocationFailure(long allowed) { tevexp::FailAllocationsAfter(allowed); }
  ~AllocationFailure() { tevexp::ResetAllocationFailure(); }
};

// Assignments -------------------------------------------------------------

TEST(ExecuteAssignments, SetsBeforeAndAfterTheAssignmentsStampedWithThisLevelsArguments) {
  QX_FRAMEPROBE probe;
  // The host base's return value, which ExecuteAssignments must pass back unchanged.
  tevexp::HostState(probe).executeAssignmentsResult = 17;
  // Called with a = 5, b = 9; this level stamps its own values with 5 and 9 but hands the host
  // base a - 1 = 4 and b unchanged.
  EXPECT_EQ(probe.ExecuteAssignments(5, 9), 17);
  EXPECT_EQ(tevexp::HostState(probe).lastExecuteA, 4);
  EXPECT_EQ(tevexp::HostState(probe).lastExecuteB, 9);
  EXPECT_EQ(probe.nAtSetStatements, (std::vector<int>{0, 3}));
  EXPECT_EQ(Members(probe.QX_S_SET1.v()), (std::vector<int>{1, 2, 3}));
  // The set is stamped twice, once per index-set pass, both with statement 1; N is stamped once,
  // with statement 2.
  EXPECT_EQ(probe.QX_S_SET1.stamps, (std::vector<Stamp>{{5, 9, 1}, {5, 9, 1}}));
  EXPECT_EQ(probe.N.stamps, (std::vector<Stamp>{{5, 9, 2}}));

  // A value fixed from outside wins; every call runs both passes again.
  ASSERT_TRUE(tevexp::Fix(probe.N, 6));
  // Cleared so that only the second call's passes are recorded.
  probe.nAtSetStatements.clear();
  probe.ExecuteAssignments(5, 9);
  EXPECT_EQ(probe.nAtSetStatements, (std::vector<int>{6, 6}));
  // S now follows the fixed N = 6.
  EXPECT_EQ(Members(probe.QX_S_SET1.v()), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  // The host base runs once per ExecuteAssignments call, so two in total here.
  EXPECT_EQ(tevexp::HostState(probe).executeAssignmentsCalls, 2);
}

// Two levels: the derived probe passes 4 to the frame probe, which stamps N with 4 and passes 3 to
// the host base; the host base still runs only once.
TEST(ExecuteAssignments, EachLevelHandsItsBaseOneLessAndStampsItsOwn) {
  QX_DERIVEDPROBE derived;
  derived.ExecuteAssignments(5, 9);
  EXPECT_EQ(tevexp::HostState(derived).lastExecuteA, 3);
  EXPECT_EQ(tevexp::HostState(derived).lastExecuteB, 9);
  EXPECT_EQ(derived.N.stamps, (std::vector<Stamp>{{4, 9, 2}}));
  // Both index-set passes happen at the frame-probe level only, so still two stamps.
  EXPECT_EQ(derived.QX_S_SET1.stamps.size(), 2u);
  EXPECT_EQ(tevexp::HostState(derived).executeAssignmentsCalls, 1);

  // The lowest a wraps as the host's 32-bit arithmetic does.
  QX_GENERICMODEL model;
  // a = INT_MIN minus one wraps to INT_MAX.
  model.ExecuteAssignments(INT_MIN, INT_MAX);
  EXPECT_EQ(tevexp::HostState(model).lastExecuteA, INT_MAX);
  EXPECT_EQ(tevexp::HostState(model).lastExecuteB, INT_MAX);
}

// Fresh objects each round keep one result from leaking into the next; the extremes check that
// nothing is added to or clipped from the base's value.
TEST(ExecuteAssignments, ReturnsExactlyWhatTheBaseReturned) {
  for (int result : {0, 1, 17, -1, -12345, INT_MIN, INT_MAX}) {
    QX_CONTROLPORT port;
    QX_GENERICSTREAM stream;
    QX_DERIVEDPROBE derived;
    tevexp::HostState(port).executeAssignmentsResult = result;
    tevexp::HostState(stream).executeAssignmentsResult = result;
    tevexp::HostState(derived).executeAssignmentsResult = result;
    EXPECT_EQ(port.ExecuteAssignments(0, 0), result);
    EXPECT_EQ(stream.ExecuteAssignments(0, 0), result);
    EXPECT_EQ(derived.ExecuteAssignments(0, 0), result);
    EXPECT_EQ(derived.N.v(), 3) << "the assignments run whatever the base returned";
  }
}

// The zero-equation skeleton -----------------------------------------------

template <class T>
class ZeroEquationTypes : public ::testing::Test {};
using FrameTypes = ::testing::Types<QX_CONTROLPORT, QX_CONNECTIONPORT, QX_GENERICPORT, QX_GENERICMODEL,
                                    QX_GENERICSTREAM, QX_GENERICSTRUCTURE, QX_DERIVEDPROBE>;
// Every test below runs once for each of the seven types, the derived probe included.
TYPED_TEST_SUITE(ZeroEquationTypes, FrameTypes);

// A freshly built object has no group base, no equations and no non-zero entries of its own.
TYPED_TEST(ZeroEquationTypes, CountersStartAtZero) {
  TypeParam object;
  EXPECT_EQ(object.GroupBase(), 0);
  EXPECT_EQ(object.LocalEqnCount(), 0);
  EXPECT_EQ(object.LocalNonZeroCount(), 0);
}

// The host base reports a running count of 12; SetUpEquations returns it unchanged, adds no
// equations, and takes the group base from the shared last group (7).
TYPED_TEST(ZeroEquationTypes, SetUpEquationsTakesTheGroupBaseAndPassesTheCountOn) {
  TypeParam object;
  tevexp::HostState(object).runningCount = 12;
  QX_ModelType::m_stLastGroup = 7;
  EXPECT_EQ(object.SetUpEquations(), 12);
  EXPECT_EQ(object.GroupBase(), 7);
  EXPECT_EQ(object.LocalEqnCount(), 0);
  EXPECT_EQ(object.Registry().setupEquations, 0);

  // On a failure from the base (-3) the code is returned and the group base is not updated, so it
  // stays 7 even though the last group is now 9.
  tevexp::HostState(object).setUpFailure = -3;
  QX_ModelType::m_stLastGroup = 9;
  EXPECT_EQ(object.SetUpEquations(), -3);
  EXPECT_EQ(object.GroupBase(), 7);
  // m_stLastGroup is static and shared by every test, so it is set back to zero.
  QX_ModelType::m_stLastGroup = 0;
}

// The base writes two pattern entries, so the row cursor ends at rows + 2; the type adds none of
// its own and returns the base's running count of 12.
TYPED_TEST(ZeroEquationTypes, JacPatternResetsExpressionsAndCountsNoEntriesOfItsOwn) {
  TypeParam object;
  tevexp::HostState(object).runningCount = 12;
  tevexp::HostState(object).basePatternEntries = 2;
  // Four slots leave room for the base's two entries.
  int rows[4] = {}, cols[4] = {};
  int* rowCursor = rows;
  int* colCursor = cols;
  EXPECT_EQ(object.JacPattern(rowCursor, colCursor, nullptr), 12);
  EXPECT_EQ(rowCursor, rows + 2);
  EXPECT_EQ(object.LocalNonZeroCount(), 0);
  EXPECT_GE(tevexp::HostState(object).resetExpressionsCalls, 1);
}

// Whatever the base answers about containing the group (-1, 0 or 1) and for either group, the
// position passed in (40, 55) comes back unchanged.
TYPED_TEST(ZeroEquationTypes, ResidualsAndJacobianReturnTheBasePositionWhateverTheGroup) {
  for (int answer : {-1, 0, 1}) {
    for (int group : {0, 3}) {
      TypeParam object;
      tevexp::HostState(object).containsGroupAnswer = answer;
      object.SetUpEquations();
      int* cursor = nullptr;
      object.JacPattern(cursor, cursor, nullptr);
      EXPECT_EQ(object.Residuals(nullptr, group, 40), 40);
      EXPECT_EQ(object.Jacobian(nullptr, group, 55), 55);
    }
  }
  // Failure codes from the base, -5 and -6, pass straight through.
  TypeParam failing;
  tevexp::HostState(failing).residualsFailure = -5;
  tevexp::HostState(failing).jacobianFailure = -6;
  EXPECT_EQ(failing.Residuals(nullptr, 0, 40), -5);
  EXPECT_EQ(failing.Jacobian(nullptr, 2, 55), -6);
}

// SetDims adds nothing of its own and calls the host base exactly once.
TYPED_TEST(ZeroEquationTypes, SetDimsCallsTheHostBaseOnce) {
  TypeParam object;
  object.SetDims();
  EXPECT_EQ(tevexp::HostState(object).setDimsCalls, 1);
}

// Identity ------------------------------------------------------------------

struct DerivesCase {
  const char* type;
  std::unique_ptr<QX_Type> (*make)();
  const char* id;
  bool expected;
};

// Default construction, so the flag is on.
template <class T>
std::unique_ptr<QX_Type> Make() {
  return std::make_unique<T>();
}

// The match is on the whole id without regard to case; the tab, the exact version and the kind
// word all count, empty and null match nothing, and a derived type also matches its base's id but
// not the reverse.
TEST(ContainerDerivesFrom, ComparesIdsWithoutRegardToCaseAndAsksTheGeneratedBase) {
  const DerivesCase cases[] = {
      {"GENERICMODEL", Make<QX_GENERICMODEL>, "Model GENERICMODEL\t2006.5", true},
      {"GENERICMODEL", Make<QX_GENERICMODEL>, "model genericmodel\t2006.5", true},
      {"GENERICMODEL", Make<QX_GENERICMODEL>, "MODEL GENERICMODEL\t2006.5", true},
      {"GENERICMODEL", Make<QX_GENERICMODEL>, "Model GENERICMODEL 2006.5", false},
      {"GENERICMODEL", Make<QX_GENERICMODEL>, "Model GENERICMODEL\t2006.6", false},
      {"GENERICMODEL", Make<QX_GENERICMODEL>, "Model GENERICMODEL", false},
      {"GENERICMODEL", Make<QX_GENERICMODEL>, "Model GENERICMODEL\t2006.5 ", false},
      {"GENERICMODEL", Make<QX_GENERICMODEL>, "Model GENERICSTREAM\t2006.5", false},
      {"GENERICMODEL", Make<QX_GENERICMODEL>, "", false},
      {"GENERICMODEL", Make<QX_GENERICMODEL>, nullptr, false},
      {"GENERICSTREAM", Make<QX_GENERICSTREAM>, "Model GenericStream\t2006.5", true},
      {"GENERICSTREAM", Make<QX_GENERICSTREAM>, "Model GENERICMODEL\t2006.5", false},
      {"GENERICSTRUCTURE", Make<QX_GENERICSTRUCTURE>, "structure genericstructure\t2006.5", true},
      {"GENERICSTRUCTURE", Make<QX_GENERICSTRUCTURE>, "Model GENERICSTRUCTURE\t2006.5", false},
      {"CONTROLPORT", Make<QX_CONTROLPORT>, "port controlport\t2006.5", true},
      {"CONTROLPORT", Make<QX_CONTROLPORT>, "CONTROLPORT", false},
      {"CONTROLPORT", Make<QX_CONTROLPORT>, "Port CONTROLPORT", false},
      {"CONTROLPORT", Make<QX_CONTROLPORT>, "Port CONNECTIONPORT\t2006.5", false},
      {"CONTROLPORT", Make<QX_CONTROLPORT>, "Port GENERICPORT\t2006.5", false},
      {"CONNECTIONPORT", Make<QX_CONNECTIONPORT>, "PORT CONNECTIONPORT\t2006.5", true},
      {"CONNECTIONPORT", Make<QX_CONNECTIONPORT>, "Port CONTROLPORT\t2006.5", false},
      {"GENERICPORT", Make<QX_GENERICPORT>, "Port GENERICPORT\t2006.5", true},
      {"DERIVEDPROBE", Make<QX_DERIVEDPROBE>, "model derivedprobe\t2006.5", true},
      {"DERIVEDPROBE", Make<QX_DERIVEDPROBE>, "model frameprobe\t2006.5", true},
      {"DERIVEDPROBE", Make<QX_DERIVEDPROBE>, "Model FRAMEPROBE 2006.5", false},
      {"DERIVEDPROBE", Make<QX_DERIVEDPROBE>, "Model GENERICMODEL\t2006.5", false},
      {"FRAMEPROBE", Make<QX_FRAMEPROBE>, "Model DERIVEDPROBE\t2006.5", false},
  };
  for (const DerivesCase& c : cases) {
    std::unique_ptr<QX_Type> object = c.make();
    // A null id is printed as "null" so the failure message stays readable.
    EXPECT_EQ(object->ContainerDerivesFrom(c.id), c.expected) << c.type << " / " << (c.id ? c.id : "null");
  }
}

// For each generic type the default description is exactly its container id.
TEST(ContainerId, IsTheDefaultDescription) {
  const std::pair<std::unique_ptr<QX_Type>, const char*> types[] = {
      {Make<QX_GENERICMODEL>(), "Model GENERICMODEL\t2006.5"},
      {Make<QX_GENERICSTREAM>(), "Model GENERICSTREAM\t2006.5"},
      {Make<QX_GENERICSTRUCTURE>(), "Structure GENERICSTRUCTURE\t2006.5"},
      {Make<QX_CONTROLPORT>(), "Port CONTROLPORT\t2006.5"},
      {Make<QX_CONNECTIONPORT>(), "Port CONNECTIONPORT\t2006.5"},
      {Make<QX_GENERICPORT>(), "Port GENERICPORT\t2006.5"},
  };
  for (const auto& [object, id] : types) EXPECT_STREQ(object->QX_DefaultDESCRIPTION(), id);
  // The id is static and can be asked without an object.
  EXPECT_STREQ(QX_GENERICMODEL::QX_ContainerId(), "Model GENERICMODEL\t2006.5");
}

// Construction and declaration -------------------------------------------------

struct Declared {
  std::string name;
  int direction;
  bool exported;
  std::string kind;
};

// make builds with the given flag; construct calls the type's own Construct on an object already
// built.
struct DeclarationCase {
  const char* type;
  std::unique_ptr<QX_Container> (*make)(bool construct);
  void (*construct)(QX_Container&);
  std::vector<Declared> properties;
};

template <class T>
std::unique_ptr<QX_Container> MakeWithFlag(bool construct) {
  return std::make_unique<T>(construct);
}
// The static_cast assumes the object really is a T, which holds because each case pairs its make
// and construct for one type.
template <class T>
void ConstructLater(QX_Container& object) {
  static_cast<T&>(object).Construct();
}

// For each type, an object built with the flag off declares nothing; calling Construct on it
// afterwards must give the same list, in the same order, as one built with the flag on.
TEST(Declaration, PropertiesInOrderWithTheirDirectionsAndExportMarking) {
  const Declared notes{"USERNOTES", 0, true, "string parameter"};
  const Declared components{"COMPONENTLIST", 0, true, "component list"};
  const DeclarationCase cases[] = {
      {"GENERICMODEL", MakeWithFlag<QX_GENERICMODEL>, ConstructLater<QX_GENERICMODEL>,
       {notes, components, {"INPUTSIGNAL", 4, false, "port"}, {"OUTPUTSIGNAL", 8, false, "port"}}},
      {"GENERICSTREAM", MakeWithFlag<QX_GENERICSTREAM>, ConstructLater<QX_GENERICSTREAM>,
       {notes,
        components,
        {"QX_UNCONNECTABLEINPUT", 4, false, "port"},
        {"QX_UNCONNECTABLEOUTPUT", 8, false, "port"},
        {"INPUTSIGNAL", 4, false, "port"},
        {"OUTPUTSIGNAL", 8, false, "port"}}},
      {"GENERICSTRUCTURE", MakeWithFlag<QX_GENERICSTRUCTURE>, ConstructLater<QX_GENERICSTRUCTURE>,
       {notes, components}},
      {"GENERICPORT", MakeWithFlag<QX_GENERICPORT>, ConstructLater<QX_GENERICPORT>,
       {{"ISCONNECTED", 0, true, "logical parameter"},
        {"ISLINKED", 0, true, "logical parameter"},
        {"COMPONENTLIST", 0, true, "component list"}}},
      {"CONTROLPORT", MakeWithFlag<QX_CONTROLPORT>, ConstructLater<QX_CONTROLPORT>, {}},
      {"CONNECTIONPORT", MakeWithFlag<QX_CONNECTIONPORT>, ConstructLater<QX_CONNECTIONPORT>, {}},
      {"DERIVEDPROBE", MakeWithFlag<QX_DERIVEDPROBE>, ConstructLater<QX_DERIVEDPROBE>,
       {{"N", 0, true, "integer parameter"}, {"QX_S_SET1", 0, true, "integer set"}, {"NOTE", 0, true,
                                                                                   "string parameter"}}},
  };
  for (const DeclarationCase& c : cases) {
    SCOPED_TRACE(c.type);
    std::unique_ptr<QX_Container> off = c.make(false);
    EXPECT_TRUE(tevexp::DeclaredProperties(*off).empty());
    // Constructing later must produce exactly what the flag would have.
    c.construct(*off);
    std::unique_ptr<QX_Container> on = c.make(true);
    for (const QX_Container* object : {off.get(), on.get()}) {
      const std::vector<tevexp::DeclaredProperty> declared = tevexp::DeclaredProperties(*object);
      ASSERT_EQ(declared.size(), c.properties.size());
      for (std::size_t p = 0; p < declared.size(); ++p) {
        EXPECT_EQ(declared[p].name, c.properties[p].name);
        // Input signal ports carry direction 4 and output ports 8; every other property has 0.
        EXPECT_EQ(declared[p].direction, c.properties[p].direction) << declared[p].name;
        // Only properties with direction 0 are marked for export.
        EXPECT_EQ(declared[p].toBeExported, c.properties[p].exported) << declared[p].name;
        EXPECT_EQ(declared[p].kind, c.properties[p].kind) << declared[p].name;
        EXPECT_FALSE(declared[p].hasDescription) << declared[p].name;
        EXPECT_EQ(declared[p].hostPortType, 0) << declared[p].name;
        // Each declared property belongs to the object that declared it, not to the other object
        // built from the same case.
        EXPECT_EQ(declared[p].object->Owner(), object) << declared[p].name;
      }
    }
  }
}

// Looking a property up by name yields the member itself.
TEST(Declaration, DeclaredPropertiesAreTheMembers) {
  QX_GENERICSTREAM stream;
  EXPECT_EQ(tevexp::Property(stream, "USERNOTES"), &stream.USERNOTES);
  EXPECT_EQ(tevexp::Property(stream, "COMPONENTLIST"), &stream.COMPONENTLIST);
  EXPECT_EQ(tevexp::Property(stream, "QX_UNCONNECTABLEINPUT"), &stream.QX_UNCONNECTABLEINPUT);
  EXPECT_EQ(tevexp::Property(stream, "OUTPUTSIGNAL"), &stream.OUTPUTSIGNAL);
  // Member ports are built with the flag on and stay undeclared by anyone else.
  EXPECT_TRUE(tevexp::DeclaredProperties(stream.INPUTSIGNAL).empty());
}

// Model and structure answer with their own COMPONENTLIST; the stream does not override, so it
// answers with the host base's result.
TEST(ComponentList, ModelAndStructureAnswerWithTheirMemberAndAStreamLeavesItToTheHost) {
  QX_GENERICMODEL model;
  QX_GENERICSTRUCTURE structure;
  QX_GENERICSTREAM stream;
  EXPECT_EQ(model.ComponentList(), &model.COMPONENTLIST);
  EXPECT_EQ(structure.ComponentList(), &structure.COMPONENTLIST);
  EXPECT_NE(stream.ComponentList(), &stream.COMPONENTLIST);
  EXPECT_EQ(stream.ComponentList(), stream.QX_ModelTypeEx::ComponentList());
}

// The port answers with its members whether built with the flag on or off, and setting ISCONNECTED
// to 1 does not change which member is returned.
TEST(GenericPort, AnswersWithItsMembersWhateverTheFlagAndTheValue) {
  for (bool construct : {false, true}) {
    QX_GENERICPORT port(construct);
    EXPECT_EQ(port.ComponentList(), &port.COMPONENTLIST);
    EXPECT_EQ(port.IsConnected(), &port.ISCONNECTED);
    EXPECT_FALSE(port.ISCONNECTED.v());
    ASSERT_TRUE(tevexp::SetValue(port.ISCONNECTED, 1));
    EXPECT_EQ(port.IsConnected(), &port.ISCONNECTED);
  }
  QX_CONTROLPORT control;
  // The control port does not override either call, so both answer as the host base does.
  EXPECT_EQ(control.IsConnected(), control.QX_PortTypeEx::IsConnected());
  EXPECT_EQ(control.ComponentList(), control.QX_PortTypeEx::ComponentList());
}

TEST(Assignment, CopiesTheMembersAndTheCounters) {
  QX_GENERICMODEL source;
  ASSERT_TRUE(tevexp::SetValue(source.USERNOTES, "notes"));
  tevexp::HostState(source).runningCount = 4;
  // The shared last group is set only for this SetUpEquations call and reset right after.
  QX_ModelType::m_stLastGroup = 6;
  source.SetUpEquations();
  QX_ModelType::m_stLastGroup = 0;
  QX_GENERICMODEL target;
  // Assignment returns the target itself.
  EXPECT_EQ(&(target = source), &target);
  EXPECT_STREQ(target.USERNOTES.v(), "notes");
  // The group base is copied from the source, 6 here.
  EXPECT_EQ(target.GroupBase(), 6);
  // Dereferencing an object yields the object itself.
  EXPECT_EQ(&*target, &target);
  // Declarations belong to each object.
  EXPECT_EQ(tevexp::DeclaredProperties(target)[0].object, &target.USERNOTES);
}

// Factories -----------------------------------------------------------------

TEST(Factory, BuildsWithTheFlagOnAndGivesOneReference) {
  // Baseline of live allocations; the probe must add exactly one and Release must free it.
  const long live = tevexp::LiveAllocations();
  // These counters are static and shared across tests, so they are reset first.
  QX_FRAMEPROBE::constructed = 0;
  QX_FRAMEPROBE::addRefs = 0;
  QX_FRAMEPROBE* probe = qx::CreateForHost<QX_FRAMEPROBE>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(QX_FRAMEPROBE::constructed, 1);
  EXPECT_EQ(QX_FRAMEPROBE::addRefs, 1);
  EXPECT_EQ(probe->RefCount(), 1u);
  EXPECT_EQ(tevexp::DeclaredProperties(*probe).size(), 2u);
  EXPECT_EQ(tevexp::LiveAllocations(), live + 1);
  probe->Release();
  EXPECT_EQ(tevexp::LiveAllocations(), live);

  using Factory = QX_ModelType* (*)();
  // The expected counts match the Declaration cases: 4 for the model, 6 for the stream, 2 for the
  // structure.
  const std::pair<Factory, std::size_t> factories[] = {
      {[]() -> QX_ModelType* { return GENERICMODELFactory(); }, 4},
      {[]() -> QX_ModelType* { return GENERICSTREAMFactory(); }, 6},
      {[]() -> QX_ModelType* { return GENERICSTRUCTUREFactory(); }, 2},
  };
  for (const auto& [factory, count] : factories) {
    QX_ModelType* object = factory();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->RefCount(), 1u);
    EXPECT_EQ(tevexp::DeclaredProperties(*object).size(), count);
    object->Release();
    // Each Release brings the allocation count back to the baseline.
    EXPECT_EQ(tevexp::LiveAllocations(), live);
  }
}

TEST(Factory, WithoutStorageReturnsNullWithoutConstructingOrReferencing) {
  QX_FRAMEPROBE::constructed = 0;
  QX_FRAMEPROBE::addRefs = 0;
  const long live = tevexp::LiveAllocations();
  // Allowing zero means every allocation is refused.
  AllocationFailure failure(0);
  // Without storage the factory returns null before constructing or taking a reference, and
  // nothing stays allocated.
  EXPECT_EQ(qx::CreateForHost<QX_FRAMEPROBE>(), nullptr);
  EXPECT_EQ(QX_FRAMEPROBE::constructed, 0);
  EXPECT_EQ(QX_FRAMEPROBE::addRefs, 0);
  EXPECT_EQ(GENERICMODELFactory(), nullptr);
  EXPECT_EQ(GENERICSTREAMFactory(), nullptr);
  EXPECT_EQ(GENERICSTRUCTUREFactory(), nullptr);
  EXPECT_EQ(tevexp::LiveAllocations(), live);
}

TEST(Exports, PropertyInfoCompatibilityAndJacobianData) {
  // Each PropertyInfo points to a zero, differs per type, and repeat calls give the same pointer.
  int* infos[] = {GENERICMODELPropertyInfo(), GENERICSTREAMPropertyInfo(), GENERICSTRUCTUREPropertyInfo()};
  for (int* info : infos) {
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(*info, 0);
  }
  EXPECT_NE(infos[0], infos[1]);
  EXPECT_NE(infos[0], infos[2]);
  EXPECT_NE(infos[1], infos[2]);
  EXPECT_EQ(GENERICMODELPropertyInfo(), infos[0]);
  EXPECT_EQ(_CompatibilityGENERICMODEL, 5);
  EXPECT_EQ(_CompatibilityGENERICSTREAM, 5);
  EXPECT_EQ(_CompatibilityGENERICSTRUCTURE, 5);
  EXPECT_EQ(_JacDataGENERICMODEL.version, 22);
  EXPECT_EQ(_JacDataGENERICSTREAM.version, 22);
  EXPECT_EQ(_JacDataGENERICSTRUCTURE.version, 22);
}

}  // namespace
