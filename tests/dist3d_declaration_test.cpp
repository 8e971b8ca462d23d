// The 3-D distribution up to its equations: declaration, identity, exports,
// array dimensions and the two-pass sizing of its index sets.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <typeinfo>
#include <vector>

#include "qxbase/distributions/dist1d/distribution1d.h"
#include "qxbase/distributions/dist3d/distribution3d.h"
#include "tests/domain_test_support.h"
#include "tests/type_declaration.h"

using namespace domain_test;

namespace {

using Dist3D = QX_DISTRIBUTION3D;

using declaration::AllocationFailure;

// One domain of the box. The domain's own order is fixed only when 2; the
// distribution's order and used order are fixed from outside when not -1.
struct AxisSetup {
  const char* method = "BFD1";
  int sections = 1;
  int domainOrder = 1;
  int order = -1;
  int orderUsed = -1;
};

struct BoxSetup {
  AxisSetup x, y, z;
  const char* integrals = nullptr;  // members, each followed by a double quote
};

// Three laid-out domains and a distribution over them, after SetDims and one
// run of the assignments: the second pass alone must give the final sizes.
class Box {
 public:
  // The steps run in a fixed order for each axis: the domain is fixed and prepared, then bound to
  // the distribution, and only then are the distribution's own parameters for that axis fixed.
  // Once all three axes are done, INTEGRALS is fixed and the distribution is prepared, so every
  // assignment reads domains that are already laid out.
  explicit Box(const BoxSetup& setup) : dist(DISTRIBUTION3DFactory()) {
    // Index 0, 1 and 2 stand for x, y and z here, the same as in Reference, Order and OrderUsed,
    // so one loop can set up all three axes.
    const AxisSetup* axes[] = {&setup.x, &setup.y, &setup.z};
    for (int a = 0; a < 3; ++a) {
      domains[a] = NewDomain();
      QX_DOMAIN& domain = *domains[a];
      tevexp::Fix(domain.DISCRETIZATIONMETHOD, axes[a]->method);
      tevexp::Fix(domain.NUMSECTIONS, axes[a]->sections);
      // Any value other than 2 leaves HIGHESTORDERDERIVATIVE unfixed, so the domain keeps whatever
      // it assigns itself.
      if (axes[a]->domainOrder == 2) tevexp::Fix(domain.HIGHESTORDERDERIVATIVE, 2);
      tevexp::Prepare(domain);
      // A failed bind is reported but does not stop construction, so the remaining axes are still
      // set up.
      EXPECT_TRUE(tevexp::Bind(Reference(a), &domain));
      // A negative value leaves the parameter unfixed, so the distribution's assignments compute
      // it from the domain.
      if (axes[a]->order >= 0) tevexp::Fix(Order(a), axes[a]->order);
      if (axes[a]->orderUsed >= 0) tevexp::Fix(OrderUsed(a), axes[a]->orderUsed);
    }
    // With a null string INTEGRALS stays unfixed and takes whatever value its assignment gives.
    if (setup.integrals) tevexp::Fix(dist->INTEGRALS, QX_StrSetValue(setup.integrals));
    tevexp::Prepare(*dist, 1);
  }

  // axis must be 0, 1 or 2, because std::array's operator[] does not check its index.
  QX_External<QX_DOMAIN>& Reference(int axis) {
    // The temporary array holds pointers to members, so the reference returned points into the
    // distribution and not into the temporary.
    return *std::array{&dist->XDOMAIN, &dist->YDOMAIN, &dist->ZDOMAIN}[axis];
  }
  QX_INTEGERPARAMETER& Order(int axis) {
    return *std::array{&dist->HIGHESTORDERXDERIVATIVE, &dist->HIGHESTORDERYDERIVATIVE,
                       &dist->HIGHESTORDERZDERIVATIVE}[axis];
  }
  QX_INTEGERPARAMETER& OrderUsed(int axis) {
    return *std::array{&dist->HIGHESTORDERXDERIVATIVEUSED, &dist->HIGHESTORDERYDERIVATIVEUSED,
                       &dist->HIGHESTORDERZDERIVATIVEUSED}[axis];
  }

