// Multiports: the CONNECTION array, connection ports made on demand under
// their names, counting and handing out ports, and direction and export
// marking passed on to the array.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "qxbase/framework/references.h"
#include "qxbase/runtime/host_driver.h"
#include "qxbase/types/multiport_types.h"

namespace {

// Port is the element type that CONNECTION("x") returns, so each of the nine multiports is tested
// with its own port type. The member `connections` is a reference to `multiport.CONNECTION`, and
// it can only bind because `multiport` is declared, and so constructed, first.
template <class Multiport>
class MultiportType : public ::testing::Test {
 protected:
  using Port = std::remove_reference_t<decltype(std::declval<Multiport&>().CONNECTION("x"))>;

  // Reads the names recorded so far: CreateConnectionPort adds to this set, and FindConnectionPort
  // does not.
  const QX_SetValue& Names() { return multiport.ConnectionNameSet().v(); }
  // What a holder reads of a multiport that could not be made: the stand-in
  // every such holder shares.
  static Multiport& ReadWithoutStorage(QX_Virtual<Multiport>& holder) {
    // Failing from the very first allocation means the dereference below cannot make the holder's
    // multiport. The reset must come after the read, or later steps of the test would fail to
    // allocate too.
    tevexp::FailAllocationsAfter(0);
    Multiport& read = *holder;
    tevexp::ResetAllocationFailure();
    return read;
  }
  // Null either when CreateConnectionPort answers null or when the port it makes is not of this
  // fixture's Port type.
  Port* Create(const char* name, unsigned n = 0) {
    QX_PortType* port = multiport.CreateConnectionPort(name, n);
    return port ? dynamic_cast<Port*>(port) : nullptr;
  }

