// The 2-D distribution before its equations: identity and type test, the
// properties it declares, its exports and reference instances, the
// dimensioning of its arrays, and the index sets and derivative orders its
// assignments give.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include "qxbase/distributions/dist1d/distribution1d.h"
#include "qxbase/distributions/dist2d/distribution2d.h"
#include "tests/domain_test_support.h"
#include "tests/type_declaration.h"

namespace {

using domain_test::Members;
using domain_test::Owned;
using domain_test::Span;
using Model = QX_DISTRIBUTION2D;

// The tab between name and version is part of the identity: the case list expects a space in its
// place not to match, while differences of letter case still match.
constexpr const char* kId = "Model DISTRIBUTION2D\t2006.5";

// A domain of one section laid out by its own assignments.
struct DomainSetup {
  // Defaults give an 8-interval BFD1 layout with first derivatives, so an empty `{}` setup yields
  // the x8 node sets used throughout the tests.
  const char* method = "BFD1";
  int intervals = 8;
  int order = 1;  // HIGHESTORDERDERIVATIVE
};

// Method, spacing and order are fixed before `Prepare`, so the domain's own assignments lay out
// its nodes from them. The spacing is the reciprocal of the interval count: 8 intervals give
// 0.125, and 4 give 0.25.
Owned<QX_DOMAIN> LaidOut(const DomainSetup& setup) {
  Owned<QX_DOMAIN> domain = domain_test::NewDomain();
  tevexp::Fix(domain->DISCRETIZATIONMETHOD, setup.method);
  tevexp::Fix(*domain->SPACINGPREFERENCE, 1.0 / setup.intervals);
  tevexp::Fix(domain->HIGHESTORDERDERIVATIVE, setup.order);
  tevexp::Prepare(*domain);
  return domain;
}

// One direction of the grid: its domain and the distribution's values for it
// fixed from outside (-1: left to the assignments).
struct AxisSetup {
  DomainSetup domain{};
  // A negative value leaves the distribution's parameter to its own assignment. Zero is a real
  // value: it switches that direction's derivatives off.
  int order = -1;      // HIGHESTORDER?DERIVATIVE
  int orderUsed = -1;  // HIGHESTORDER?DERIVATIVEUSED
};

struct GridSetup {
  AxisSetup x{}, y{};
  std::vector<const char*> integrals{};  // codes fixed in INTEGRALS, if any
};

// Only negative values are skipped, so a fixed 0 still reaches the parameter and overrides the
// assignment.
void FixUnlessUnset(QX_INTEGERPARAMETER& parameter, int value) {
  if (value >= 0) tevexp::Fix(parameter, value);
}

// A 2-D distribution over two domains, prepared as a host prepares it. The
// distribution goes first, before the domains it refers to.
class Grid {
 public:
  // Both domains are laid out in the initializer list before the distribution is made. Binding and
  // all fixing happen before the single `Prepare`, so the assignments see the final inputs.
  explicit Grid(const GridSetup& setup)
      : x(LaidOut(setup.x.domain)), y(LaidOut(setup.y.domain)), dist(DISTRIBUTION2DFactory()) {
    EXPECT_TRUE(tevexp::Bind(dist->XDOMAIN, x.get()));
    EXPECT_TRUE(tevexp::Bind(dist->YDOMAIN, y.get()));
    FixUnlessUnset(dist->HIGHESTORDERXDERIVATIVE, setup.x.order);
    FixUnlessUnset(dist->HIGHESTORDERYDERIVATIVE, setup.y.order);
    FixUnlessUnset(dist->HIGHESTORDERXDERIVATIVEUSED, setup.x.orderUsed);
    FixUnlessUnset(dist->HIGHESTORDERYDERIVATIVEUSED, setup.y.orderUsed);
    // An empty code list leaves `INTEGRALS` unfixed, so its own assignment runs. The statement
    // test expects that assignment to be statement 22.
    if (!setup.integrals.empty()) {
      QX_StrSetValue codes;
      for (const char* code : setup.integrals) codes += code;
      tevexp::Fix(dist->INTEGRALS, codes);
    }
    // `Prepare` runs once, after every input is in place, as the distribution's host would run it.
    tevexp::Prepare(*dist);
  }