  // Members are destroyed in reverse order of declaration, so dist goes before domains and never
  // outlives the domains it is bound to.
  Owned<QX_DOMAIN> domains[3];  // released after the distribution
  Owned<Dist3D> dist;
};

// Declaration -----------------------------------------------------------------

// The properties in declaration order: each array comes right after its
// internal index sets.
const std::vector<declaration::PropertyRow> kProperties = declaration::WithArrays(
    declaration::LeadingRows("XYZ",
                             "Integrals to be calculated. Valid values: idx, idy, idz, idxdy, idxdz, idydz, idxdydz"),
    {
        {"DDX", {1, 2, 3}, "derivative array", "1st-order partial deriv wrt x"},
        {"DDY", {1, 2, 3}, "derivative array", "1st-order partial deriv wrt y"},
        {"DDZ", {1, 2, 3}, "derivative array", "1st-order partial deriv wrt z"},
        {"D2DX2", {1, 2, 3}, "derivative array", "2nd-order partial deriv wrt x"},
        {"D2DY2", {1, 3}, "derivative array", "2nd-order partial deriv wrt y"},
        {"D2DZ2", {1, 2}, "derivative array", "2nd-order partial deriv wrt z"},
        {"IDX", {1, 2, 3}, "variable array", "integral of distributed variable wrt x"},
        {"IDY", {1, 2, 3}, "variable array", "integral of distributed variable wrt y"},
        {"IDZ", {1, 2, 3}, "variable array", "integral of distributed variable wrt z"},
        {"IDXDY", {1, 2, 3}, "variable array", "integral of distributed variable wrt x and y"},
        {"IDXDZ", {1, 2, 3}, "variable array", "integral of distributed variable wrt x and z"},
        {"IDYDZ", {1, 2, 3}, "variable array", "integral of distributed variable wrt y and z"},
        {"IDXDYDZ", {1, 2, 3}, "variable array", "integral of distributed variable wrt x, y and z"},
    });

TEST(Distribution3DDeclaration, SixtySevenPropertiesInTheirOrderWithKindsDirectionsAndDescriptions) {
  // The thirteen listed arrays and the 37 index sets listed with them give 50 rows, so the leading
  // rows supply the other 17. Only D2DY2 and D2DZ2 list two own sets each, because their y and z
  // sets are the domains' interiors.
  ASSERT_EQ(kProperties.size(), 67u);
  Owned<Dist3D> made(DISTRIBUTION3DFactory());
  declaration::ExpectDeclared(*made, kProperties);

  // Built with false, the object declares nothing until Construct runs. Both construction paths
  // must end with the same table.
  Dist3D later(false);
  EXPECT_TRUE(tevexp::DeclaredProperties(later).empty());
  later.Construct();
  declaration::ExpectDeclared(later, kProperties);
}

// The sample covers the first and last members along with sets, parameters and arrays. Each name
// must resolve to the member's own address.
TEST(Distribution3DDeclaration, DeclaredPropertiesAreTheMembers) {
  Dist3D dist;
  const std::pair<const char*, QX_Containable*> members[] = {
      {"ZDOMAIN", &dist.ZDOMAIN},           {"VALUE", &dist.VALUE},
      {"QX_VALUE_SET3", &dist.QX_VALUE_SET3}, {"HIGHESTORDERYDERIVATIVEUSED", &dist.HIGHESTORDERYDERIVATIVEUSED},
      {"QX_D2DY2_SET3", &dist.QX_D2DY2_SET3}, {"D2DY2", &dist.D2DY2},
      {"QX_D2DZ2_SET2", &dist.QX_D2DZ2_SET2}, {"D2DZ2", &dist.D2DZ2},
      {"QX_IDXDZ_SET1", &dist.QX_IDXDZ_SET1}, {"IDXDYDZ", &dist.IDXDYDZ},
  };
  for (const auto& [name, member] : members) EXPECT_EQ(tevexp::Property(dist, name), member) << name;
}

// SetUpEquations returns the running count, here 4, and takes m_stLastGroup, here 23, as its group
// base. The static is reset to 0 before the copy, so a GroupBase of 23 on the copy can only come
// from the assignment.
TEST(Distribution3DDeclaration, AssignmentCopiesTheGroupBaseAndCounts) {
  Dist3D source;
  tevexp::HostState(source).runningCount = 4;
  // The value is shared by every instance, so it is put back to 0 at once and no later
  // construction sees 23.
  QX_ModelType::m_stLastGroup = 23;
  ASSERT_EQ(source.SetUpEquations(), 4);
  QX_ModelType::m_stLastGroup = 0;
  Dist3D copy;
  copy = source;
  EXPECT_EQ(copy.GroupBase(), 23);
  EXPECT_EQ(copy.LocalEqnCount(), source.LocalEqnCount());
  EXPECT_EQ(copy.LocalNonZeroCount(), source.LocalNonZeroCount());
}

// Identity and exports ------------------------------------------------------------

constexpr const char* kId = "Model DISTRIBUTION3D\t2006.5";

// The match ignores case but needs the whole id with its tab. A space instead of the tab, a
// missing suffix, empty input or null all answer false.
TEST(Distribution3DIdentity, AnswersForItsOwnIdWithoutRegardToCase) {
  Dist3D dist;
  const std::pair<const char*, bool> cases[] = {
      {"Model DISTRIBUTION3D\t2006.5", true},  {"model distribution3d\t2006.5", true},
      {"MODEL DISTRIBUTION3D\t2006.5", true},  {"Model DISTRIBUTION3D", false},
      {"Model DISTRIBUTION3D 2006.5", false},  {"DISTRIBUTION3D", false},
      {"Model DISTRIBUTION2D\t2006.5", false}, {"Model DISTRIBUTION1D\t2006.5", false},
      {"Model DOMAIN\t2006.5", false},         {"", false},
      {nullptr, false},
  };
  // A null char* cannot be streamed, so a null id is labelled "null" in the failure message.
  for (const auto& [id, expected] : cases) EXPECT_EQ(dist.ContainerDerivesFrom(id), expected) << (id ? id : "null");
  EXPECT_STREQ(Dist3D::QX_ContainerId(), kId);
  EXPECT_STREQ(dist.QX_DefaultDESCRIPTION(), kId);
}

// typeid(...).name() gives the mangled type name, so prefixing _ZTV gives the symbol of that
// type's vtable. The container id is checked by its mangled name because it is defined out of
// line.
TEST(Distribution3DExports, EntryPointsDataAndTheOutOfLineContainerId) {
  declaration::ExpectExported({
      "DISTRIBUTION3DFactory",
      "DISTRIBUTION3DPropertyInfo",
      "_CompatibilityDISTRIBUTION3D",
      "_JacDataDISTRIBUTION3D",
      "_ZN17QX_DISTRIBUTION3D14QX_ContainerIdEv",
      std::string("_ZTV") + typeid(Dist3D).name(),
      std::string("_ZTV") + typeid(QX_External<Dist3D>).name(),
      std::string("_ZTV") + typeid(QX_Virtual<Dist3D>).name(),
  });

  EXPECT_EQ(_CompatibilityDISTRIBUTION3D, 5);
  EXPECT_EQ(_JacDataDISTRIBUTION3D.version, 22);
  // The info is a pointer to a zero, and every call returns the same pointer.
  int* info = DISTRIBUTION3DPropertyInfo();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(*info, 0);
  EXPECT_EQ(DISTRIBUTION3DPropertyInfo(), info);
}

TEST(Distribution3DExports, FactoryGivesOneReferenceOrNullWithoutStorage) {
  Owned<Dist3D> made(DISTRIBUTION3DFactory());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->RefCount(), 1u);