  Multiport multiport;
  // Bound once to the member array, so every test can read the array's direction, export marking
  // and host port type directly.
  QX_ARRAY_S<Port, Port>& connections = multiport.CONNECTION;
};

// The three multiport types of each port type behave alike: every test runs
// over all nine.
using NineMultiports =
    ::testing::Types<QX_QX_MICONTROLPORT, QX_QX_MOCONTROLPORT, QX_QX_MIOCONTROLPORT, QX_QX_MIGENERICPORT,
                     QX_QX_MOGENERICPORT, QX_QX_MIOGENERICPORT, QX_QX_MICONNECTIONPORT,
                     QX_QX_MOCONNECTIONPORT, QX_QX_MIOCONNECTIONPORT>;
// Each TYPED_TEST below runs once for every type in the list, each with a fresh fixture.
TYPED_TEST_SUITE(MultiportType, NineMultiports);

TYPED_TEST(MultiportType, ANewMultiportDeclaresItsConnectionArrayAndCountsItself) {
  std::vector<tevexp::DeclaredProperty> declared = tevexp::DeclaredProperties(this->multiport);
  ASSERT_EQ(declared.size(), 1u);
  EXPECT_EQ(declared[0].name, "CONNECTION");
  EXPECT_EQ(declared[0].description, "Active Multiport connections");
  EXPECT_EQ(declared[0].direction, 0);
  EXPECT_EQ(declared[0].kind, "array");
  EXPECT_EQ(declared[0].object, &this->connections);
  EXPECT_EQ(declared[0].object->Owner(), &this->multiport);
  EXPECT_TRUE(this->multiport.IsAMultiport());
  EXPECT_STREQ(this->multiport.QX_DefaultDESCRIPTION(), QX_MULTIPORT_BaseType::QX_ContainerId());
  EXPECT_EQ(&*this->multiport, &this->multiport);

  // With no connections yet, the multiport counts itself as its only port.
  EXPECT_EQ(this->multiport.PortCount(true), 1);
  int counter = 0;
  // A counter of 0 hands out the multiport itself and lowers the counter by one, to -1.
  EXPECT_EQ(this->multiport.GetPort(counter, true), &this->multiport);
  EXPECT_EQ(counter, -1);
}

TYPED_TEST(MultiportType, ConnectionPortsAreMadeOnceUnderTheirNamesAndHandedOutInOrder) {
  using Port = typename TestFixture::Port;
  Port* b = this->Create("b", 2);
  Port* a = this->Create("a", 1);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  // Made with the construct flag on: declared like a port built alone.
  Port alone(true);
  EXPECT_EQ(a->Properties().size(), alone.Properties().size());
  EXPECT_EQ(a->Owner(), &this->connections);
  EXPECT_EQ(this->multiport.FindConnectionPort("a"), a);
  // The set reads "a" then "b" even though b was made first, so its order does not follow
  // creation.
  EXPECT_EQ(this->Names(), QX_StrSetValue("a\"b\""));

  // One for the multiport plus one for each of the two connections.
  EXPECT_EQ(this->multiport.PortCount(false), 3);
  struct Case {
    int counter;
    QX_PortType* port;
    int counterAfter;
  };
  // A counter of 0 or below hands out the multiport and is lowered by one, except INT_MIN, which
  // stays put rather than wrapping. A counter of 1 gives a and 2 gives b, both leaving 0. Past the
  // end the answer is null and the counter drops by the three ports: 3 leaves 0, INT_MAX leaves
  // INT_MAX - 3.
  const Case cases[] = {
      {0, &this->multiport, -1}, {-5, &this->multiport, -6}, {INT_MIN, &this->multiport, INT_MIN},
      {1, a, 0},                 {2, b, 0},                  {3, nullptr, 0},
      {INT_MAX, nullptr, INT_MAX - 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counter);
    int counter = c.counter;
    EXPECT_EQ(this->multiport.GetPort(counter, true), c.port);
    EXPECT_EQ(counter, c.counterAfter);
  }
}

TYPED_TEST(MultiportType, CreatingOneNameTwiceRepeatsEveryStep) {
  this->multiport.SetDirection(4);
  auto* first = this->Create("feed");
  EXPECT_EQ(this->connections.Direction(), 4);
  // A later change of direction reaches the array at the next creation only.
  this->multiport.SetDirection(8);
  EXPECT_EQ(this->connections.Direction(), 4);
  auto* second = this->Create("feed");
  EXPECT_EQ(this->connections.Direction(), 8);
  // The second creation finds the port the first made, so the set keeps one name and the count
  // stays at the multiport plus one.
  EXPECT_EQ(first, second);
  EXPECT_EQ(this->Names(), QX_StrSetValue("feed\""));
  EXPECT_EQ(this->multiport.PortCount(false), 2);
}

TYPED_TEST(MultiportType, AnExportedMultiportPassesItsHostPortTypeOn) {
  // Without any unmarking, creating a connection marks the array for export and gives it the
  // multiport's host port type.
  this->multiport.HostPortType(7);
  this->Create("a");
  EXPECT_TRUE(this->connections.IsToBeExported());
  EXPECT_EQ(this->connections.HostPortType(), 7);
}

TYPED_TEST(MultiportType, AMultiportNotToBeExportedUnmarksTheArrayAndLeavesItsHostPortType) {
  // Once the multiport is unmarked, the array is unmarked too and its host port type stays at 0
  // rather than taking the 7.
  this->multiport.HostPortType(7);
  this->multiport.UnsetIsToBeExported();
  this->Create("a");
  EXPECT_FALSE(this->connections.IsToBeExported());
  EXPECT_EQ(this->connections.HostPortType(), 0);
}

TYPED_TEST(MultiportType, FindingANewNameMakesItsPortButLeavesNamesAndMarkingAlone) {
  this->multiport.SetDirection(4);
  this->multiport.UnsetIsToBeExported();
  // Looking up an unknown name makes its port but records no name and passes neither the direction
  // (4) nor the unmarking on to the array.
  QX_PortType* port = this->multiport.FindConnectionPort("unnamed");
  EXPECT_NE(port, nullptr);
  EXPECT_EQ(this->Names().SetSize(), 0);
  EXPECT_EQ(this->connections.Direction(), 0);
  EXPECT_TRUE(this->connections.IsToBeExported());
  // A later creation under the same name answers the port the lookup already made.
  EXPECT_EQ(this->multiport.CreateConnectionPort("unnamed", 0), port);
}

TYPED_TEST(MultiportType, NullNameIsNoConnection) {
  this->multiport.SetDirection(4);
  // Neither call takes a null name, and the direction (4) stays off the array, so it is passed on
  // only when a name is given.
  EXPECT_EQ(this->multiport.CreateConnectionPort(nullptr, 0), nullptr);
  EXPECT_EQ(this->multiport.FindConnectionPort(nullptr), nullptr);
  EXPECT_EQ(this->Names().SetSize(), 0);
  EXPECT_EQ(this->multiport.PortCount(false), 1);
  EXPECT_EQ(this->connections.Direction(), 0);
}

TYPED_TEST(MultiportType, EmptyAndVeryLongNamesAreNamesLikeAnyOther) {
  const std::string longName(100000, 'n');
  auto* empty = this->Create("");
  auto* longest = this->Create(longName.c_str());
  ASSERT_NE(empty, nullptr);
  ASSERT_NE(longest, nullptr);
  EXPECT_NE(empty, longest);
  EXPECT_EQ(this->multiport.FindConnectionPort(""), empty);
  EXPECT_EQ(this->multiport.FindConnectionPort(longName.c_str()), longest);
  EXPECT_EQ(this->Names().SetSize(), 2);
  // The set's >= with a text answers 1 here for each name it holds, the empty one included.
  EXPECT_EQ(this->Names() >= "", 1);
  EXPECT_EQ(this->Names() >= longName.c_str(), 1);
}

TYPED_TEST(MultiportType, APortThatCannotBeAllocatedReachesTheHostAsNull) {
  tevexp::FailAllocationsAfter(0);
  QX_PortType* port = this->multiport.CreateConnectionPort("a", 0);
  tevexp::ResetAllocationFailure();
  EXPECT_EQ(port, nullptr);
  // So the failed creation leaves a name without a port. Once allocation works again, the lookup
  // below makes the port, bringing the count to two.
  EXPECT_EQ(this->Names() >= "a", 1);  // the name went in before the lookup
  EXPECT_NE(this->multiport.FindConnectionPort("a"), nullptr);
  EXPECT_EQ(this->multiport.PortCount(false), 2);
}

// Holders whose multiport could not be made share a read-only stand-in: a
// connection asked of it is refused, and the next holder finds it as it was.
TYPED_TEST(MultiportType, TheStandInOfAMultiportThatCouldNotBeMadeStaysAsItWas) {
  QX_Virtual<TypeParam> first, second;
  TypeParam& firstRead = this->ReadWithoutStorage(first);
  TypeParam& secondRead = this->ReadWithoutStorage(second);
  ASSERT_EQ(&firstRead, &secondRead);
  auto state = [&] {
    auto& connections = secondRead.CONNECTION;
    return std::tuple(secondRead.ConnectionNameSet().v().SetSize(), connections.Direction(),
                      connections.IsToBeExported(), connections.HostPortType(), connections.ElementVector().Elements());
  };
  // The snapshot is compared after each call, so any change to names, marking or elements shows as
  // a mismatch.
  const auto before = state();
  EXPECT_EQ(std::get<0>(before), 0);
  EXPECT_EQ(firstRead.CreateConnectionPort("one", 0), nullptr);
  EXPECT_EQ(state(), before);
  EXPECT_EQ(secondRead.FindConnectionPort("one"), nullptr);
  EXPECT_EQ(state(), before);
}

// Nor does the stand-in's own array take a connection's name, whichever way
// it is asked (each is counted as an object not made), nor does the stand-in
// take what a real multiport is assigned onto it.
TYPED_TEST(MultiportType, TheStandInsArrayTakesNoNameAndTheStandInIsNotAssigned) {
  QX_Virtual<TypeParam> first, second;
  TypeParam& firstRead = this->ReadWithoutStorage(first);
  TypeParam& secondRead = this->ReadWithoutStorage(second);
  ASSERT_EQ(&firstRead, &secondRead);
  auto state = [&] {
    const auto& connections = secondRead.CONNECTION;
    return std::tuple(secondRead.ConnectionNameSet().v(), connections.IndexValues(),
                      connections.ElementVector().Elements());
  };
  const auto before = state();
  {
    // The watch reports, through Failed(), a lookup that answered an object not made. Both lookups
    // return the same address, so nothing new is made between them.
    qx::MissingObjectWatch watch;
    EXPECT_EQ(&firstRead.CONNECTION("one"), &firstRead.CONNECTION("one"));
    EXPECT_TRUE(watch.Failed());
  }
  EXPECT_EQ(firstRead.CONNECTION.Find("two"), nullptr);
  // The element is named by the text of its index tuple, with the string index quoted inside the
  // parentheses.
  firstRead.CONNECTION.CreateMissingArrayElement("(\"three\")");
  EXPECT_EQ(state(), before);

  ASSERT_NE(this->Create("real"), nullptr);
  // Assigning a real multiport that holds "real" leaves the state unchanged, and the name cannot
  // be found on the second holder's read either.
  firstRead = this->multiport;
  EXPECT_EQ(state(), before);
  EXPECT_EQ(secondRead.FindConnectionPort("real"), nullptr);
}

TYPED_TEST(MultiportType, DumpStructureIsThePortDump) {
  this->multiport.DumpStructure();
  // One call to DumpStructure counts exactly one dump.
  EXPECT_EQ(this->multiport.DumpCount(), 1);
}

TYPED_TEST(MultiportType, AVirtualDefaultIsANewMultiportWithItsArrayDeclared) {
  QX_Virtual<TypeParam> property;
  // Each call makes a separate multiport with no references. The caller owns it, which is why both
  // are deleted below.
  QX_Type* first = property.NewDefaultVirtual();
  QX_Type* second = property.NewDefaultVirtual();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  auto* multiport = dynamic_cast<TypeParam*>(first);
  ASSERT_NE(multiport, nullptr);
  EXPECT_EQ(multiport->RefCount(), 0u);
  ASSERT_EQ(multiport->Properties().size(), 1u);
  EXPECT_EQ(multiport->Properties()[0], &multiport->CONNECTION);
  EXPECT_NE(multiport->CreateConnectionPort("a", 0), nullptr);
  delete first;
  delete second;

  tevexp::FailAllocationsAfter(0);
  // With allocation failing, the default is answered as null.
  EXPECT_EQ(property.NewDefaultVirtual(), nullptr);
  tevexp::ResetAllocationFailure();
}

TYPED_TEST(MultiportType, AnAssignedMultiportTakesTheNamesButMakesItsOwnPorts) {
  QX_PortType* original = this->Create("a");
  TypeParam copy;
  // Assignment copies the name set, but the port found under "a" on the copy is a new one, owned
  // by the copy's own array.
  copy = this->multiport;
  EXPECT_EQ(copy.ConnectionNameSet().v(), QX_StrSetValue("a\""));
  QX_PortType* own = copy.FindConnectionPort("a");
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, original);
  EXPECT_EQ(own->Owner(), &copy.CONNECTION);
  // The copy declares CONNECTION once, with no second declaration added by the assignment.
  ASSERT_EQ(copy.Properties().size(), 1u);  // its own declaration, once
  EXPECT_EQ(copy.Properties()[0], &copy.CONNECTION);
}

TEST(Multiport, AGenericPortConnectionDeclaresItsFlagsAndComponentList) {
  QX_QX_MIOGENERICPORT multiport;
  auto* port = dynamic_cast<QX_GENERICPORT*>(multiport.CreateConnectionPort("a", 0));
  ASSERT_NE(port, nullptr);
  // A generic port made as a connection declares exactly these three properties, in this order.
  std::vector<tevexp::DeclaredProperty> declared = tevexp::DeclaredProperties(*port);
  ASSERT_EQ(declared.size(), 3u);
  EXPECT_EQ(declared[0].name, "ISCONNECTED");
  EXPECT_EQ(declared[1].name, "ISLINKED");
  EXPECT_EQ(declared[2].name, "COMPONENTLIST");
}

}  // namespace
