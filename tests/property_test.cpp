// A host that sets random and extreme values on every settable property of a
// distribution, its domains and their sections, between the operations, and
// runs the operations in any order on arrays with guards on both sides. The
// library may fail, but never writes outside its slots, and every non-negative
// result is the one a walk of the registered counts gives. Fixed seeds: a
// failure names the case that shows it.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <random>

#include "qxbase/domains/layout_limits.h"
#include "tests/guarded_host.h"
#include "tests/hostile_subject.h"

namespace {

using hostile::Shape;
using hostile::Subject;

constexpr int kCases = 300;
constexpr int kSteps = 12;

// Values of each kind: small ones, and extremes beyond every limit. Counts
// between the two (10^5 nodes, say) are laid out and walked as any model is,
// which takes long enough to keep them out of a few hundred random cases; the
// reproducers cover them.
const int kIntegers[] = {INT_MIN,  INT_MIN + 1, -1000, -2, -1, 0, 1, 2, 3, 4, 5, 8, 16, 40, qx::kMaxSections + 1,
                         qx::kMaxNodes, qx::kMaxNodes + 1, 3'000'000, INT_MAX - 1, INT_MAX};
const double kReals[] = {0.0, -0.0, 0.25, 0.5, 1.0, 2.0, 3.0, -1.0, 1e-300, 1e300, -1e300,
                         std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity()};
const char* const kTexts[] = {"BFD1", "BFD2", "FFD1", "FFD2", "CFD2", "CFD4", "UBFD4", "OCFE2", "OCFE3", "OCFE4",
                              "ocfe3", "", "XYZ", "idx", "None"};

class Random {
 public:
  explicit Random(unsigned seed) : m_engine(seed) {}
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_engine); }
  bool Chance(int percent) { return Below(100) < percent; }
  template <class T, std::size_t N>
  const T& Pick(const T (&values)[N]) {
    return values[static_cast<std::size_t>(Below(static_cast<int>(N)))];
  }
  int Integer() { return Chance(70) ? Below(12) - 2 : Pick(kIntegers); }
  double Real() { return Chance(50) ? std::uniform_real_distribution<double>(-2.0, 2.0)(m_engine) : Pick(kReals); }

 private:
  std::mt19937 m_engine;
};

QX_SetValue RandomIntegerSet(Random& random) {
  QX_SetValue set;
  set.ResetType(QX_SET_INTEGER);
  switch (random.Below(5)) {
    case 0: break;
    case 1: set = QX_IntSetValue(random.Integer(), random.Integer()); break;
    case 2: set = QX_IntSetValue(0, INT_MAX); break;
    case 3: set = QX_IntSetValue(INT_MIN, INT_MIN); break;
    default: set = QX_IntSetValue(1, random.Below(30)); break;
  }
  return set;
}

QX_SetValue RandomStringSet(Random& random) {
  QX_StrSetValue set;
  const int members = random.Below(3);
  for (int m = 0; m < members; ++m) set += random.Pick(kTexts);
  return set;
}

// Sets one random property to a random value of its kind, fixed or not.
void ChangeSomething(Subject& subject, Random& random) {
  const std::vector<QX_VarParamProp*> settable = subject.Settable(1 + random.Below(3));
  QX_VarParamProp& property = *settable[static_cast<std::size_t>(random.Below(static_cast<int>(settable.size())))];
  const bool fix = random.Chance(50);
  const std::string kind = dynamic_cast<QX_Type&>(property).KindName();
  if (kind == "integer parameter" || kind == "logical parameter") tevexp::SetValue(property, random.Integer(), fix);
  else if (kind == "real parameter") tevexp::SetValue(property, random.Real(), fix);
  else if (kind == "string parameter") tevexp::SetValue(property, random.Pick(kTexts), fix);
  else if (kind == "integer set") tevexp::SetValue(property, RandomIntegerSet(random), fix);
  else tevexp::SetValue(property, RandomStringSet(random), fix);
}

// What the host registered, and the checks every result must pass.
class Oracle {
 public:
  Oracle(QX_ModelType& model, guarded::Host& host) : m_model(model), m_host(host) {}

  // A new set-up leaves the host's pattern as it is: the Jacobian may still
  // fill it, group for group as it was registered.
  void SetUp(int result) {
    m_setUp = result >= 0;
    if (!m_setUp) return;
    const QX_EquationRegistry& registry = m_model.Registry();
    EXPECT_EQ(result, m_host.EquationStart() + registry.setupEquations);
    ASSERT_EQ(registry.setupGroups.size(), static_cast<std::size_t>(registry.setupEquations));
    m_groups = registry.setupGroups;
    m_termsOf.clear();
    for (std::size_t i = 0; i < m_groups.size(); ++i) {
      const std::size_t end = i + 1 < m_groups.size() ? registry.setupNzStart[i + 1] : registry.setupNz.size();
      m_termsOf.push_back(static_cast<int>(end - registry.setupNzStart[i]));
    }
  }

