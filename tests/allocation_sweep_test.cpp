// The host allocator failing after n allocations, for n = 0, 1, 2, ... until a
// run needs no more: creating a distribution and its domains, preparing them,
// and the four equation operations. Each step either fails (a null from a
// factory, a negative result) or gives exactly what a run with storage to
// spare gives; retried once storage is back, the failed step and the steps
// after it give that too. Nothing crashes and nothing leaks.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <new>
#include <string>

#include "tests/failing_allocation.h"
#include "tests/guarded_host.h"
#include "tests/hostile_subject.h"

namespace {

using hostile::Shape;
using hostile::Subject;

enum Step { kCreate, kPrepare, kSetUp, kPattern, kResiduals, kJacobian, kSteps };
const char* const kStepNames[] = {"create", "prepare", "set-up", "pattern", "residuals", "Jacobian"};

std::vector<std::uint64_t> Bits(const std::vector<double>& values) {
  std::vector<std::uint64_t> bits;
  for (double x : values) bits.push_back(std::bit_cast<std::uint64_t>(x));
  return bits;
}

// What a step gave: its result and what the host can read after it.
struct Given {
  int result = 0;
  std::vector<int> layout;            // per domain: last node, and each section's counts
  std::vector<int> pattern;           // the equation of each entry
  std::vector<std::string> columns;   // the object each entry names: its owner's name and its own
  std::vector<std::uint64_t> values;  // residuals or Jacobian, bit for bit
  bool operator==(const Given&) const = default;
};

// One subject taken through the steps.
class Walkthrough {
 public:
  Walkthrough(const hostile::SubjectKind& kind, const Shape& shape) : m_kind(kind), m_shape(shape) {}

  Given Do(Step step) {
    Given given;
    switch (step) {
      case kCreate:
        m_host.reset();
        m_subject = m_kind.make(m_shape);
        given.result = m_subject ? 0 : -1;
        if (m_subject) m_host = std::make_unique<guarded::Host>(m_subject->Distribution());
        break;
      case kPrepare:
        given.result = m_subject->Prepare();
        for (QX_DOMAIN* domain : m_subject->Domains()) Layout(*domain, given.layout);
        break;
      case kSetUp: given.result = m_host->SetUpEquations(); break;
      case kPattern:
        given.result = m_host->JacPattern();
        if (given.result >= 0) {
          given.pattern = m_host->PatternRows();
          given.columns = ColumnNames(m_host->PatternColumns());
          GiveVariablesValues();
        }
        break;
      case kResiduals:
        given.result = m_host->Residuals();
        given.values = Bits(m_host->OwnResiduals());
        break;
      default:
        given.result = m_host->Jacobian();
        given.values = Bits(m_host->OwnJacobian());
        break;
    }
    if (m_host) {
      EXPECT_TRUE(m_host->GuardsIntact()) << kStepNames[step];
    }
    return given;
  }

  void Release() {
    m_host.reset();
    m_subject.reset();
  }

  // The distribution assigned the other's; false when that threw
  // std::bad_alloc.
  bool TakeDistributionOf(Walkthrough& other) {
    try {
      m_subject->AssignDistribution(*other.m_subject);
      return true;
    } catch (const std::bad_alloc&) {
      return false;
    }
  }

  // The standard heap fails within the model's operation of the next step.
  void FailHeapInNextStep(long skipped) { m_host->FailHeapInNextOperation(skipped); }
  bool HeapFailed() const { return m_host->HeapFailed(); }