  // Members are built in declaration order (x, y, then dist) and destroyed in reverse. The
  // distribution is therefore released before the domains it is bound to.
  Owned<QX_DOMAIN> x, y;
  Owned<Model> dist;
};

// Looks the property up by name and casts it to the value-property base. On a miss it records a
// test failure and returns a shared static set, so the calling expectation can still run.
QX_VarParamProp& PropertyNamed(const QX_Container& model, const char* name) {
  if (auto* property = dynamic_cast<QX_VarParamProp*>(tevexp::Property(model, name))) return *property;
  ADD_FAILURE() << "no property " << name;
  static QX_INTEGERSET missing;
  return missing;
}

std::vector<int> SetNamed(const QX_Container& model, const char* name) {
  // The reference `dynamic_cast` throws `std::bad_cast` if the named property is not a set, which
  // fails the enclosing test.
  return Members(dynamic_cast<QX_Set&>(PropertyNamed(model, name)).v());
}

const std::vector<int> kEmpty = {};
const std::vector<int> kZero = {0};

// Identity --------------------------------------------------------------------

TEST(Distribution2DIdentity, TypeTestsOfTheOneAndTwoDimensionalDistributions) {
  // One instance of each dimension checks that every identity string is recognised by exactly the
  // class it names.
  QX_DISTRIBUTION1D line;
  Model grid;
  struct Case {
    const char* id;
    bool line, grid;
  };
  // Each row gives the expected derivation result for the 1-D and the 2-D instance. The plain
  // container identity is expected to match neither.
  const Case cases[] = {
      {kId, false, true},
      {"model distribution2d\t2006.5", false, true},
      {"MODEL DISTRIBUTION2D\t2006.5", false, true},
      {"Model DISTRIBUTION1D\t2006.5", true, false},
      {"model Distribution1D\t2006.5", true, false},
      {"Model DISTRIBUTION2D 2006.5", false, false},
      {"Model DISTRIBUTION3D\t2006.5", false, false},
      {"Model DOMAIN\t2006.5", false, false},
      {QX_Type::QX_ContainerId(), false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(line.ContainerDerivesFrom(c.id), c.line);
    EXPECT_EQ(grid.ContainerDerivesFrom(c.id), c.grid);
  }
  // The identity is checked as text here. The `EXPECT_EQ` calls below compare `char` pointers, so
  // they require the default description to be the very string the identity function returns, on
  // every call.
  EXPECT_STREQ(Model::QX_ContainerId(), kId);
  EXPECT_EQ(grid.QX_DefaultDESCRIPTION(), Model::QX_ContainerId());
  EXPECT_EQ(grid.QX_DefaultDESCRIPTION(), grid.QX_DefaultDESCRIPTION());
  EXPECT_EQ(line.QX_DefaultDESCRIPTION(), QX_DISTRIBUTION1D::QX_ContainerId());
  EXPECT_STREQ(line.QX_DefaultDESCRIPTION(), "Model DISTRIBUTION1D\t2006.5");
  // Dereferencing the model yields the model object itself.
  EXPECT_EQ(&*grid, &grid);
}

// Properties ------------------------------------------------------------------

const std::vector<declaration::PropertyRow> kProperties = declaration::WithArrays(
    declaration::LeadingRows("XY", "Integrals to be calculated. Valid values: idx, idy, idxdy"),
    {
        {"DDX", {1, 2}, "derivative array", "1st-order partial deriv wrt x"},
        {"DDY", {1, 2}, "derivative array", "1st-order partial deriv wrt y"},
        {"D2DX2", {1, 2}, "derivative array", "2nd-order partial deriv wrt x"},
        {"D2DY2", {1}, "derivative array", "2nd-order partial deriv wrt y"},
        {"IDX", {1, 2}, "variable array", "integral of distributed variable wrt x"},
        {"IDY", {1, 2}, "variable array", "integral of distributed variable wrt y"},
        {"IDXDY", {1, 2}, "variable array", "integral of distributed variable wrt x and y"},
    });

TEST(Distribution2DDeclaration, ThirtyThreePropertiesInOrderWithKindsDirectionsAndDescriptions) {
  // 26 leading rows plus the seven array rows listed here. The size is asserted first so that a
  // wrong list stops the test before the per-row checks.
  ASSERT_EQ(kProperties.size(), 33u);
  Model declared;
  declaration::ExpectDeclared(declared, kProperties);
  EXPECT_EQ(tevexp::Property(declared, "XDOMAIN"), &declared.XDOMAIN);
  EXPECT_EQ(tevexp::Property(declared, "VALUE"), &declared.VALUE);
  EXPECT_EQ(tevexp::Property(declared, "D2DY2"), &declared.D2DY2);
  EXPECT_EQ(tevexp::Property(declared, "QX_IDXDY_SET2"), &declared.QX_IDXDY_SET2);

  // With the flag off the members exist but nothing is declared until Construct.
  Model later(false);
  EXPECT_TRUE(later.Properties().empty());
  EXPECT_TRUE(tevexp::DeclaredProperties(later.INPUTSIGNAL).empty());
  // `Construct` must declare the same 33 rows, in the same order, as the default constructor does.
  later.Construct();
  declaration::ExpectDeclared(later, kProperties);
}

TEST(Distribution2DDeclaration, AssignmentCopiesTheMembersAndTheCounters) {
  Model source;
  tevexp::SetValue(source.USERNOTES, "notes");
  tevexp::SetValue(source.HIGHESTORDERYDERIVATIVEUSED, 2);
  // The group counter is static. It is set to 6 only around `SetUpEquations`, so the source
  // records a group base of 6. It is then reset so that later tests start from 0.
  QX_ModelType::m_stLastGroup = 6;
  source.SetUpEquations();
  QX_ModelType::m_stLastGroup = 0;

  Model target;
  // Assignment returns the target itself.
  EXPECT_EQ(&(target = source), &target);
  EXPECT_STREQ(target.USERNOTES.v(), "notes");
  EXPECT_EQ(target.HIGHESTORDERYDERIVATIVEUSED.v(), 2);
  // The group base and both counters travel with the assignment, not only the declared values.
  EXPECT_EQ(target.GroupBase(), 6);
  EXPECT_EQ(target.LocalEqnCount(), source.LocalEqnCount());
  EXPECT_EQ(target.LocalNonZeroCount(), source.LocalNonZeroCount());
  // After assignment, lookup by name still finds the target's own member rather than the source's.
  EXPECT_EQ(tevexp::Property(target, "USERNOTES"), &target.USERNOTES);
}

// Exports and reference instances -----------------------------------------------

using declaration::AllocationFailure;

TEST(Distribution2DExports, FactoryPropertyInfoAndData) {
  // A baseline of live allocations, so the test can show that `Release` and a failed construction
  // leave nothing behind.
  const long live = tevexp::LiveAllocations();
  Model* made = DISTRIBUTION2DFactory();
  ASSERT_NE(made, nullptr);
  // A fresh instance from the factory starts with one reference. `Release` drops it, and the
  // allocation count returns to the baseline.
  EXPECT_EQ(made->RefCount(), 1u);
  EXPECT_EQ(tevexp::DeclaredProperties(*made).size(), kProperties.size());
  made->Release();
  EXPECT_EQ(tevexp::LiveAllocations(), live);
  {
    // While allocation failure is in force in this scope, the factory returns null instead of
    // throwing. The check after the scope shows that no partial object was left allocated.
    AllocationFailure failure(0);
    EXPECT_EQ(DISTRIBUTION2DFactory(), nullptr);
  }
  EXPECT_EQ(tevexp::LiveAllocations(), live);

  // The property-info export returns the same pointer on every call, distinct from the 1-D one,
  // and the value it points to reads 0.
  int* info = DISTRIBUTION2DPropertyInfo();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(*info, 0);
  EXPECT_EQ(DISTRIBUTION2DPropertyInfo(), info);
  EXPECT_NE(info, DISTRIBUTION1DPropertyInfo());
  EXPECT_EQ(_CompatibilityDISTRIBUTION2D, 5);
  EXPECT_EQ(_JacDataDISTRIBUTION2D.version, 22);
}

TEST(Distribution2DExports, EntryPointsAndClassMembersAreExported) {
  // These names follow the Itanium C++ ABI mangling. On that ABI `typeid(...).name()` is the
  // mangled type name, so prefixing `_ZTV` forms the vtable symbol of each class.
  declaration::ExpectExported({
      "DISTRIBUTION2DFactory",
      "DISTRIBUTION2DPropertyInfo",
      "_CompatibilityDISTRIBUTION2D",
      "_JacDataDISTRIBUTION2D",
      "_ZN17QX_DISTRIBUTION2D14QX_ContainerIdEv",
      "_ZN17QX_DISTRIBUTION2D9ConstructEv",
      "_ZN17QX_DISTRIBUTION2DaSERKS_",
      std::string("_ZTV") + typeid(Model).name(),
      std::string("_ZTV") + typeid(QX_External<Model>).name(),
      std::string("_ZTV") + typeid(QX_Virtual<Model>).name(),
  });
}

TEST(Distribution2DExports, ExternalAndVirtualInstancesNameBindAndMakeTheType) {
  declaration::ExpectReferenceInstances(kId, kProperties.size(), DISTRIBUTION2DFactory, DISTRIBUTION1DFactory);
}

// Array dimensions ----------------------------------------------------------------

TEST(Distribution2DDimensions, ArraysOverTheirOwnSetsAndD2DY2OverTheYDomainsInterior) {
  // A second y domain of 4 intervals, used below to rebind `YDOMAIN`.
  Owned<QX_DOMAIN> other = LaidOut({.intervals = 4});
  Grid grid({});
  Model& m = *grid.dist;
  struct Row {
    const char* array;
    QX_Matrix& matrix;
    const QX_Set* first;
    const QX_Set* second;
  };
  // `D2DY2` is the one array whose second dimension is not a set of its own: it is the bound y
  // domain's `INTERIOR`.
  const Row rows[] = {
      {"VALUE", *m.VALUE, &m.QX_VALUE_SET1, &m.QX_VALUE_SET2},
      {"DDX", m.DDX, &m.QX_DDX_SET1, &m.QX_DDX_SET2},
      {"DDY", m.DDY, &m.QX_DDY_SET1, &m.QX_DDY_SET2},
      {"D2DX2", m.D2DX2, &m.QX_D2DX2_SET1, &m.QX_D2DX2_SET2},
      {"D2DY2", m.D2DY2, &m.QX_D2DY2_SET1, &grid.y->INTERIOR},
      {"IDX", m.IDX, &m.QX_IDX_SET1, &m.QX_IDX_SET2},
      {"IDY", m.IDY, &m.QX_IDY_SET1, &m.QX_IDY_SET2},
      {"IDXDY", m.IDXDY, &m.QX_IDXDY_SET1, &m.QX_IDXDY_SET2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.array);
    EXPECT_EQ(row.matrix.DeclaredSet(0), row.first);
    EXPECT_EQ(row.matrix.DeclaredSet(1), row.second);
  }
  // The one `SetDims` call so far comes from `Prepare`.
  EXPECT_EQ(tevexp::HostState(m).setDimsCalls, 1);

  // The dependence is on the domain's own set: it follows a new binding, and a
  // second SetDims does not register it twice.
  EXPECT_EQ(grid.y->INTERIOR.DependentCount(), 1u);
  ASSERT_TRUE(tevexp::Bind(m.YDOMAIN, other.get()));
  m.SetDims();
  m.SetDims();
  EXPECT_EQ(m.D2DY2.DeclaredSet(1), &other->INTERIOR);
  EXPECT_EQ(other->INTERIOR.DependentCount(), 1u);
  EXPECT_EQ(grid.y->INTERIOR.DependentCount(), 0u);
  // Three calls: the one from `Prepare` plus the two explicit ones. The dependent counts above
  // show the second explicit call added no duplicate registration.
  EXPECT_EQ(tevexp::HostState(m).setDimsCalls, 3);
}

// Index sets ----------------------------------------------------------------------

using SetMembers = std::map<std::string, std::vector<int>>;

struct SetCase {
  const char* name;
  GridSetup setup;
  SetMembers expected;  // the sets this case checks
};

TEST(Distribution2DAssignments, IndexSetsAfterTheSecondPass) {
  // The node set of an 8-interval domain, shared by every case whose direction keeps the default
  // layout.
  const std::vector<int> x8 = Span(0, 8);
  // Each case builds its own grid and checks only the sets in its map. In the second case, 4 OCFE2
  // intervals on y give `Span(0, 4)` for every second set, while `D2DX2` takes its y indices from
  // {0, 1, 3, 4}.
  const SetCase cases[] = {
      {"both domains of 8 intervals, first derivatives, no integrals",
       {},
       {{"QX_VALUE_SET1", x8},     {"QX_VALUE_SET2", x8},     {"QX_DDX_SET1", x8},   {"QX_DDX_SET2", x8},
        {"QX_DDY_SET1", x8},       {"QX_DDY_SET2", x8},       {"QX_D2DX2_SET1", {}}, {"QX_D2DX2_SET2", x8},
        {"QX_D2DY2_SET1", {0}},    {"QX_IDX_SET1", {}},       {"QX_IDX_SET2", x8},   {"QX_IDY_SET1", {}},
        {"QX_IDY_SET2", x8},       {"QX_IDXDY_SET1", {}},     {"QX_IDXDY_SET2", x8}}},
      {"y of 4 intervals with interior {1, 3}, second derivatives, idy",
       {.x = {.domain = {.order = 2}},
        .y = {.domain = {.method = "OCFE2", .intervals = 4, .order = 2}},
        .integrals = {"idy"}},
       {{"QX_VALUE_SET1", x8},     {"QX_VALUE_SET2", Span(0, 4)},  {"QX_DDX_SET1", x8},
        {"QX_DDX_SET2", Span(0, 4)}, {"QX_DDY_SET1", x8},          {"QX_DDY_SET2", Span(0, 4)},
        {"QX_D2DX2_SET1", Span(1, 7)}, {"QX_D2DX2_SET2", {0, 1, 3, 4}}, {"QX_D2DY2_SET1", x8},
        {"QX_IDX_SET1", {}},       {"QX_IDX_SET2", Span(0, 4)},  {"QX_IDY_SET1", x8},
        {"QX_IDY_SET2", Span(0, 4)}, {"QX_IDXDY_SET1", {}},      {"QX_IDXDY_SET2", Span(0, 4)}}},
      // Every first index is an x node, whichever direction its flag is for.
      {"x shorter than y: first sets bounded by XE",
       {.x = {.domain = {.intervals = 4}, .orderUsed = 2},
        .y = {.orderUsed = 2},
        .integrals = {"idy", "idxdy"}},
       {{"QX_VALUE_SET1", Span(0, 4)}, {"QX_DDY_SET1", Span(0, 4)}, {"QX_D2DX2_SET1", Span(1, 3)},
        {"QX_D2DY2_SET1", Span(0, 4)}, {"QX_IDX_SET1", Span(0, 4)}, {"QX_IDY_SET1", Span(0, 4)},
        {"QX_IDXDY_SET1", Span(0, 4)}, {"QX_VALUE_SET2", x8}, {"QX_D2DX2_SET2", x8}, {"QX_IDXDY_SET2", x8}}},
      // No first derivatives leaves {0}; no second ones leaves D2DX2 empty
      // and D2DY2 at node 0.
      {"no derivatives in use",
       {.x = {.orderUsed = 0}, .y = {.orderUsed = 0}},
       {{"QX_DDX_SET1", {0}}, {"QX_DDY_SET1", {0}}, {"QX_D2DX2_SET1", {}}, {"QX_D2DY2_SET1", {0}},
        {"QX_DDX_SET2", x8}, {"QX_DDY_SET2", x8}}},
  };
  // A fresh `Grid` per case, so no fixed value or layout carries over between cases.
  for (const SetCase& c : cases) {
    SCOPED_TRACE(c.name);
    Grid grid(c.setup);
    for (const auto& [set, members] : c.expected) EXPECT_EQ(SetNamed(*grid.dist, set.c_str()), members) << set;
  }
}

// Each row pairs a code list with which of the three integral first sets should be sized.
// Selecting "idxdy" alone also sizes `IDX`.
TEST(Distribution2DAssignments, IntegralCodesSizeTheIntegralArrays) {
  struct Case {
    std::vector<const char*> codes;
    bool idx, idy, idxdy;
  };
  const Case cases[] = {
      {{}, false, false, false},
      {{"idx"}, true, false, false},
      {{"idy"}, false, true, false},
      {{"idxdy"}, true, false, true},  // the cell integrals are built from IDX
      {{"idx", "idy"}, true, true, false},
      {{"idx", "idy", "idxdy"}, true, true, true},
  };
  for (const Case& c : cases) {
    // x has 4 intervals and y the default 8. Sized first sets therefore run over `Span(0, 4)`,
    // while every second set stays `Span(0, 8)` regardless of the codes.
    Grid grid({.x = {.domain = {.intervals = 4}}, .integrals = c.codes});
    std::string codes;
    for (const char* code : c.codes) codes += std::string(code) + " ";
    SCOPED_TRACE("INTEGRALS: " + codes);
    // A set left unsized by the codes reads as empty, not as `{0}`.
    const auto sized = [](bool on) { return on ? Span(0, 4) : kEmpty; };
    EXPECT_EQ(SetNamed(*grid.dist, "QX_IDX_SET1"), sized(c.idx));
    EXPECT_EQ(SetNamed(*grid.dist, "QX_IDY_SET1"), sized(c.idy));
    EXPECT_EQ(SetNamed(*grid.dist, "QX_IDXDY_SET1"), sized(c.idxdy));
    for (const char* second : {"QX_IDX_SET2", "QX_IDY_SET2", "QX_IDXDY_SET2"})
      EXPECT_EQ(SetNamed(*grid.dist, second), Span(0, 8)) << second;
  }
}

// Derivative orders -------------------------------------------------------------------

// One direction as the order rules see it.
struct Axis {
  const char* name;
  // Pointers to members let one loop drive either direction: the setup to edit and the two
  // parameters to read back.
  AxisSetup GridSetup::*setup;
  QX_INTEGERPARAMETER Model::*order;
  QX_INTEGERPARAMETER Model::*orderUsed;
  // Statement numbers for the copy and the raise of the used order: 18 and 20 for x, 19 and 21 for
  // y.
  int copyStatement, raiseStatement;
  const char* firstSet;
  const char* secondSet;
  std::vector<int> secondOff, secondOn;  // the second set without and with second derivatives
};

TEST(Distribution2DAssignments, ADomainOfOrderTwoRaisesTheOrderUsedUnlessFixedFromOutside) {
  const Axis axes[] = {
      {"x", &GridSetup::x, &Model::HIGHESTORDERXDERIVATIVE, &Model::HIGHESTORDERXDERIVATIVEUSED, 18, 20,
       "QX_DDX_SET1", "QX_D2DX2_SET1", kEmpty, Span(1, 7)},
      {"y", &GridSetup::y, &Model::HIGHESTORDERYDERIVATIVE, &Model::HIGHESTORDERYDERIVATIVEUSED, 19, 21,
       "QX_DDY_SET1", "QX_D2DY2_SET1", kZero, Span(0, 8)},
  };
  struct Case {
    int domainOrder;
    int fixedOrder, fixedOrderUsed;  // -1: not fixed
    int order, orderUsed;
    // A value of -1 means the parameter was fixed from outside, so no assignment statement is
    // recorded for it.
    int lastStatement;  // of the used order: 0 copy, 1 raise, -1 no assignment taken
    bool first, second;
  };
  // Third row traced: with domain order 2 and the order fixed to 1, the order stays 1, but the
  // raise statement lifts the used order to 2, so both derivative sets are sized. The fifth row
  // fixes the used order too, so the raise is not taken.
  const Case cases[] = {
      {1, -1, -1, 1, 1, 0, true, false},
      {2, -1, -1, 2, 2, 0, true, true},
      {2, 1, -1, 1, 2, 1, true, true},   // asked for first derivatives on a second-order layout
      {2, 0, -1, 0, 0, 0, false, false},
      {2, 1, 1, 1, 1, -1, true, false},  // the fixed used order wins over the raise
      {1, -1, 2, 1, 2, -1, true, true},
  };
  for (const Axis& axis : axes) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(axis.name) + " domain order " + std::to_string(c.domainOrder) + ", fixed " +
                   std::to_string(c.fixedOrder) + " / " + std::to_string(c.fixedOrderUsed));
      GridSetup setup;
      // Only the direction under test is edited. The other direction keeps the 8-interval,
      // first-order defaults.
      AxisSetup& direction = setup.*axis.setup;
      direction.domain.order = c.domainOrder;
      direction.order = c.fixedOrder;
      direction.orderUsed = c.fixedOrderUsed;
      Grid grid(setup);
      const QX_INTEGERPARAMETER& orderUsed = (*grid.dist).*axis.orderUsed;
      EXPECT_EQ(((*grid.dist).*axis.order).v(), c.order);
      EXPECT_EQ(orderUsed.v(), c.orderUsed);
      // Maps the case's code to this axis's statement number. A property set by no assignment is
      // expected to report 0.
      const int statement = c.lastStatement == 0 ? axis.copyStatement
                            : c.lastStatement == 1 ? axis.raiseStatement
                                                   : 0;
      EXPECT_EQ(orderUsed.LastStatement(), statement);
      // The first-derivative set has all nodes when on and falls back to `{0}` when off.
      EXPECT_EQ(SetNamed(*grid.dist, axis.firstSet), c.first ? Span(0, 8) : kZero);
      EXPECT_EQ(SetNamed(*grid.dist, axis.secondSet), c.second ? axis.secondOn : axis.secondOff);
    }
  }
}