  // While failure is in scope the factory must return null and leave the live-allocation count as
  // it was, so nothing built partway is left behind.
  const long live = tevexp::LiveAllocations();
  AllocationFailure failure(0);
  EXPECT_EQ(DISTRIBUTION3DFactory(), nullptr);
  EXPECT_EQ(tevexp::LiveAllocations(), live);
}

TEST(Distribution3DExports, ExternalAndVirtualInstancesNameBindAndMakeTheType) {
  // Takes the declared property count and also the factory of a different distribution type.
  declaration::ExpectReferenceInstances(kId, kProperties.size(), DISTRIBUTION3DFactory, DISTRIBUTION1DFactory);
}

// SetDims -------------------------------------------------------------------------

TEST(Distribution3DSetDims, BindsEachArrayToItsSetsAndTheSecondDerivativesToTheDomainsOwnInteriors) {
  // Default setup: three BFD1 domains of one section each, with INTEGRALS unfixed.
  Box box({});
  Dist3D& d = *box.dist;
  QX_DOMAIN& y = *box.domains[1];
  QX_DOMAIN& z = *box.domains[2];
  const struct {
    const char* array;
    QX_Matrix& matrix;
    std::array<QX_Set*, 3> sets;
  } bindings[] = {
      {"VALUE", *d.VALUE, {&d.QX_VALUE_SET1, &d.QX_VALUE_SET2, &d.QX_VALUE_SET3}},
      {"DDX", d.DDX, {&d.QX_DDX_SET1, &d.QX_DDX_SET2, &d.QX_DDX_SET3}},
      {"DDY", d.DDY, {&d.QX_DDY_SET1, &d.QX_DDY_SET2, &d.QX_DDY_SET3}},
      {"DDZ", d.DDZ, {&d.QX_DDZ_SET1, &d.QX_DDZ_SET2, &d.QX_DDZ_SET3}},
      {"D2DX2", d.D2DX2, {&d.QX_D2DX2_SET1, &d.QX_D2DX2_SET2, &d.QX_D2DX2_SET3}},
      {"D2DY2", d.D2DY2, {&d.QX_D2DY2_SET1, &y.INTERIOR, &d.QX_D2DY2_SET3}},
      {"D2DZ2", d.D2DZ2, {&d.QX_D2DZ2_SET1, &d.QX_D2DZ2_SET2, &z.INTERIOR}},
      {"IDX", d.IDX, {&d.QX_IDX_SET1, &d.QX_IDX_SET2, &d.QX_IDX_SET3}},
      {"IDY", d.IDY, {&d.QX_IDY_SET1, &d.QX_IDY_SET2, &d.QX_IDY_SET3}},
      {"IDZ", d.IDZ, {&d.QX_IDZ_SET1, &d.QX_IDZ_SET2, &d.QX_IDZ_SET3}},
      {"IDXDY", d.IDXDY, {&d.QX_IDXDY_SET1, &d.QX_IDXDY_SET2, &d.QX_IDXDY_SET3}},
      {"IDXDZ", d.IDXDZ, {&d.QX_IDXDZ_SET1, &d.QX_IDXDZ_SET2, &d.QX_IDXDZ_SET3}},
      {"IDYDZ", d.IDYDZ, {&d.QX_IDYDZ_SET1, &d.QX_IDYDZ_SET2, &d.QX_IDYDZ_SET3}},
      {"IDXDYDZ", d.IDXDYDZ, {&d.QX_IDXDYDZ_SET1, &d.QX_IDXDYDZ_SET2, &d.QX_IDXDYDZ_SET3}},
  };
  for (const auto& binding : bindings) {
    // DeclaredSet(k) is the k-th index set the array is declared over. k is streamed so a failure
    // names the position.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(binding.matrix.DeclaredSet(k), binding.sets[k]) << binding.array << k;
  }
  // Building the box runs SetDims exactly once.
  EXPECT_EQ(tevexp::HostState(d).setDimsCalls, 1);

  // Rebound to another domain, D2DY2 leaves the old interior for the new one.
  Owned<QX_DOMAIN> other = NewDomain();
  tevexp::Prepare(*other);
  // The counts are taken before rebinding, so the test sees exactly one dependent leaving the old
  // interior and one joining the new.
  const std::size_t oldDependents = y.INTERIOR.DependentCount();
  const std::size_t newDependents = other->INTERIOR.DependentCount();
  ASSERT_TRUE(tevexp::Bind(d.YDOMAIN, other.get()));
  d.SetDims();
  EXPECT_EQ(d.D2DY2.DeclaredSet(1), &other->INTERIOR);
  EXPECT_EQ(y.INTERIOR.DependentCount(), oldDependents - 1);
  EXPECT_EQ(other->INTERIOR.DependentCount(), newDependents + 1);
  // other is declared after box and so is destroyed first. Binding back to y and calling SetDims
  // drops the distribution's dependency on other's interior before that happens.
  ASSERT_TRUE(tevexp::Bind(d.YDOMAIN, &y));
  d.SetDims();
}

