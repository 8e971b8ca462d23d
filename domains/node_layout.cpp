// The node layout: QX_DOMAIN's assignments. From the domain's length, number
// of sections and method it fixes the method's minimum interval count and
// polypoints, places the sections, gives each its nodes, elements, spacings and
// interior set, and assigns the location of every node.
//
// Every operand is read from the host at its use (a value fixed from outside
// wins over the layout's own assignment), and every section is reached through
// the SECTION virtual and its array again. Integer arithmetic is done in 64
// bits, so no property value the host can hold overflows here: a result kept
// as a 32-bit value (a property, an index) wraps as the host's 32-bit integers
// do, and a range keeps those of its members that are 32-bit values.
//
// A layout beyond the limits of layout_limits.h (or with a negative number of
// polypoints) is refused where its values are first known, before any node or
// element is laid out: the layout assigns nothing more and the run fails.
#include <algorithm>
#include <cstdint>

#include "qxbase/domains/domain.h"
#include "qxbase/domains/layout_limits.h"
#include "qxbase/domains/round_to_int.h"
#include "qxbase/framework/failures.h"

namespace {

using qx::RoundToInt;
using qx::TruncToInt;

int Wrap(std::int64_t value) { return static_cast<int>(static_cast<std::uint32_t>(value)); }

// [lo : hi], empty when hi < lo (never the host's one-element form).
QX_IntSetValue Range(std::int64_t lo, std::int64_t hi) {
  lo = std::max<std::int64_t>(lo, INT32_MIN);
  hi = std::min<std::int64_t>(hi, INT32_MAX);
  if (hi < lo) return QX_IntSetValue(nullptr);
  return QX_IntSetValue(int(lo), int(hi));
}

template <std::size_t N>
bool IsOneOf(const char* method, const char* const (&codes)[N]) {
  for (const char* code : codes) {
    if (code && SUValue::CompareCI(code, method) == 0) return true;
  }
  return false;
}

// Finite-difference methods whose elements hold polypoint nodes: their
// ELEMENTLENGTH is the node spacing. Tested in this order.
constexpr const char* kPolypointFdMethods[] = {"FFD2", "CFD2", "BFD2", "CFD4", "UBFD4"};

bool IsPolypointFd(const char* method) { return IsOneOf(method, kPolypointFdMethods); }

// MINNODECOUNT by method; the first rule that matches runs, a code that
// matches none leaves the value alone.
struct MinNodeCountRule {
  const char* codes[6];
  int count;
  int statement;
};
constexpr MinNodeCountRule kMinNodeCountRules[] = {
    {{"BFD1", "BFD2", "FFD1", "FFD2", "CFD2", "OCFE2"}, 2, 6},
    {{"OCFE3"}, 3, 7},
    {{"CFD4", "UBFD4", "OCFE4"}, 4, 8},
};

// NUMPOLYPOINTS and the positions inside an element, by method; the count has
// the rule's statement number and the positions the numbers after it. BFD1,
// FFD1 and unknown codes leave the host's values.
struct PolypointRule {
  const char* codes[3];
  int count;
  double positions[3];
  int statement;
};
constexpr PolypointRule kPolypointRules[] = {
    {{"OCFE2"}, 1, {0.5}, 9},
    {{"BFD2", "FFD2", "CFD2"}, 1, {0.5}, 11},
    {{"OCFE3"}, 2, {0.21132, 0.78868}, 13},
    {{"OCFE4"}, 3, {0.1127, 0.5, 0.8873}, 16},
    {{"CFD4", "UBFD4"}, 3, {0.25, 0.5, 0.75}, 20},
};

// The layout's reads, each going to the host at its call.
class Reads {
 public:
  explicit Reads(QX_DOMAIN& domain) : d(domain) {}

  int NS() const { return d.NUMSECTIONS.v(); }
  const char* M() const { return d.DISCRETIZATIONMETHOD.v(); }
  int P() const { return d.NUMPOLYPOINTS.v(); }
  // P + 1, as a sum that cannot overflow.
  std::int64_t PerElement() const { return std::int64_t(P()) + 1; }
  double Length() const { return (*d.LENGTH).v(); }
  int HighestOrder() const { return d.HIGHESTORDERDERIVATIVE.v(); }
  QX_SECTIONDATAMODEL& S(int s) const { return (*d.SECTION)(s); }
  double Location(int s) const { return (*S(s).LOCATION).v(); }

  // Statement 26's value: the left boundary of section s.
  double SectionStart(int s) const { return ((Length() * (std::int64_t(s) - 1)) / NS()) + Location(1); }

  // The nodes strictly inside section s.
  QX_IntSetValue InnerNodes(int s) const {
    return Range(std::int64_t(S(s).BASE.v()) + 1, std::int64_t(S(s).BASE.v()) + S(s).NODECOUNT.v() - 1);
  }