  void Pattern(int result) {
    EXPECT_TRUE(m_host.PatternGuardsIntact());
    m_pattern = result >= 0;
    if (!m_pattern) return;
    EXPECT_TRUE(m_setUp) << "a pattern without a valid set-up";
    const QX_EquationRegistry& registry = m_model.Registry();
    EXPECT_EQ(registry.patternEquations, registry.setupEquations);
    EXPECT_EQ(m_host.PatternEntries(), registry.setupNonZeros);
    m_entryGroups.clear();
    std::vector<int> terms(m_groups.size(), 0);
    for (int row : m_host.PatternRows()) {
      const int instance = row - m_host.EquationStart();
      ASSERT_TRUE(instance >= 0 && instance < static_cast<int>(m_groups.size())) << row;
      ++terms[static_cast<std::size_t>(instance)];
      m_entryGroups.push_back(m_groups[static_cast<std::size_t>(instance)]);
    }
    EXPECT_EQ(terms, m_termsOf);
  }

  void Residuals(int group, int result) {
    ExpectPass(result, m_setUp, "residuals without a valid set-up", m_host.OwnEquations(), m_host.OwnResiduals(),
               m_groups, group);
  }

  void Jacobian(int group, int result) {
    ExpectPass(result, m_pattern, "a Jacobian without a valid pattern", m_host.PatternEntries(), m_host.OwnJacobian(),
               m_entryGroups, group);
  }

  // Group 0, one of the registered groups, or any other number.
  int AnyGroup(Random& random) const {
    if (random.Chance(40)) return 0;
    if (!m_groups.empty() && random.Chance(70)) return m_groups[static_cast<std::size_t>(random.Below(int(m_groups.size())))];
    // The host's set-up starts its group counter at 0, so the model's groups
    // are 1, 2, ...
    return random.Chance(90) ? random.Below(16) : random.Pick(kIntegers);
  }

 private:
  // A pass fails within the guards, or follows what it needs and ends past
  // the slots it wrote.
  void ExpectPass(int result, bool ready, const char* unready, int own, const std::vector<double>& slots,
                  const std::vector<int>& groups, int group) {
    EXPECT_TRUE(m_host.GuardsIntact());
    if (result < 0) return;
    EXPECT_TRUE(ready) << unready;
    EXPECT_EQ(result, m_host.Position() + own);
    ExpectWritten(slots, groups, group);
  }

  // A pass of group 0 writes every slot, a pass of one group exactly its own.
  static void ExpectWritten(const std::vector<double>& slots, const std::vector<int>& groups, int group) {
    ASSERT_EQ(slots.size(), groups.size());
    for (std::size_t i = 0; i < slots.size(); ++i) {
      const bool mine = group == 0 || groups[i] == group;
      EXPECT_EQ(!guarded::IsUnwritten(slots[i]), mine) << "slot " << i << " of group " << groups[i];
    }
  }

  QX_ModelType& m_model;
  guarded::Host& m_host;
  bool m_setUp = false;
  bool m_pattern = false;
  std::vector<int> m_groups;       // per registered instance
  std::vector<int> m_termsOf;      // per registered instance
  std::vector<int> m_entryGroups;  // per pattern entry
};

class RandomHost : public ::testing::TestWithParam<hostile::SubjectKind> {};

TEST_P(RandomHost, NeverWritesOutsideItsSlotsAndEverySuccessMatchesTheRegisteredCounts) {
  for (unsigned seed = 1; seed <= kCases; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Random random(seed);
    const Shape shape{random.Pick(hostile::kMethods), 1 + random.Below(3), 1 + random.Below(2), random.Chance(50)};
    std::unique_ptr<Subject> subject = GetParam().make(shape);
    ASSERT_NE(subject, nullptr);
    QX_ModelType& model = subject->Distribution();
    guarded::Host host(model);
    Oracle oracle(model, host);
    subject->Prepare();
    oracle.SetUp(host.SetUpEquations());
    oracle.Pattern(host.JacPattern());
    for (int step = 0; step < kSteps && !HasFatalFailure(); ++step) {
      switch (random.Below(10)) {
        case 0:
        case 1:
        case 2: ChangeSomething(*subject, random); break;
        case 3: subject->Prepare(); break;
        case 4:
          if (random.Chance(20)) subject->BindDomains(random.Chance(50));
          else oracle.SetUp(host.SetUpEquations());
          break;
        case 5: oracle.Pattern(host.JacPattern()); break;
        case 6:
        case 7: {
          const int group = oracle.AnyGroup(random);
          oracle.Residuals(group, host.Residuals(group));
          break;
        }
        default: {
          const int group = oracle.AnyGroup(random);
          oracle.Jacobian(group, host.Jacobian(group));
          break;
        }
      }
    }
    if (HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Hostile, RandomHost, ::testing::ValuesIn(hostile::kSubjectKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