 private:
  static void Layout(QX_DOMAIN& domain, std::vector<int>& layout) {
    layout.push_back(domain.ENDNODE.v());
    for (int s = 1; s <= domain.NUMSECTIONS.v() && s <= 8; ++s) {
      QX_SECTIONDATAMODEL& section = (*domain.SECTION)(s);
      layout.insert(layout.end(), {section.NODECOUNT.v(), section.BASE.v(), section.NUMELEMENTS.v()});
    }
  }
  // Names, not identities, which differ from run to run: an entry that names
  // the neighbour of its element is told.
  static std::vector<std::string> ColumnNames(const std::vector<int>& columns) {
    std::vector<std::string> names;
    for (int column : columns) {
      const QX_VarParam* object = tevexp::VariableById(column);
      const QX_Containable* owner = object ? object->Owner() : nullptr;
      names.push_back(object ? std::string(owner ? owner->Name() : "") + "." + object->Name() : "none");
    }
    return names;
  }
  // The same values as any other run gives its variables: by pattern entry.
  void GiveVariablesValues() {
    const std::vector<int>& columns = m_subject->Distribution().Registry().setupNz;
    for (std::size_t entry = 0; entry < columns.size(); ++entry) {
      if (auto* variable = dynamic_cast<QX_REALVARIABLE*>(tevexp::VariableById(columns[entry])))
        variable->SetCurrentValue(0.125 * double(entry % 13) - 0.7);
    }
  }

  const hostile::SubjectKind& m_kind;
  Shape m_shape;
  std::unique_ptr<Subject> m_subject;
  std::unique_ptr<guarded::Host> m_host;
};

class AllocationSweep : public ::testing::TestWithParam<hostile::SubjectKind> {};

// Every budget up to 64 allocations, then steps of an eighth: a 3-D
// distribution makes thousands of objects, and failing after each one of them
// would take minutes while the steps still fail in every stretch of the run.
long NextBudget(long allowed) { return allowed < 64 ? allowed + 1 : allowed + allowed / 8; }

const Shape kShapes[] = {
    {"BFD1", 2, 2, true},
    {"OCFE3", 2, 2, true},
    {"CFD4", 1, 1, false},
    {"UBFD4", 3, 2, true},
};

TEST_P(AllocationSweep, EveryStepFailsOrGivesWhatAFullRunGivesAndNothingLeaks) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.method);
    std::vector<Given> reference;
    {
      Walkthrough run(GetParam(), shape);
      for (int step = 0; step < kSteps; ++step) reference.push_back(run.Do(Step(step)));
      for (int step = 0; step < kSteps; ++step) ASSERT_GE(reference[step].result, 0) << kStepNames[step];
    }
    for (long allowed = 0;; allowed = NextBudget(allowed)) {
      SCOPED_TRACE("allocations allowed: " + std::to_string(allowed));
      const long live = tevexp::LiveAllocations();
      const long made = tevexp::AllocationCount();
      Walkthrough run(GetParam(), shape);
      tevexp::FailAllocationsAfter(allowed);
      int failed = kSteps;
      for (int step = 0; step < kSteps && failed == kSteps; ++step) {
        const Given given = run.Do(Step(step));
        if (given.result < 0) failed = step;
        else EXPECT_EQ(given, reference[step]) << kStepNames[step] << " succeeded with another result";
      }
      tevexp::ResetAllocationFailure();
      const bool storageRanOut = tevexp::AllocationCount() - made >= allowed;
      for (int step = failed; step < kSteps; ++step) {
        EXPECT_EQ(run.Do(Step(step)), reference[step]) << kStepNames[step] << " retried";
      }
      run.Release();
      EXPECT_EQ(tevexp::LiveAllocations(), live);
      if (!storageRanOut || HasFailure()) break;
    }
  }
}