// ExecuteAssignments --------------------------------------------------------------

struct SetCase {
  // statement is the number of the assignment expected to have set the set last.
  QX_INTEGERSET& set;
  int statement;
  std::vector<int> members;
};

// The trace names the set, so any mismatch in members or statement shows which set failed.
void ExpectSets(const std::vector<SetCase>& cases) {
  for (const SetCase& c : cases) {
    SCOPED_TRACE(c.set.Name());
    EXPECT_EQ(Members(c.set.v()), c.members);
    EXPECT_EQ(c.set.LastStatement(), c.statement);
  }
}

TEST(Distribution3DAssignments, FortySetStatementsOnThreeDifferentDomains) {
  // x: OCFE2, 8 intervals, interior {1,3,5,7}; y: OCFE3, 9 intervals,
  // interior {1,2,4,5,7,8}; z: BFD2 in two sections, 16 intervals. The x and y
  // domains are laid out for second derivatives, z for first.
  Box box({.x = {.method = "OCFE2", .domainOrder = 2},
           .y = {.method = "OCFE3", .domainOrder = 2},
           .z = {.method = "BFD2", .sections = 2},
           .integrals = "idxdy\""});
  Dist3D& d = *box.dist;
  // The "all" vectors are node 0, the domain's interior and the last node. For z's layout this is
  // every node from 0 to 16, the same as everyZ.
  const std::vector<int> allX = {0, 1, 3, 5, 7, 8}, allY = {0, 1, 2, 4, 5, 7, 8, 9}, allZ = Span(0, 16);
  const std::vector<int> everyX = Span(0, 8), everyY = Span(0, 9), everyZ = Span(0, 16), none;
  // Only idxdy is requested. It widens IDX_SET1 and IDXDY_SET1 to every x node, while the other
  // integral first sets stay empty. D2DZ2_SET1 stays {0} because the z used order is 1.
  ExpectSets({
      {d.QX_VALUE_SET1, 1, everyX},     {d.QX_VALUE_SET2, 2, everyY},     {d.QX_VALUE_SET3, 3, everyZ},
      {d.QX_DDX_SET1, 4, everyX},       {d.QX_DDX_SET2, 5, everyY},       {d.QX_DDX_SET3, 6, everyZ},
      {d.QX_DDY_SET1, 7, everyX},       {d.QX_DDY_SET2, 8, everyY},       {d.QX_DDY_SET3, 9, everyZ},
      {d.QX_DDZ_SET1, 10, everyX},      {d.QX_DDZ_SET2, 11, everyY},      {d.QX_DDZ_SET3, 12, everyZ},
      {d.QX_D2DX2_SET1, 13, {1, 3, 5, 7}},
      {d.QX_D2DX2_SET2, 14, allY},      {d.QX_D2DX2_SET3, 15, allZ},
      {d.QX_D2DY2_SET1, 16, allX},      {d.QX_D2DY2_SET3, 17, allZ},
      {d.QX_D2DZ2_SET1, 18, {0}},       {d.QX_D2DZ2_SET2, 19, allY},
      {d.QX_IDX_SET1, 20, everyX},      {d.QX_IDX_SET2, 21, everyY},      {d.QX_IDX_SET3, 22, everyZ},
      {d.QX_IDY_SET1, 23, none},        {d.QX_IDY_SET2, 24, everyY},      {d.QX_IDY_SET3, 25, everyZ},
      {d.QX_IDZ_SET1, 26, none},        {d.QX_IDZ_SET2, 27, everyY},      {d.QX_IDZ_SET3, 28, everyZ},
      {d.QX_IDXDY_SET1, 29, everyX},    {d.QX_IDXDY_SET2, 30, everyY},    {d.QX_IDXDY_SET3, 31, everyZ},
      {d.QX_IDXDZ_SET1, 32, none},      {d.QX_IDXDZ_SET2, 33, everyY},    {d.QX_IDXDZ_SET3, 34, everyZ},
      {d.QX_IDYDZ_SET1, 35, none},      {d.QX_IDYDZ_SET2, 36, everyY},    {d.QX_IDYDZ_SET3, 37, everyZ},
      {d.QX_IDXDYDZ_SET1, 38, none},    {d.QX_IDXDYDZ_SET2, 39, everyY},  {d.QX_IDXDYDZ_SET3, 40, everyZ},
  });
  // Each used order follows its domain's layout: 2 for x and y, 1 for z.
  EXPECT_EQ(d.HIGHESTORDERXDERIVATIVEUSED.v(), 2);
  EXPECT_EQ(d.HIGHESTORDERYDERIVATIVEUSED.v(), 2);
  EXPECT_EQ(d.HIGHESTORDERZDERIVATIVEUSED.v(), 1);

  // The base runs one level down; its result comes back unchanged, and the
  // statements run whatever it was.
  tevexp::HostState(d).executeAssignmentsResult = -9;
  tevexp::Fix(d.HIGHESTORDERZDERIVATIVEUSED, 2);
  EXPECT_EQ(d.ExecuteAssignments(7, 3), -9);
  EXPECT_EQ(tevexp::HostState(d).lastExecuteA, 6);
  EXPECT_EQ(tevexp::HostState(d).lastExecuteB, 3);
  EXPECT_EQ(Members(d.QX_D2DZ2_SET1.v()), allX);
  // Its own assignments left alone, the unfixed INTEGRALS falls back to "None".
  tevexp::SetValue(d.INTEGRALS, QX_StrSetValue("idxdy\""));
  d.INTEGRALS.Unfix();
  d.ExecuteAssignments(0, 0);
  EXPECT_EQ(d.INTEGRALS.v().StringMembers(), std::vector<std::string>{"None"});
  EXPECT_EQ(d.INTEGRALS.LastStatement(), 50);
  EXPECT_EQ(Members(d.QX_IDX_SET1.v()), none);
}