  // Element e of section s starts at node k = BASE + (e - 1)(P + 1) and ends
  // at BASE + e (P + 1).
  std::int64_t ElementStart(int s, int e) const {
    return std::int64_t(S(s).BASE.v()) + (std::int64_t(e) - 1) * PerElement();
  }
  std::int64_t ElementEnd(int s, int e) const { return std::int64_t(S(s).BASE.v()) + e * PerElement(); }
  double H(int s) const { return S(s).ELEMENTLENGTH.v(); }
  double Polypoint(int j) const { return d.POLYPOINT(j).v(); }
  // The location of a node; the array creates it when missing.
  QX_REALPARAMETER& Node(std::int64_t index) const { return (*d.VALUE)(Wrap(index)); }

 private:
  QX_DOMAIN& d;
};

// What the sections laid out so far take of the limits.
class Budget {
 public:
  // Intervals of one more section; false beyond the domain's nodes.
  bool TakeIntervals(std::int64_t intervals) {
    m_intervals += std::max<std::int64_t>(intervals, 0);
    return m_intervals < qx::kMaxNodes;
  }
  // Elements of one more section, each of `perElement` nodes; false beyond
  // the domain's nodes.
  bool TakeElements(std::int64_t elements, std::int64_t perElement) {
    m_elementNodes += std::max<std::int64_t>(elements, 0) * perElement;
    return m_elementNodes <= qx::kMaxNodes;
  }

 private:
  std::int64_t m_intervals = 0;
  std::int64_t m_elementNodes = 0;
};

// Sum of NODECOUNT over sections 1 to last, in ascending order.
double SumNodeCounts(const Reads& read, std::int64_t last) {
  double sum = 0.0;
  for (std::int64_t t = 1; t <= last; ++t) sum += read.S(int(t)).NODECOUNT.v();
  return sum;
}

}  // namespace

void QX_DOMAIN::IndexSetStatements(qx::Statements& statements) {
  statements.InitialiseSet(QX_SECTION_SET1, Range(1, NUMSECTIONS.v()), 1);
  statements.InitialiseSet(QX_VALUE_SET1, Range(0, ENDNODE.v()), 2);
  statements.InitialiseSet(QX_POLYPOINT_SET1, Range(1, NUMPOLYPOINTS.v()), 3);
}