// Statements ----------------------------------------------------------------------------

TEST(Distribution2DAssignments, StatementNumbersAndTheBaseResult) {
  Grid grid({});
  const char* sets[] = {"QX_VALUE_SET1", "QX_VALUE_SET2", "QX_DDX_SET1",   "QX_DDX_SET2",   "QX_DDY_SET1",
                        "QX_DDY_SET2",   "QX_D2DX2_SET1", "QX_D2DX2_SET2", "QX_D2DY2_SET1", "QX_IDX_SET1",
                        "QX_IDX_SET2",   "QX_IDY_SET1",   "QX_IDY_SET2",   "QX_IDXDY_SET1", "QX_IDXDY_SET2"};
  // The fifteen index sets take statements 1 to 15, in the order of this array.
  for (int k = 1; k <= 15; ++k) EXPECT_EQ(PropertyNamed(*grid.dist, sets[k - 1]).LastStatement(), k) << sets[k - 1];
  // With both domains of order 1 the raises (20 and 21) are not taken, so the used orders keep
  // their copy statements, 18 and 19.
  const std::pair<const char*, int> assigned[] = {
      {"HIGHESTORDERXDERIVATIVE", 16},     {"HIGHESTORDERYDERIVATIVE", 17}, {"HIGHESTORDERXDERIVATIVEUSED", 18},
      {"HIGHESTORDERYDERIVATIVEUSED", 19}, {"INTEGRALS", 22},
  };
  for (const auto& [name, k] : assigned) EXPECT_EQ(PropertyNamed(*grid.dist, name).LastStatement(), k) << name;

  // The base gets a - 1 and b; its result comes back whatever it is.
  for (int result : {0, 17, -7}) {
    // The host stub returns whatever result is injected here, including a negative one.
    tevexp::HostState(*grid.dist).executeAssignmentsResult = result;
    // With arguments 5 and 9, the base receives 4 and 9. The index sets afterwards still hold the
    // values from `Prepare`.
    EXPECT_EQ(grid.dist->ExecuteAssignments(5, 9), result);
    EXPECT_EQ(tevexp::HostState(*grid.dist).lastExecuteA, 4);
    EXPECT_EQ(tevexp::HostState(*grid.dist).lastExecuteB, 9);
    EXPECT_EQ(SetNamed(*grid.dist, "QX_VALUE_SET1"), Span(0, 8));
  }
}