// A request also widens the arrays it depends on. idxdy and idxdz widen IDX, idydz widens IDY, and
// idxdydz widens IDX and IDXDY. A list of codes gives the union; for example idz plus idydz gives
// IDY, IDZ and IDYDZ.
TEST(Distribution3DAssignments, IntegralCodesWidenTheFirstSetsOfTheArraysTheyNeed) {
  // IDX, IDY, IDZ, IDXDY, IDXDZ, IDYDZ, IDXDYDZ: 1 for [0 : XE], 0 for empty.
  const struct {
    const char* integrals;
    std::array<int, 7> wanted;
  } cases[] = {
      {"None\"", {0, 0, 0, 0, 0, 0, 0}},
      {"idx\"", {1, 0, 0, 0, 0, 0, 0}},
      {"idy\"", {0, 1, 0, 0, 0, 0, 0}},
      {"idz\"", {0, 0, 1, 0, 0, 0, 0}},
      {"idxdy\"", {1, 0, 0, 1, 0, 0, 0}},
      {"idxdz\"", {1, 0, 0, 0, 1, 0, 0}},
      {"idydz\"", {0, 1, 0, 0, 0, 1, 0}},
      {"idxdydz\"", {1, 0, 0, 1, 0, 0, 1}},
      {"idz\"idydz\"", {0, 1, 1, 0, 0, 1, 0}},
      {"idx\"idxdydz\"", {1, 0, 0, 1, 0, 0, 1}},
      {"idx\"idy\"idz\"idxdy\"idxdz\"idydz\"idxdydz\"", {1, 1, 1, 1, 1, 1, 1}},
  };
  // y and z differ from x, so a bound read from the wrong domain shows.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.integrals);
    // x keeps the default one BFD1 section. y has two sections and z uses OCFE3, so their bounds
    // differ from x's 0 to 8.
    Box box({.x = {}, .y = {.sections = 2}, .z = {.method = "OCFE3"}, .integrals = c.integrals});
    Dist3D& d = *box.dist;
    QX_INTEGERSET* firstSets[] = {&d.QX_IDX_SET1,   &d.QX_IDY_SET1,   &d.QX_IDZ_SET1,    &d.QX_IDXDY_SET1,
                                  &d.QX_IDXDZ_SET1, &d.QX_IDYDZ_SET1, &d.QX_IDXDYDZ_SET1};
    for (int a = 0; a < 7; ++a)
      EXPECT_EQ(Members(firstSets[a]->v()), c.wanted[a] ? Span(0, 8) : std::vector<int>{}) << firstSets[a]->Name();
  }
}