void QX_DOMAIN::Assignments(qx::Statements& statements) {
  const Reads read(*this);
  if (read.NS() > qx::kMaxSections) return statements.Refuse(qx::kBeyondLayoutLimits);

  statements.Assign(*LENGTH, 1.0, 4);
  statements.Assign(*SPACINGPREFERENCE, (read.Length() * 0.125) / read.NS(), 5);

  for (const MinNodeCountRule& rule : kMinNodeCountRules) {
    if (!IsOneOf(read.M(), rule.codes)) continue;
    statements.Assign(MINNODECOUNT, rule.count, rule.statement);
    break;
  }
  for (const PolypointRule& rule : kPolypointRules) {
    if (!IsOneOf(read.M(), rule.codes)) continue;
    statements.Assign(NUMPOLYPOINTS, rule.count, rule.statement);
    for (int j = 1; j <= rule.count; ++j) statements.Assign(POLYPOINT(j), rule.positions[j - 1], rule.statement + j);
    break;
  }
  if (read.P() < 0 || read.PerElement() > qx::kMaxNodes) return statements.Refuse(qx::kBeyondLayoutLimits);
  statements.Assign(HIGHESTORDERDERIVATIVE, 1, 24);
  statements.Assign(*read.S(1).LOCATION, 0.0, 25);

  Budget budget;
  QX_IntegerSetIter s(Range(1, read.NS()));
  while (s.Next()) {
    const int i = s.v();
    if (i > 1) statements.Assign(*read.S(i).LOCATION, read.SectionStart(i), 26);
    statements.Assign(*read.S(i).SPACINGPREFERENCE, (*SPACINGPREFERENCE).v(), 27);
    if (i == read.NS()) {
      statements.Assign(read.S(i).LENGTH, (read.Length() + read.Location(1)) - read.Location(i), 28);
    }
    if (i != read.NS()) {
      // The next section is placed before its location is read, so a run
      // gives the settled layout at once; a location fixed from outside is
      // kept by the host and is the one read.
      const int next = Wrap(std::int64_t(i) + 1);
      statements.Assign(*read.S(next).LOCATION, read.SectionStart(next), 26);
      statements.Assign(read.S(i).LENGTH, read.Location(next) - read.Location(i), 29);
    }

    const int n = RoundToInt(read.S(i).LENGTH.v() / (*read.S(i).SPACINGPREFERENCE).v());
    if (n < MINNODECOUNT.v()) {
      statements.Assign(read.S(i).NODECOUNT, MINNODECOUNT.v(), 30);
    } else {
      // n rounded up to a multiple of P + 1.
      const int elements = TruncToInt(double(std::int64_t(n) + read.P()) / double(read.PerElement()));
      statements.Assign(read.S(i).NODECOUNT, Wrap(std::int64_t(elements) * read.PerElement()), 31);
    }
    if (!budget.TakeIntervals(read.S(i).NODECOUNT.v())) return statements.Refuse(qx::kBeyondLayoutLimits);
    if (i < 2) {
      statements.Assign(read.S(i).BASE, 0, 33);
    } else {
      statements.Assign(read.S(i).BASE, TruncToInt(Sigma32554616(s)), 32);
    }
    statements.Assign(*read.S(i).SPACINGUSED, read.S(i).LENGTH.v() / double(read.S(i).NODECOUNT.v()), 34);
    statements.Assign(read.S(i).NUMELEMENTS,
                      TruncToInt(double(read.S(i).NODECOUNT.v()) / double(read.PerElement())), 35);
    if (!budget.TakeElements(read.S(i).NUMELEMENTS.v(), read.PerElement())) {
      return statements.Refuse(qx::kBeyondLayoutLimits);
    }
    if (read.P() == 0 || IsPolypointFd(read.M())) {
      statements.Assign(read.S(i).ELEMENTLENGTH, (*read.S(i).SPACINGUSED).v(), 36);
    } else {
      statements.Assign(read.S(i).ELEMENTLENGTH, (*read.S(i).SPACINGUSED).v() * double(read.PerElement()), 37);
    }
    if (read.HighestOrder() < 2) {
      statements.Assign(read.S(i).INTERIOR, read.InnerNodes(i), 40);
    } else if (read.P() == 0 || IsPolypointFd(read.M())) {
      statements.Assign(read.S(i).INTERIOR, read.InnerNodes(i), 38);
    } else {
      statements.Assign(read.S(i).INTERIOR, UnionFn154091808(s), 39);
    }
  }

  statements.Assign(INTERIOR, UnionFn154096240(), 41);
  if (read.HighestOrder() < 2) {
    statements.Assign(INTERIOR, Range(1, std::int64_t(TruncToInt(Sigma154097152())) - 1), 42);
  }
  statements.Assign(ENDNODE, TruncToInt(Sigma154101152()), 43);
  if (ENDNODE.v() >= qx::kMaxNodes) return statements.Refuse(qx::kBeyondLayoutLimits);
  statements.Assign((*VALUE)(0), read.Location(1), 44);

  // Node locations, element by element: the polypoint nodes, then the
  // element end node. For a polypoint FD method h is the node spacing, so an
  // element spans (P + 1) h; otherwise h is the element length (or, without
  // polypoints, the spacing). The method is tested for each element.
  QX_IntegerSetIter section(Range(1, read.NS()));
  while (section.Next()) {
    const int i = section.v();
    QX_IntegerSetIter element(Range(1, read.S(i).NUMELEMENTS.v()));
    while (element.Next()) {
      const int e = element.v();
      if (IsPolypointFd(read.M())) {
        QX_IntegerSetIter j(Range(1, read.P()));
        while (j.Next()) {
          QX_REALPARAMETER& node = read.Node(read.ElementStart(i, e) + j.v());
          statements.Assign(node,
                            double(read.PerElement()) * (read.H(i) * ((read.Polypoint(j.v()) + e) + (-1.0))) +
                                read.Location(i),
                            45);
        }
        QX_REALPARAMETER& node = read.Node(read.ElementEnd(i, e));
        statements.Assign(node, double(read.PerElement()) * (read.H(i) * e) + read.Location(i), 46);
      } else {
        QX_IntegerSetIter j(Range(1, read.P()));
        while (j.Next()) {
          QX_REALPARAMETER& node = read.Node(read.ElementStart(i, e) + j.v());
          statements.Assign(node, read.H(i) * ((read.Polypoint(j.v()) + e) + (-1.0)) + read.Location(i), 47);
        }
        QX_REALPARAMETER& node = read.Node(read.ElementEnd(i, e));
        statements.Assign(node, read.H(i) * e + read.Location(i), 48);
      }
    }
  }
}

double QX_DOMAIN::Sigma32554616(QX_IntegerSetIter& s) { return SumNodeCounts(Reads(*this), std::int64_t(s.v()) - 1); }

double QX_DOMAIN::Sigma154097152() { return SumNodeCounts(Reads(*this), NUMSECTIONS.v()); }

double QX_DOMAIN::Sigma154101152() { return SumNodeCounts(Reads(*this), NUMSECTIONS.v()); }

// The two unions hand back a set that the next call overwrites: the caller
// assigns it at once.
QX_SetValue& QX_DOMAIN::UnionFn154091808(QX_IntegerSetIter& s) {
  static QX_SetValue result;
  result.SetClear();
  const Reads read(*this);
  bool first = true;
  QX_IntegerSetIter e(Range(1, read.S(s.v()).NUMELEMENTS.v()));
  while (e.Next()) {
    const int k = Wrap(read.ElementStart(s.v(), e.v()));
    const QX_SetValue polypoints = Range(std::int64_t(k) + 1, std::int64_t(k) + read.P());
    if (first) result = polypoints;
    else result += polypoints;
    first = false;
  }
  return result;
}

QX_SetValue& QX_DOMAIN::UnionFn154096240() {
  static QX_SetValue result;
  result.SetClear();
  const Reads read(*this);
  bool first = true;
  QX_IntegerSetIter t(Range(1, read.NS()));
  while (t.Next()) {
    const QX_SetValue interior = read.S(t.v()).INTERIOR.v();
    if (first) result = interior;
    else result += interior;
    first = false;
  }
  return result;
}