// Unbound domains -------------------------------------------------------------------------

TEST(Distribution2DAssignments, UnboundDomainsReadAsAnEmptyDomain) {
  // A laid-out x domain bound to only one of the two distributions. The other has no domain at
  // all.
  Owned<QX_DOMAIN> x = LaidOut({});
  Owned<Model> neither(DISTRIBUTION2DFactory());
  Owned<Model> onlyX(DISTRIBUTION2DFactory());
  ASSERT_TRUE(tevexp::Bind(onlyX->XDOMAIN, x.get()));
  for (Model* model : {neither.get(), onlyX.get()}) {
    tevexp::Prepare(*model);
    // An unbound y direction reads as order 0, with a single y node 0, whether or not x is bound.
    EXPECT_EQ(model->HIGHESTORDERYDERIVATIVE.v(), 0);
    EXPECT_EQ(SetNamed(*model, "QX_VALUE_SET2"), kZero);
    EXPECT_EQ(SetNamed(*model, "QX_D2DX2_SET2"), kZero);
  }
  // Without a y domain the x stencils still run, over the one y node 0.
  EXPECT_EQ(neither->SetUpEquations(), 0);
  EXPECT_EQ(onlyX->SetUpEquations(), 9);
  // The x-indexed sets of the unbound instance shrink to node 0, while the bound x keeps `Span(0,
  // 8)`. `D2DX2` stays empty because x has first derivatives only.
  EXPECT_EQ(SetNamed(*neither, "QX_VALUE_SET1"), kZero);
  EXPECT_EQ(SetNamed(*neither, "QX_D2DY2_SET1"), kZero);
  EXPECT_EQ(SetNamed(*onlyX, "QX_VALUE_SET1"), Span(0, 8));
  EXPECT_EQ(SetNamed(*onlyX, "QX_D2DX2_SET1"), kEmpty);
}

}  // namespace