TEST(Distribution3DAssignments, OrdersFromTheDomainsAndWhatIsFixedFromOutside) {
  // Per axis: the domain's order and the values fixed from outside (-1: none)
  // give the distribution's order, its used order and the statement that set
  // the used order last.
  const struct {
    int domainOrder, fixedOrder, fixedUsed;
    // usedBy is a statement number for x; y adds 1 and z adds 2, so 44 and 47 become 45 and 48 on
    // y.
    int order, used, usedBy;  // usedBy 0: fixed, so no assignment took
  } cases[] = {
      {1, -1, -1, 1, 1, 44},
      {2, -1, -1, 2, 2, 44},
      {2, 1, -1, 1, 2, 47},  // a domain laid out for second derivatives raises the used order
      {1, 2, -1, 2, 2, 44},
      {2, 0, -1, 0, 0, 44},
      {2, -1, 1, 2, 1, 0},
      {2, 1, 1, 1, 1, 0},  // the fixed used order wins over the raise
      {1, -1, 0, 1, 0, 0},
  };
  // Every domain: BFD1, 8 intervals, interior 1 to 7.
  const std::vector<int> interior = Span(1, 7), everyX = Span(0, 8), none;
  for (int axis = 0; axis < 3; ++axis) {
    for (const auto& c : cases) {
      SCOPED_TRACE("axis " + std::to_string(axis) + ", domain order " + std::to_string(c.domainOrder) + ", fixed " +
                   std::to_string(c.fixedOrder) + " / " + std::to_string(c.fixedUsed));
      BoxSetup setup;
      AxisSetup& tested = *std::array{&setup.x, &setup.y, &setup.z}[axis];
      // Only the axis under test is changed; the other two keep the default setup.
      tested = {.domainOrder = c.domainOrder, .order = c.fixedOrder, .orderUsed = c.fixedUsed};
      Box box(setup);
      Dist3D& d = *box.dist;
      EXPECT_EQ(box.Order(axis).v(), c.order);
      EXPECT_EQ(box.OrderUsed(axis).v(), c.used);
      // Only an unfixed order is assigned, by statement 41 plus the axis.
      if (c.fixedOrder < 0) {
        EXPECT_EQ(box.Order(axis).LastStatement(), 41 + axis);
      }
      // usedBy of 0 means the used order was fixed from outside, so no assignment statement is
      // checked.
      if (c.usedBy) {
        EXPECT_EQ(box.OrderUsed(axis).LastStatement(), c.usedBy + axis);
      }

      // The flags fold into the x bound whatever the axis: first derivatives
      // keep the slice 0 when off; second derivatives along x need the
      // interior, along y and z keep the slice 0.
      QX_INTEGERSET* firstDerivative[] = {&d.QX_DDX_SET1, &d.QX_DDY_SET1, &d.QX_DDZ_SET1};
      QX_INTEGERSET* secondDerivative[] = {&d.QX_D2DX2_SET1, &d.QX_D2DY2_SET1, &d.QX_D2DZ2_SET1};
      // In every case the check is made on the x bound of the array for the tested axis.
      EXPECT_EQ(Members(firstDerivative[axis]->v()), c.used > 0 ? everyX : std::vector<int>{0});
      // For the x second derivative the "off" result is empty, while y and z keep the single slice
      // {0}.
      const std::vector<int> off = axis == 0 ? none : std::vector<int>{0};
      const std::vector<int> on = axis == 0 ? interior : everyX;
      // For example, fixed used order 1 on y with domain order 2 gives used 1, so D2DY2_SET1 is
      // {0}.
      EXPECT_EQ(Members(secondDerivative[axis]->v()), c.used > 1 ? on : off);
    }
  }
}

