// What a hostile host once got away with: a crash in the pattern, passes that
// hung on or reported success after the domain changed, layouts that never
// returned, allocation failures reported as success, and an identity table
// that only grew. Each now ends at once with a negative result, or holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <string>

#include "qxbase/domains/layout_limits.h"
#include "qxbase/framework/failures.h"
#include "qxbase/framework/multi_index_container.h"
#include "tests/guarded_host.h"
#include "tests/hostile_subject.h"

namespace {

using hostile::Shape;
using hostile::Subject;

QX_SECTIONDATAMODEL& Section(QX_DOMAIN& domain, int s) { return (*domain.SECTION)(s); }
int SectionsMadeIn(QX_DOMAIN& domain) { return (*domain.SECTION).ElementVector().Elements(); }

class AllocationFailure {
 public:
  explicit AllocationFailure(long allowed) { tevexp::FailAllocationsAfter(allowed); }
  ~AllocationFailure() { tevexp::ResetAllocationFailure(); }
};

// Two sections, second derivatives with junctions and integrals: 49 equations
// for the 1-D distribution under BFD1.
Shape Full(const char* method) { return {method, 2, 2, true}; }

QX_DOMAIN& FirstDomain(Subject& subject) { return *subject.Domains().front(); }

// A subject made and prepared, with a guarded host to register and run it.
struct Registered {
  Registered(const hostile::SubjectKind& kind, const Shape& shape) : subject(kind.make(shape)) {
    subject->Prepare();
    host = std::make_unique<guarded::Host>(subject->Distribution());
  }
  // The group with the most instances: the method's.
  int MainGroup() const {
    std::map<int, int> instances;
    for (int group : subject->Distribution().Registry().setupGroups) ++instances[group];
    return std::max_element(instances.begin(), instances.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
  }
  std::vector<int> SectionsMade() {
    std::vector<int> made;
    for (QX_DOMAIN* domain : subject->Domains()) made.push_back(SectionsMadeIn(*domain));
    return made;
  }
  std::unique_ptr<Subject> subject;
  std::unique_ptr<guarded::Host> host;
};

class Reproducers : public ::testing::TestWithParam<hostile::SubjectKind> {};

// ---- A pass after the domain changed -------------------------------------------

struct AfterPattern {
  std::string what;
  Shape shape;
  std::function<void(Subject&)> change;  // what the host changes after JacPattern
};

// Every domain changes alike, so that the group a pass asks for, whichever
// axis it works along, meets the change.
template <class Change>
void EveryDomain(Subject& subject, Change&& change) {
  for (QX_DOMAIN* domain : subject.Domains()) change(*domain);
}

std::vector<AfterPattern> Changes() {
  std::vector<AfterPattern> changes;
  for (int count : {100'000, 3'000'000, INT_MAX}) {
    const std::string n = std::to_string(count);
    changes.push_back({"NUMSECTIONS " + n, Full("BFD1"),
                       [=](Subject& s) { EveryDomain(s, [&](QX_DOMAIN& d) { tevexp::Fix(d.NUMSECTIONS, count); }); }});
    changes.push_back({"NODECOUNT " + n, Full("BFD1"),
                       [=](Subject& s) { EveryDomain(s, [&](QX_DOMAIN& d) { tevexp::Fix(Section(d, 1).NODECOUNT, count); }); }});
    for (const char* method : {"BFD2", "OCFE3"}) {
      changes.push_back({std::string(method) + " NUMELEMENTS " + n, Full(method),
                         [=](Subject& s) { EveryDomain(s, [&](QX_DOMAIN& d) { tevexp::Fix(Section(d, 2).NUMELEMENTS, count); }); }});
    }
  }
  changes.push_back({"NUMSECTIONS 1, prepared again", Full("BFD1"), [](Subject& s) {
                       EveryDomain(s, [](QX_DOMAIN& d) {
                         tevexp::Fix(d.NUMSECTIONS, 1);
                         tevexp::Prepare(d);
                       });
                     }});
  changes.push_back({"domains unbound", Full("BFD1"), [](Subject& s) { s.BindDomains(false); }});
  changes.push_back({"OCFE2 one element fewer", Full("OCFE2"),
                     [](Subject& s) { EveryDomain(s, [](QX_DOMAIN& d) { tevexp::Fix(Section(d, 2).NUMELEMENTS, 3); }); }});
  return changes;
}

TEST_P(Reproducers, APassWhoseWalkDiffersFromTheRegistrationFailsAtOnceWithinItsSlots) {
  for (const AfterPattern& change : Changes()) {
    SCOPED_TRACE(change.what);
    Registered line(GetParam(), change.shape);
    guarded::Host& host = *line.host;
    ASSERT_GE(host.SetUpEquations(), 0);
    ASSERT_GE(host.JacPattern(), 0);
    const int mainGroup = line.MainGroup();
    std::vector<int> sections = line.SectionsMade();
    change.change(*line.subject);
    for (int group : {0, mainGroup}) {
      SCOPED_TRACE(group);
      EXPECT_LT(host.Residuals(group), 0);
      EXPECT_LT(host.Jacobian(group), 0);
      EXPECT_TRUE(host.GuardsIntact());
    }
    // It stopped at once: no section object made past the one it refused.
    for (int& made : sections) ++made;
    const std::vector<int> after = line.SectionsMade();
    for (std::size_t d = 0; d < after.size(); ++d) EXPECT_LE(after[d], sections[d]) << "domain " << d;
  }
}

// The pattern is walked again too: more or fewer instances than the set-up
// registered is a failure, and no entry goes past the room the host sized.
TEST_P(Reproducers, APatternWhoseWalkDiffersFromTheSetUpFailsWithinItsRoom) {
  const std::pair<const char*, std::function<void(QX_DOMAIN&)>> changes[] = {
      {"more sections", [](QX_DOMAIN& d) { tevexp::Fix(d.NUMSECTIONS, 3); }},
      {"fewer sections", [](QX_DOMAIN& d) { tevexp::Fix(d.NUMSECTIONS, 1); }},
      {"another method", [](QX_DOMAIN& d) { tevexp::Fix(d.DISCRETIZATIONMETHOD, "CFD4"); }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    Registered line(GetParam(), Full("BFD1"));
    guarded::Host& host = *line.host;
    ASSERT_GE(host.SetUpEquations(), 0);
    change(FirstDomain(*line.subject));
    tevexp::Prepare(FirstDomain(*line.subject));
    EXPECT_EQ(host.JacPattern(), qx::kWalkMismatch);
    EXPECT_TRUE(host.PatternGuardsIntact());
    // Nothing valid is registered for the Jacobian now.
    EXPECT_EQ(host.Jacobian(), qx::kNothingRegistered);
    EXPECT_TRUE(host.GuardsIntact());
  }
}

// ---- Sections that ask for more than their domain holds -------------------------

// 100 sections all over the same 100 000 nodes: the layout refuses them, but
// the values stay, and each section alone is within the domain.
void OverlappingSections(QX_DOMAIN& domain) {
  tevexp::Fix(domain.NUMSECTIONS, 100);
  for (int s = 1; s <= 100; ++s) {
    tevexp::Fix(Section(domain, s).BASE, 0);
    tevexp::Fix(Section(domain, s).NODECOUNT, 100'000);
  }
  tevexp::Fix(domain.ENDNODE, 100'000);
  EXPECT_EQ(tevexp::Prepare(domain), qx::kBeyondLayoutLimits);
}

// 10 sections all over the same 1 000 intervals, which the layout takes: of
// first derivatives only, it builds INTERIOR from what the sections ask for
// (9 999 members), not from the 1 001 nodes of the domain. Few enough that
// the grid stays well within a layout's nodes with the other axes' 5 nodes
// each (10 001 times 25 at most), so only the sections' measure refuses them.
void OverlappingSectionsLaidOut(QX_DOMAIN& domain) {
  tevexp::Fix(domain.HIGHESTORDERDERIVATIVE, 1);
  tevexp::Fix(domain.NUMSECTIONS, 10);
  for (int s = 1; s <= 10; ++s) {
    tevexp::Fix(Section(domain, s).BASE, 0);
    tevexp::Fix(Section(domain, s).NODECOUNT, 1'000);
  }
  tevexp::Fix(domain.ENDNODE, 1'000);
  EXPECT_EQ(tevexp::Prepare(domain, 1), 0);
  EXPECT_EQ(domain.INTERIOR.fv().SetSize(), 9'999);
}

// 1 000 sections of no interval on one node, as a layout gives them: every
// junction row would run once a section over the whole cross range.
void SectionsOfNoInterval(QX_DOMAIN& domain) {
  tevexp::Fix(domain.NUMSECTIONS, 1'000);
  tevexp::Fix(domain.MINNODECOUNT, 0);
  tevexp::Fix(*domain.SPACINGPREFERENCE, 1e300);
  EXPECT_EQ(tevexp::Prepare(domain), 0);
  EXPECT_EQ(domain.ENDNODE.v(), 0);
}

// Three sections whose bases and intervals the user fixed, tiling the domain.
void SectionsTiledByTheUser(QX_DOMAIN& domain) {
  tevexp::Fix(domain.NUMSECTIONS, 3);
  tevexp::Fix(domain.MINNODECOUNT, 1);
  const int bases[] = {0, 2, 5}, intervals[] = {2, 3, 2};
  for (int s = 1; s <= 3; ++s) {
    tevexp::Fix(Section(domain, s).BASE, bases[s - 1]);
    tevexp::Fix(Section(domain, s).NODECOUNT, intervals[s - 1]);
  }
  EXPECT_EQ(tevexp::Prepare(domain), 0);
  EXPECT_EQ(domain.ENDNODE.v(), 7);
}

// Along every axis in turn: every operation refuses sections that ask for
// more than the domain holds at once, registering and writing nothing; sound
// sections fixed by the user are walked.
TEST_P(Reproducers, SectionsAskingForMoreThanTheirDomainHoldsAreRefusedAtOnce) {
  const std::pair<const char*, void (*)(QX_DOMAIN&)> beyond[] = {
      {"overlapping sections", &OverlappingSections},
      {"overlapping sections laid out", &OverlappingSectionsLaidOut},
      {"sections of no interval", &SectionsOfNoInterval}};
  const std::size_t axes = Registered(GetParam(), Full("BFD1")).subject->Domains().size();
  for (std::size_t axis = 0; axis < axes; ++axis) {
    for (const auto& [what, layOut] : beyond) {
      SCOPED_TRACE(std::string(what) + " along axis " + std::to_string(axis));
      Registered grid(GetParam(), Full("BFD1"));
      guarded::Host& host = *grid.host;
      ASSERT_GE(host.SetUpEquations(), 0);
      ASSERT_GE(host.JacPattern(), 0);
      layOut(*grid.subject->Domains()[axis]);
      tevexp::Prepare(grid.subject->Distribution());
      EXPECT_EQ(host.Residuals(), qx::kBeyondLayoutLimits);
      EXPECT_EQ(host.Jacobian(), qx::kBeyondLayoutLimits);
      EXPECT_TRUE(host.GuardsIntact());
      EXPECT_EQ(host.SetUpEquations(), qx::kBeyondLayoutLimits);
      EXPECT_EQ(grid.subject->Distribution().Registry().setupEquations, 0);
      EXPECT_EQ(grid.subject->Distribution().Registry().setupNonZeros, 0);
    }
    SCOPED_TRACE("sections tiled by the user along axis " + std::to_string(axis));
    Registered grid(GetParam(), Full("BFD1"));
    SectionsTiledByTheUser(*grid.subject->Domains()[axis]);
    tevexp::Prepare(grid.subject->Distribution());
    guarded::Host& host = *grid.host;
    EXPECT_GT(host.SetUpEquations(), host.EquationStart());
    EXPECT_GE(host.JacPattern(), 0);
    EXPECT_GE(host.Residuals(), 0);
    EXPECT_GE(host.Jacobian(), 0);
  }
}

// ---- A pattern with no room at all ----------------------------------------------

TEST_P(Reproducers, AModelThatRegisteredNoNonZerosAndThenMeetsSomeGetsNoRoomAndFails) {
  // An unknown method registers nothing; then the method becomes BFD1.
  std::unique_ptr<Subject> subject = GetParam().make({"XYZ", 1, 1, false});
  subject->Prepare();
  tevexp::Problem problem({&subject->Distribution()});
  ASSERT_EQ(problem.SetUpEquations(), 0);
  ASSERT_EQ(problem.NonZeroCount(), 0);
  for (QX_DOMAIN* domain : subject->Domains()) {
    tevexp::Fix(domain->DISCRETIZATIONMETHOD, "BFD1");
    tevexp::Prepare(*domain);
  }
  EXPECT_EQ(problem.JacPattern(), qx::kWalkMismatch);
  EXPECT_EQ(problem.PatternEntryCount(), 0);
}

TEST(PatternRoom, TheRuntimeRefusesAnEntryForWhichTheHostHandedOverNoRoom) {
  QX_ModelTypeEx model;
  QX_REALVARIABLE variable;
  int* rows = nullptr;
  int* cols = nullptr;
  model.AddTerm(&variable, rows, cols, 0);
  EXPECT_EQ(rows, nullptr);
  EXPECT_EQ(model.Registry().patternOverflow, 1);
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
    EXPECT_LE(SectionsMadeIn(*domain), 2);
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
TEST_P(Reproducers, AnOperationThatMetAStandInFails) {
  enum Operation { kLayout, kSetUp, kPattern, kResiduals, kJacobian };
  const std::pair<const char*, Operation> operations[] = {
      {"layout", kLayout}, {"set-up", kSetUp}, {"pattern", kPattern}, {"residuals", kResiduals}, {"Jacobian", kJacobian}};
  for (const auto& [what, operation] : operations) {
    SCOPED_TRACE(what);
    Registered line(GetParam(), Full("BFD1"));
    guarded::Host& host = *line.host;
    QX_DOMAIN& domain = FirstDomain(*line.subject);
    if (operation >= kPattern) {
      ASSERT_GE(host.SetUpEquations(), 0);
    }
    if (operation >= kResiduals) {
      ASSERT_GE(host.JacPattern(), 0);
    }
    if (operation == kLayout) tevexp::Fix(Section(domain, 2).NODECOUNT, Section(domain, 2).NODECOUNT.v() + 1);
    else tevexp::Fix(Section(domain, 2).BASE, Section(domain, 2).BASE.v() + 1);
    AllocationFailure failure(0);
    const int result = operation == kLayout      ? tevexp::Prepare(domain)
                       : operation == kSetUp     ? host.SetUpEquations()
                       : operation == kPattern   ? host.JacPattern()
                       : operation == kResiduals ? host.Residuals()
                                                 : host.Jacobian();
    EXPECT_EQ(result, qx::kObjectsMissing);
    EXPECT_TRUE(host.GuardsIntact());
  }
}

INSTANTIATE_TEST_SUITE_P(Hostile, Reproducers, ::testing::ValuesIn(hostile::kSubjectKinds),
                         [](const auto& info) { return std::string(info.param.name); });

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