// The standard heap failing at its k-th allocation within the model's
// set-up, pattern or pass, for k from 0 until the step needs no more
// (NextToFail), the steps before it given storage:
// the step fails with a negative result, never an exception, or gives what a
// full run gives; the model stays usable: retried, the step and the steps
// after it give exactly what a full run gives.
TEST_P(AllocationSweep, AStepWithoutStorageOfTheStandardHeapFailsAndTheModelStaysUsable) {
  const Shape shape{"CFD4", 2, 2, true};
  std::vector<Given> reference;
  {
    Walkthrough run(GetParam(), shape);
    for (int step = 0; step < kSteps; ++step) reference.push_back(run.Do(Step(step)));
    for (int step = 0; step < kSteps; ++step) ASSERT_GE(reference[step].result, 0) << kStepNames[step];
  }
  for (int failing = kSetUp; failing < kSteps; ++failing) {
    SCOPED_TRACE(kStepNames[failing]);
    for (long skipped = 0;; skipped = testing_heap::NextToFail(skipped)) {
      SCOPED_TRACE("allocations before the failing one: " + std::to_string(skipped));
      const long live = tevexp::LiveAllocations();
      Walkthrough run(GetParam(), shape);
      for (int step = 0; step < failing; ++step) ASSERT_EQ(run.Do(Step(step)), reference[step]);
      run.FailHeapInNextStep(skipped);
      Given given;
      EXPECT_NO_THROW(given = run.Do(Step(failing)));
      const bool failed = run.HeapFailed();
      if (given.result >= 0) {
        EXPECT_EQ(given, reference[failing]) << "succeeded with another result";
      }
      for (int step = given.result < 0 ? failing : failing + 1; step < kSteps; ++step) {
        EXPECT_EQ(run.Do(Step(step)), reference[step]) << kStepNames[step] << " afterwards";
      }
      run.Release();
      EXPECT_EQ(tevexp::LiveAllocations(), live);
      if (!failed || HasFailure()) break;
    }
  }
}

// A model set up, patterned and passed over, assigned another (of other
// sets) while the standard heap fails at its k-th allocation, for k from 0
// until the assignment needs no more (NextToFail): its old elements are
// released, and the assignment completes or lets std::bad_alloc through. Either way its passes
// refuse until it is set up again; assigned again with storage, it gives
// exactly what a model assigned with storage to spare gives.
TEST_P(AllocationSweep, AModelAssignedAnotherWithoutStorageOfTheStandardHeapStaysUsable) {
  const Shape targetShape{"BFD1", 1, 1, false};
  const Shape sourceShape{"CFD4", 2, 2, true};
  const auto registered = [&](Walkthrough& run, int steps) {
    for (int step = 0; step < steps; ++step) ASSERT_GE(run.Do(Step(step)).result, 0) << kStepNames[step];
  };
  std::vector<Given> reference;
  {
    Walkthrough target(GetParam(), targetShape), source(GetParam(), sourceShape);
    registered(target, kSteps);
    registered(source, kSetUp + 1);
    ASSERT_TRUE(target.TakeDistributionOf(source));
    for (int step = kSetUp; step < kSteps; ++step) reference.push_back(target.Do(Step(step)));
  }
  for (long skipped = 0;; skipped = testing_heap::NextToFail(skipped)) {
    SCOPED_TRACE("allocations before the failing one: " + std::to_string(skipped));
    const long live = tevexp::LiveAllocations();
    Walkthrough target(GetParam(), targetShape), source(GetParam(), sourceShape);
    registered(target, kSteps);
    registered(source, kSetUp + 1);
    bool failed = false;
    {
      testing_heap::FailingAllocation failing(testing_heap::FailingAllocation::After{skipped});
      target.TakeDistributionOf(source);
      failed = failing.Failed();
    }
    EXPECT_LT(target.Do(kResiduals).result, 0);
    EXPECT_LT(target.Do(kJacobian).result, 0);
    ASSERT_TRUE(target.TakeDistributionOf(source));
    for (int step = kSetUp; step < kSteps; ++step) {
      EXPECT_EQ(target.Do(Step(step)), reference[step - kSetUp]) << kStepNames[step];
    }
    target.Release();
    source.Release();
    EXPECT_EQ(tevexp::LiveAllocations(), live);
    if (!failed || HasFailure()) break;
  }
}

INSTANTIATE_TEST_SUITE_P(Hostile, AllocationSweep, ::testing::ValuesIn(hostile::kSubjectKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