// The domains are never bound and the distribution is never prepared, so SetDims and
// ExecuteAssignments are called directly.
TEST(Distribution3DAssignments, UnboundDomainsReadAsEmptyDomainsWithoutCrashing) {
  Owned<Dist3D> dist(DISTRIBUTION3DFactory());
  Dist3D& d = *dist;
  d.SetDims();
  // Even without a domain, the sets that would come from a domain's interior are non-null.
  EXPECT_NE(d.D2DY2.DeclaredSet(1), nullptr);
  EXPECT_NE(d.D2DZ2.DeclaredSet(2), nullptr);
  d.ExecuteAssignments(0, 0);
  // Every domain reads as one node, 0: XE = 0 makes even the integral sets {0}.
  const std::vector<int> zero = {0};
  for (QX_INTEGERSET* set : {&d.QX_VALUE_SET1, &d.QX_VALUE_SET2, &d.QX_VALUE_SET3, &d.QX_DDX_SET1,
                             &d.QX_D2DX2_SET2, &d.QX_D2DY2_SET1, &d.QX_IDX_SET1, &d.QX_IDXDYDZ_SET1}) {
    EXPECT_EQ(Members(set->v()), zero) << set->Name();
  }
  // The used order for x is 0, so the x interior slice of D2DX2 is empty rather than {0}.
  EXPECT_EQ(Members(d.QX_D2DX2_SET1.v()), std::vector<int>{});
  EXPECT_EQ(d.HIGHESTORDERXDERIVATIVEUSED.v(), 0);
}

}  // namespace
