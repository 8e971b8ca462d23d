// What a hostile host once got away with: a crash in the pattern, passes that
// hung on or reported success after the domain changed, layouts that never
// returned, allocation failures reported as success, and an identity table
// that only grew. Each now ends at once with a negative result, or holds.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "domains/layout_limits.h"
#include "framework/failures.h"
#include "framework/multi_index_container.h"
#include "tests/dist1d_fixture.h"
#include "tests/guarded_host.h"

namespace {

QX_SECTIONDATAMODEL& Section(QX_DOMAIN& domain, int s) { return (*domain.SECTION)(s); }
int SectionsMade(QX_DOMAIN& domain) { return (*domain.SECTION).ElementVector().Elements(); }

class AllocationFailure {
 public:
  explicit AllocationFailure(long allowed) { tevexp::FailAllocationsAfter(allowed); }
  ~AllocationFailure() { tevexp::ResetAllocationFailure(); }
};

// The host group of a method's equations (group 1 is the zero face).
int MethodGroup(const Line& line, const std::string& method) {
  int group = 2;
  for (const char* code : kMethods) {
    if (method == code) break;
    ++group;
  }
  return line.GroupBase() + group;
}

// Two sections, second derivatives with junctions and integrals: 49 equations
// under BFD1.
LineSetup Full(const char* method) { return {.method = method, .sections = 2, .order = 2, .integrals = true}; }

// ---- A pass after the domain changed -------------------------------------------

struct AfterPattern {
  std::string what;
  LineSetup setup;
  std::function<void(Line&)> change;  // what the host changes after JacPattern
};

std::vector<AfterPattern> Changes() {
  std::vector<AfterPattern> changes;
  for (int count : {100'000, 3'000'000, INT_MAX}) {
    const std::string n = std::to_string(count);
    changes.push_back({"NUMSECTIONS " + n, Full("BFD1"), [=](Line& l) { tevexp::Fix(l.domain->NUMSECTIONS, count); }});
    changes.push_back({"NODECOUNT " + n, Full("BFD1"),
                       [=](Line& l) { tevexp::Fix(Section(*l.domain, 1).NODECOUNT, count); }});
    for (const char* method : {"BFD2", "OCFE3"}) {
      changes.push_back({std::string(method) + " NUMELEMENTS " + n, Full(method),
                         [=](Line& l) { tevexp::Fix(Section(*l.domain, 2).NUMELEMENTS, count); }});
    }
  }
  changes.push_back({"NUMSECTIONS 1, prepared again", Full("BFD1"), [](Line& l) {
                       tevexp::Fix(l.domain->NUMSECTIONS, 1);
                       tevexp::Prepare(*l.domain);
                     }});
  changes.push_back({"XDOMAIN unbound", Full("BFD1"), [](Line& l) { tevexp::Bind(l.dist->XDOMAIN, nullptr); }});
  changes.push_back({"OCFE2 one element fewer", Full("OCFE2"),
                     [](Line& l) { tevexp::Fix(Section(*l.domain, 2).NUMELEMENTS, 3); }});
  return changes;
}

TEST(AfterThePattern, APassWhoseWalkDiffersFromTheRegistrationFailsAtOnceWithinItsSlots) {
  for (const AfterPattern& change : Changes()) {
    SCOPED_TRACE(change.what);
    Line line(change.setup);
    guarded::Host host(*line.dist);
    ASSERT_GE(host.SetUpEquations(), 0);
    ASSERT_GE(host.JacPattern(), 0);
    const int methodGroup = MethodGroup(line, change.setup.method);
    const int sections = SectionsMade(*line.domain);
    change.change(line);
    for (int group : {0, methodGroup}) {
      SCOPED_TRACE(group);
      EXPECT_LT(host.Residuals(group), 0);
      EXPECT_LT(host.Jacobian(group), 0);
      EXPECT_TRUE(host.GuardsIntact());
    }
    // It stopped at once: no section object made past the one it refused.
    if (change.what.rfind("XDOMAIN", 0) != 0) {
      EXPECT_LE(SectionsMade(*line.domain), sections + 1);
    }
  }
}

// The pattern is walked again too: more or fewer instances than the set-up
// registered is a failure, and no entry goes past the room the host sized.
TEST(AfterTheSetUp, APatternWhoseWalkDiffersFromTheSetUpFailsWithinItsRoom) {
  const std::pair<const char*, std::function<void(Line&)>> changes[] = {
      {"more sections", [](Line& l) { tevexp::Fix(l.domain->NUMSECTIONS, 3); tevexp::Prepare(*l.domain); }},
      {"fewer sections", [](Line& l) { tevexp::Fix(l.domain->NUMSECTIONS, 1); tevexp::Prepare(*l.domain); }},
      {"the method", [](Line& l) { tevexp::Fix(l.domain->DISCRETIZATIONMETHOD, "CFD4"); tevexp::Prepare(*l.domain); }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    Line line(Full("BFD1"));
    guarded::Host host(*line.dist);
    ASSERT_GE(host.SetUpEquations(), 0);
    change(line);
    EXPECT_EQ(host.JacPattern(), qx::kWalkMismatch);
    EXPECT_TRUE(host.PatternGuardsIntact());
    // Nothing valid is registered for the Jacobian now.
    EXPECT_EQ(host.Jacobian(), qx::kNothingRegistered);
    EXPECT_TRUE(host.GuardsIntact());
  }
}

// ---- A pattern with no room at all ----------------------------------------------

TEST(PatternRoom, AModelThatRegisteredNoNonZerosAndThenMeetsSomeGetsNoRoomAndFails) {
  // An unknown method registers nothing; then the method becomes BFD1.
  Line line({.method = "XYZ"});
  ASSERT_EQ(line.problem.SetUpEquations(), 0);
  ASSERT_EQ(line.problem.NonZeroCount(), 0);
  tevexp::Fix(line.domain->DISCRETIZATIONMETHOD, "BFD1");
  tevexp::Prepare(*line.domain);
  EXPECT_EQ(line.problem.JacPattern(), qx::kWalkMismatch);
  EXPECT_EQ(line.problem.PatternEntryCount(), 0);

  // The runtime itself refuses an entry for which the host handed over no room.
  int* rows = nullptr;
  int* cols = nullptr;
  line.dist->AddTerm(&(*line.dist->VALUE)(0), rows, cols, 0);
  EXPECT_EQ(rows, nullptr);
  EXPECT_EQ(line.dist->Registry().patternOverflow, 1);
}

// ---- Layouts beyond the limits ---------------------------------------------------

struct LayoutCase {
  const char* what;
  const char* method;
  std::function<void(QX_DOMAIN&)> fix;
};

const LayoutCase kLayoutsBeyondTheLimits[] = {
    {"OCFE3, polypoints 2^31 - 1, one element", "OCFE3",
     [](QX_DOMAIN& d) {
       tevexp::Fix(d.NUMPOLYPOINTS, INT_MAX);
       tevexp::Fix(Section(d, 1).NUMELEMENTS, 1);
     }},
    {"BFD1, polypoints -2, intervals -2^31 + 1", "BFD1",
     [](QX_DOMAIN& d) {
       tevexp::Fix(d.NUMPOLYPOINTS, -2);
       tevexp::Fix(Section(d, 1).NODECOUNT, INT_MIN + 1);
     }},
    {"polypoints -1", "BFD1", [](QX_DOMAIN& d) { tevexp::Fix(d.NUMPOLYPOINTS, -1); }},
    {"sections past the limit", "BFD1", [](QX_DOMAIN& d) { tevexp::Fix(d.NUMSECTIONS, qx::kMaxSections + 1); }},
    {"sections 2^31 - 1", "CFD4", [](QX_DOMAIN& d) { tevexp::Fix(d.NUMSECTIONS, INT_MAX); }},
    {"intervals of one section at the limit", "BFD1",
     [](QX_DOMAIN& d) { tevexp::Fix(Section(d, 1).NODECOUNT, qx::kMaxNodes); }},
    {"intervals of two sections past the limit together", "BFD1",
     [](QX_DOMAIN& d) {
       tevexp::Fix(d.NUMSECTIONS, 2);
       tevexp::Fix(Section(d, 1).NODECOUNT, qx::kMaxNodes / 2);
       tevexp::Fix(Section(d, 2).NODECOUNT, qx::kMaxNodes / 2);
     }},
    {"least intervals 2^31 - 1", "OCFE2", [](QX_DOMAIN& d) { tevexp::Fix(d.MINNODECOUNT, INT_MAX); }},
    {"elements 2^31 - 1", "BFD2", [](QX_DOMAIN& d) { tevexp::Fix(Section(d, 1).NUMELEMENTS, INT_MAX); }},
    {"OCFE4 elements past the limit", "OCFE4",
     [](QX_DOMAIN& d) { tevexp::Fix(Section(d, 1).NUMELEMENTS, qx::kMaxNodes / 4 + 1); }},
    {"a spacing that gives 2 000 000 intervals", "OCFE3",
     [](QX_DOMAIN& d) { tevexp::Fix(*d.SPACINGPREFERENCE, 5e-7); }},
    {"last node fixed past the limit", "BFD1", [](QX_DOMAIN& d) { tevexp::Fix(d.ENDNODE, qx::kMaxNodes); }},
};

TEST(LayoutLimits, ALayoutBeyondTheLimitsLaysOutNoNodeAndFails) {
  for (const LayoutCase& layout : kLayoutsBeyondTheLimits) {
    SCOPED_TRACE(layout.what);
    QX_DOMAIN* domain = DOMAINFactory();
    tevexp::Fix(domain->DISCRETIZATIONMETHOD, layout.method);
    layout.fix(*domain);
    EXPECT_EQ(tevexp::Prepare(*domain), qx::kBeyondLayoutLimits);
    EXPECT_EQ((*domain->VALUE).ElementVector().Elements(), 0);
    EXPECT_LE(SectionsMade(*domain), 2);
    domain->Release();
  }
}

TEST(LayoutLimits, TheLargestLayoutsWithinTheLimitsAreLaidOut) {
  QX_DOMAIN* domain = DOMAINFactory();
  tevexp::Fix(domain->NUMSECTIONS, qx::kMaxSections);
  tevexp::Fix(domain->MINNODECOUNT, 1);
  tevexp::Fix(*domain->SPACINGPREFERENCE, 1e300);  // one interval a section
  EXPECT_EQ(tevexp::Prepare(*domain, 1), 0);
  EXPECT_EQ(domain->ENDNODE.v(), qx::kMaxSections);
  domain->Release();

  domain = DOMAINFactory();
  tevexp::Fix(Section(*domain, 1).NODECOUNT, qx::kMaxNodes - 1);
  tevexp::Fix(domain->DISCRETIZATIONMETHOD, "OCFE4");
  tevexp::Fix(Section(*domain, 1).NUMELEMENTS, 1);
  domain->SetDims();
  EXPECT_EQ(domain->ExecuteAssignments(0, 0), 0);
  EXPECT_EQ(domain->ENDNODE.v(), qx::kMaxNodes - 1);
  domain->Release();
}

// ---- Allocation failing ----------------------------------------------------------

TEST(AllocationFailure, AfterSixAllocationsNothingReportsSuccessWithTheWrongLayout) {
  // Once reported as ENDNODE 32 and 97 equations (16 and 49 are right), with
  // every operation returning success.
  AllocationFailure failure(6);
  QX_DOMAIN* domain = DOMAINFactory();
  QX_DISTRIBUTION1D* dist = DISTRIBUTION1DFactory();
  ASSERT_NE(domain, nullptr);
  ASSERT_NE(dist, nullptr);
  tevexp::Fix(domain->DISCRETIZATIONMETHOD, "BFD1");
  tevexp::Fix(domain->NUMSECTIONS, 2);
  tevexp::Fix(domain->HIGHESTORDERDERIVATIVE, 2);
  tevexp::Bind(dist->XDOMAIN, domain);
  tevexp::Fix(dist->INTEGRALS, "idx");
  EXPECT_EQ(tevexp::Prepare(*domain), qx::kObjectsMissing);
  tevexp::Prepare(*dist);
  guarded::Host host(*dist);
  EXPECT_EQ(host.SetUpEquations(), qx::kObjectsMissing);
  EXPECT_LT(host.JacPattern(), 0);
  EXPECT_LT(host.Residuals(), 0);
  EXPECT_LT(host.Jacobian(), 0);
  EXPECT_TRUE(host.GuardsIntact());
  dist->Release();
  domain->Release();
}

// A stand-in is shared by every object that could not be made: nothing may
// write through it, nor make anything in it.
TEST(AllocationFailure, AStandInTakesNoValueMakesNoElementAndIsNotDimensioned) {
  QX_Virtual<QX_ARRAY_I<QX_REALPARAMETER, QX_REALPARAMETER>> nodes;
  QX_Virtual<QX_REALPARAMETER> length;
  QX_Virtual<QX_SECTIONDATAMODEL> section;
  QX_INTEGERSET set;
  const long live = tevexp::LiveAllocations();
  {
    AllocationFailure failure(0);
    QX_REALPARAMETER& value = *length;
    EXPECT_FALSE(tevexp::SetValue(value, 5.0));
    EXPECT_EQ(value.Assign(QX_Value(5.0, 0, 0, 1)), 0);
    value.SetCurrentValue(5.0);
    EXPECT_EQ(value.v(), 0.0);
    EXPECT_EQ(tevexp::Property(*section, "NODECOUNT"), &(*section).NODECOUNT);
    (*nodes).SetDim(set);
    EXPECT_EQ(set.DependentCount(), 0u);
  }
  // With storage back, the stand-in array still makes no element.
  QX_ARRAY_I<QX_REALPARAMETER, QX_REALPARAMETER>* standIn = nullptr;
  {
    AllocationFailure failure(0);
    standIn = &*nodes;
  }
  EXPECT_EQ(&(*standIn)(3), &(*standIn)(4));
  EXPECT_EQ((*standIn)(3).Owner(), &qx::standin::Mark());
  EXPECT_EQ(tevexp::LiveAllocations(), live);
  EXPECT_NE(&*nodes, standIn);  // the virtual's own instance, made now
}

// Each operation is set to meet a node that does not exist yet (the second
// section starts one node later than it was laid out, so its last node is
// new), with storage failing: the operation fails rather than work on the
// stand-in.
TEST(AllocationFailure, AnOperationThatMetAStandInFails) {
  enum Operation { kLayout, kSetUp, kPattern, kResiduals, kJacobian };
  const std::pair<const char*, Operation> operations[] = {
      {"layout", kLayout}, {"set-up", kSetUp}, {"pattern", kPattern}, {"residuals", kResiduals}, {"Jacobian", kJacobian}};
  for (const auto& [what, operation] : operations) {
    SCOPED_TRACE(what);
    Line line(Full("BFD1"));
    guarded::Host host(*line.dist);
    if (operation >= kPattern) {
      ASSERT_GE(host.SetUpEquations(), 0);
    }
    if (operation >= kResiduals) {
      ASSERT_GE(host.JacPattern(), 0);
    }
    if (operation == kLayout) tevexp::Fix(Section(*line.domain, 2).NODECOUNT, 9);
    else tevexp::Fix(Section(*line.domain, 2).BASE, 9);
    AllocationFailure failure(0);
    const int result = operation == kLayout      ? tevexp::Prepare(*line.domain)
                       : operation == kSetUp     ? host.SetUpEquations()
                       : operation == kPattern   ? host.JacPattern()
                       : operation == kResiduals ? host.Residuals()
                                                 : host.Jacobian();
    EXPECT_EQ(result, qx::kObjectsMissing);
    EXPECT_TRUE(host.GuardsIntact());
  }
}

// ---- Elements that could not be made ----------------------------------------------

// The containers count the elements they made, not the slots they tried, so
// the count is what the host can rely on.
TEST(NewElements, CountsOnlyTheElementsMade) {
  struct Case {
    const char* what;
    std::function<void()> open;  // opens empty slots, storage failing
    QX_Matrix* container;
  };
  QX_ARRAY_I<QX_REALVARIABLE, QX_REALVARIABLE> one;
  QX_ARRAY_II<QX_REALVARIABLE, QX_REALVARIABLE> two;
  QX_ARRAY_III<QX_REALVARIABLE, QX_REALVARIABLE> three;
  const Case cases[] = {
      {"one index", [&] { one(1), one(2), one(3); }, &one},
      {"two indices", [&] { two(0, 0), two(1, 1); }, &two},
      {"three indices", [&] { three(0, 0, 0), three(0, 1, 1); }, &three},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      AllocationFailure failure(0);
      c.open();
    }
    const int slots = c.container->ElementVector().Elements();
    int empty = 0;
    for (int slot = 0; slot < slots; ++slot) empty += c.container->ElementVector().At(slot) ? 0 : 1;
    ASSERT_GE(empty, 3);
    {
      AllocationFailure failure(1);
      EXPECT_EQ(c.container->NewElements(), 1);
    }
    EXPECT_EQ(c.container->NewElements(), empty - 1);
    EXPECT_EQ(c.container->NewElements(), 0);
  }
}

// ---- Identities ------------------------------------------------------------------

TEST(Identities, AreReusedSoTheTableHoldsOnlyWhatLivesAtOnce) {
  const std::size_t before = tevexp::IdentityTableSize();
  for (int cycle = 0; cycle < 100'000; ++cycle) {
    auto* parameter = new QX_REALPARAMETER(true);
    delete parameter;
  }
  EXPECT_LE(tevexp::IdentityTableSize(), before + 1);

  // A reused identity names the new object only; live objects keep theirs.
  auto* kept = new QX_REALVARIABLE(true);
  auto* gone = new QX_REALVARIABLE(true);
  const int goneId = gone->Id();
  delete gone;
  EXPECT_EQ(tevexp::VariableById(goneId), nullptr);
  auto* made = new QX_REALVARIABLE(true);
  EXPECT_NE(made->Id(), kept->Id());
  EXPECT_EQ(tevexp::VariableById(made->Id()), made);
  EXPECT_EQ(tevexp::VariableById(kept->Id()), kept);
  delete made;
  delete kept;
}

}  // namespace
