// The node layout: the worked layouts of every method, the interior sets for
// second derivatives, the values the host holds from outside, and the inputs
// at and beyond the data model's limits.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "qxbase/framework/failures.h"
#include "tests/domain_test_support.h"

using namespace domain_test;

namespace {

// A domain with the method and section count set from outside (not fixed).
Owned<QX_DOMAIN> DomainWith(const char* method, int sections) {
  Owned<QX_DOMAIN> domain = NewDomain();
  tevexp::SetValue(domain->DISCRETIZATIONMETHOD, method);
  // The count is stored as given, so tests can pass zero, negative or INT_MIN section counts.
  tevexp::SetValue(domain->NUMSECTIONS, sections);
  return domain;
}

// A single assignment pass with both arguments zero, without the preparation Prepare does. Tests
// that start from a fresh domain call SetDims first.
void RunOnce(QX_DOMAIN& domain) { domain.ExecuteAssignments(0, 0); }

// One expected layout per method at the default length of 1. The element count is the node count
// divided by polypoints + 1: for example CFD4 gives 8 / 4 = 2, and OCFE3 gives 9 / 3 = 3.
struct WorkedLayout {
  const char* method;
  int minNodeCount;
  int polypoints;
  // One section, then each of two sections.
  int nodeCount1, elements1;
  // For the OCFE rows the element length is the spacing used times P + 1 (OCFE3: 1/9 × 3 = 1/3).
  // For the finite-difference rows the element length equals the spacing.
  double elementLength1, spacingUsed1;
  int nodeCount2, elements2;
  double elementLength2, spacingUsed2;
  // Statement numbers: ELEMENTLENGTH, element end nodes.
  int elementLengthStatement, endNodeStatement;
};

// OCFE3 is the only row with 9 nodes per section: 8 intervals rounded up to a multiple of its
// 3-interval element.
const WorkedLayout kWorkedLayouts[] = {
    {"BFD1", 2, 0, 8, 8, 0.125, 0.125, 8, 8, 0.0625, 0.0625, 36, 48},
    {"FFD1", 2, 0, 8, 8, 0.125, 0.125, 8, 8, 0.0625, 0.0625, 36, 48},
    {"BFD2", 2, 1, 8, 4, 0.125, 0.125, 8, 4, 0.0625, 0.0625, 36, 46},
    {"FFD2", 2, 1, 8, 4, 0.125, 0.125, 8, 4, 0.0625, 0.0625, 36, 46},
    {"CFD2", 2, 1, 8, 4, 0.125, 0.125, 8, 4, 0.0625, 0.0625, 36, 46},
    {"CFD4", 4, 3, 8, 2, 0.125, 0.125, 8, 2, 0.0625, 0.0625, 36, 46},
    {"UBFD4", 4, 3, 8, 2, 0.125, 0.125, 8, 2, 0.0625, 0.0625, 36, 46},
    {"OCFE2", 2, 1, 8, 4, 0.25, 0.125, 8, 4, 0.125, 0.0625, 37, 48},
    {"OCFE3", 3, 2, 9, 3, 0.3333333333333333, 0.1111111111111111, 9, 3, 0.16666666666666666,
     0.05555555555555555, 37, 48},
    {"OCFE4", 4, 3, 8, 2, 0.5, 0.125, 8, 2, 0.25, 0.0625, 37, 48},
};

// Polypoint positions within an element, as fractions of the element length. The comparison is
// case-sensitive, so only the upper-case codes match. BFD1, FFD1 and any other code get none.
std::vector<double> PolypointsOf(const std::string& method) {
  if (method == "OCFE2" || method == "BFD2" || method == "FFD2" || method == "CFD2") return {0.5};
  if (method == "OCFE3") return {0.21132, 0.78868};
  if (method == "OCFE4") return {0.1127, 0.5, 0.8873};
  if (method == "CFD4" || method == "UBFD4") return {0.25, 0.5, 0.75};
  return {};
}

// Node locations 0 to ENDNODE as the worked layouts give them; empty where
// they give none.
std::vector<double> WorkedNodes(const std::string& method, int sections) {
  // Each node is its element's start plus its polypoint position times the element length. For
  // example, with one section OCFE4 has element length 0.5, so node 1 is 0.1127 × 0.5 = 0.05635.
  if (method == "OCFE4" && sections == 1)
    return {0.0, 0.05635000000000001, 0.25, 0.44365, 0.5, 0.5563499999999999, 0.75, 0.9436499999999999, 1.0};
  if (method == "OCFE4")
    return {0.0,   0.028175000000000006, 0.125, 0.221825, 0.25,  0.27817499999999995, 0.375, 0.47182499999999994, 0.5,
            0.5281750000000001, 0.625, 0.7218249999999999, 0.75, 0.778175, 0.875, 0.9718249999999999, 1.0};
  if (method == "OCFE3" && sections == 1)
    return {0.0, 0.07043999999999997, 0.2628933333333333, 0.3333333333333333, 0.4037733333333334, 0.5962266666666667,
            0.6666666666666666, 0.7371066666666667, 0.92956, 1.0};
  // OCFE3 with two sections is instead checked with a tolerance in its own test below.
  if (method == "OCFE3") return {};
  std::vector<double> nodes;
  // The uniform case covers the finite-difference methods and OCFE2, whose single polypoint at 0.5
  // of a 0.25 element falls on the 0.125 grid. With two sections this gives 17 nodes, 0.0625
  // apart.
  for (int i = 0; i <= 8 * sections; ++i) nodes.push_back(i * (0.125 / sections));
  return nodes;
}

}  // namespace

TEST(NodeLayout, WorkedLayoutsOfEveryMethodWithOneAndTwoSections) {
  for (const WorkedLayout& expected : kWorkedLayouts) {
    for (int sections : {1, 2}) {
      SCOPED_TRACE(std::string(expected.method) + ", sections " + std::to_string(sections));
      Owned<QX_DOMAIN> domain = DomainWith(expected.method, sections);
      tevexp::Prepare(*domain);
      const int nodeCount = sections == 1 ? expected.nodeCount1 : expected.nodeCount2;
      const int elements = sections == 1 ? expected.elements1 : expected.elements2;
      const double elementLength = sections == 1 ? expected.elementLength1 : expected.elementLength2;
      const double spacingUsed = sections == 1 ? expected.spacingUsed1 : expected.spacingUsed2;
      // ENDNODE counts every section's nodes; for example, OCFE3 with two sections gives 9 × 2 =
      // 18.
      const int endNode = nodeCount * sections;

      EXPECT_EQ((*domain->LENGTH).v(), 1.0);
      // With the length fixed at 1, the preferred spacing halves when the section count doubles.
      EXPECT_EQ((*domain->SPACINGPREFERENCE).v(), 0.125 / sections);
      EXPECT_EQ(domain->MINNODECOUNT.v(), expected.minNodeCount);
      EXPECT_EQ(domain->NUMPOLYPOINTS.v(), expected.polypoints);
      const std::vector<double> positions = PolypointsOf(expected.method);
      for (std::size_t j = 0; j < positions.size(); ++j) EXPECT_EQ(domain->POLYPOINT(int(j) + 1).v(), positions[j]);
      EXPECT_EQ(domain->HIGHESTORDERDERIVATIVE.v(), 1);
      EXPECT_EQ(domain->ENDNODE.v(), endNode);
      EXPECT_EQ(Members(domain->INTERIOR.v()), Span(1, endNode - 1));
      // LastStatement gives the number of the assignment statement that last wrote the value.
      // Zero, as the unknown-code test shows, means no statement wrote it.
      EXPECT_EQ(domain->INTERIOR.LastStatement(), 42);
      EXPECT_EQ(Members(domain->QX_SECTION_SET1.v()), Span(1, sections));
      EXPECT_EQ(Members(domain->QX_VALUE_SET1.v()), Span(0, endNode));
      EXPECT_EQ(Members(domain->QX_POLYPOINT_SET1.v()), Span(1, expected.polypoints));

      for (int s = 1; s <= sections; ++s) {
        SCOPED_TRACE("section " + std::to_string(s));
        QX_SECTIONDATAMODEL& section = Section(*domain, s);
        // 0.5 is half the unit length. This holds only because the loop runs over at most two
        // sections.
        EXPECT_EQ((*section.LOCATION).v(), (s - 1) * 0.5);
        EXPECT_EQ((*section.SPACINGPREFERENCE).v(), 0.125 / sections);
        EXPECT_EQ(section.LENGTH.v(), 1.0 / sections);
        EXPECT_EQ(section.NODECOUNT.v(), nodeCount);
        EXPECT_EQ(section.NODECOUNT.LastStatement(), 31);
        EXPECT_EQ(section.BASE.v(), (s - 1) * nodeCount);
        // Section 1's BASE is written by statement 33 and each later section's by statement 32.
        EXPECT_EQ(section.BASE.LastStatement(), s == 1 ? 33 : 32);
        EXPECT_EQ((*section.SPACINGUSED).v(), spacingUsed);
        EXPECT_EQ(section.NUMELEMENTS.v(), elements);
        EXPECT_EQ(section.ELEMENTLENGTH.v(), elementLength);
        EXPECT_EQ(section.ELEMENTLENGTH.LastStatement(), expected.elementLengthStatement);
        const int base = section.BASE.v();
        EXPECT_EQ(Members(section.INTERIOR.v()), Span(base + 1, base + nodeCount - 1));
        EXPECT_EQ(section.INTERIOR.LastStatement(), 40);
      }
      if (sections == 2) {
        EXPECT_EQ(Section(*domain, 1).LENGTH.LastStatement(), 29);
        EXPECT_EQ(Section(*domain, 2).LENGTH.LastStatement(), 28);
        EXPECT_EQ((*Section(*domain, 2).LOCATION).LastStatement(), 26);
      }

      const std::vector<double> nodes = WorkedNodes(expected.method, sections);
      for (std::size_t i = 0; i < nodes.size(); ++i) {
        SCOPED_TRACE("node " + std::to_string(i));
        // Node locations must match bit for bit. The actual value is streamed so a failure shows
        // it.
        EXPECT_EQ(Bits(Node(*domain, int(i)).v()), Bits(nodes[i])) << Node(*domain, int(i)).v();
      }
      const int perElement = expected.polypoints + 1;
      for (int i = 1; i <= endNode; ++i) {
        // Node i ends an element when its offset within its section is a multiple of P + 1. For
        // example, CFD4 with nodeCount 8 and perElement 4: i = 4 gives 4 % 8 % 4 = 0 (an end
        // node), i = 5 gives 1, and i = 8 gives 0.
        const bool endOfElement = i % nodeCount % perElement == 0;
        EXPECT_EQ(Node(*domain, i).LastStatement(),
                  endOfElement ? expected.endNodeStatement : expected.endNodeStatement - 1)
            << "node " << i;
      }
    }
  }
}

// OCFE3 with two sections: no worked numbers, but each node sits at its
// element's start plus its position times the element length.
TEST(NodeLayout, CollocationNodesOfTwoSectionsSitInsideTheirElements) {
  Owned<QX_DOMAIN> domain = DomainWith("OCFE3", 2);
  tevexp::Prepare(*domain);
  const double positions[] = {0.0, 0.21132, 0.78868};
  for (int i = 0; i <= 18; ++i) {
    const double element = 1.0 / 6.0;
    // i / 3 is the element index and i % 3 picks the local position. For example, node 4 sits at
    // 1/6 + 0.21132/6. Nodes 0 to 18 cover two sections of 9.
    const double expected = (i / 3) * element + positions[i % 3] * element;
    EXPECT_NEAR(Node(*domain, i).v(), expected, 1e-15) << "node " << i;
  }
}

// Each case lists the expected interior for the second derivative. For the OCFE methods, every
// element end node is left out: OCFE4 with one section drops 4 as well as 0 and 8. For the
// finite-difference methods only the boundaries and the node where the sections join are left out:
// CFD4 keeps node 4.
TEST(NodeLayout, SecondDerivativesLeaveBoundaryAndElementEndNodesOutOfTheInterior) {
  struct Case {
    const char* method;
    int sections;
    std::vector<int> interior;
    int sectionStatement;
  };
  // Two sections of 8 nodes give 1 to 15 without node 8, the join.
  std::vector<int> twoFdSections = Span(1, 7);
  for (int i = 9; i <= 15; ++i) twoFdSections.push_back(i);
  const Case cases[] = {
      {"OCFE4", 1, {1, 2, 3, 5, 6, 7}, 39},
      {"OCFE3", 1, {1, 2, 4, 5, 7, 8}, 39},
      {"OCFE2", 2, {1, 3, 5, 7, 9, 11, 13, 15}, 39},
      {"BFD1", 2, twoFdSections, 38},
      {"BFD2", 2, twoFdSections, 38},
      {"CFD4", 1, Span(1, 7), 38},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    Owned<QX_DOMAIN> domain = DomainWith(c.method, c.sections);
    tevexp::Fix(domain->HIGHESTORDERDERIVATIVE, 2);
    tevexp::Prepare(*domain);
    EXPECT_EQ(domain->HIGHESTORDERDERIVATIVE.v(), 2);
    // Sections are checked against statement 39 for the OCFE methods and 38 for the
    // finite-difference ones, while the domain's own interior comes from 41 rather than 42.
    EXPECT_EQ(Members(domain->INTERIOR.v()), c.interior);
    EXPECT_EQ(domain->INTERIOR.LastStatement(), 41);
    for (int s = 1; s <= c.sections; ++s) EXPECT_EQ(Section(*domain, s).INTERIOR.LastStatement(), c.sectionStatement);
    // The rest of the layout is that of the first derivative.
    Owned<QX_DOMAIN> firstOrder = DomainWith(c.method, c.sections);
    tevexp::Prepare(*firstOrder);
    // Only the node locations are compared, since the interior sets differ between the two orders.
    EXPECT_EQ(Snapshot(*domain).nodes, Snapshot(*firstOrder).nodes);
  }
}

TEST(NodeLayout, MethodCodesMatchWithoutRegardToCase) {
  for (const WorkedLayout& layout : kWorkedLayouts) {
    std::string lower = layout.method;
    std::string mixed = layout.method;
    // lower is the whole code in lower case. mixed lower-cases only the odd positions, so "OCFE3"
    // becomes "OcFe3".
    for (std::size_t c = 0; c < lower.size(); ++c) {
      lower[c] = char(std::tolower(lower[c]));
      if (c % 2) mixed[c] = lower[c];
    }
    Owned<QX_DOMAIN> upperCase = DomainWith(layout.method, 2);
    // Both domains fix the second derivative so that the comparison also covers the element-aware
    // interior.
    tevexp::Fix(upperCase->HIGHESTORDERDERIVATIVE, 2);
    tevexp::Prepare(*upperCase);
    for (const std::string& code : {lower, mixed}) {
      SCOPED_TRACE(code);
      Owned<QX_DOMAIN> domain = DomainWith(code.c_str(), 2);
      tevexp::Fix(domain->HIGHESTORDERDERIVATIVE, 2);
      tevexp::Prepare(*domain);
      EXPECT_TRUE(Snapshot(*domain) == Snapshot(*upperCase));
    }
  }
}

TEST(NodeLayout, AnUnknownCodeLeavesMinNodeCountAndPolypointsToTheHost) {
  // The trailing space in "BFD1 " is not trimmed, so that code counts as unknown. The node count
  // of 8 comes from the 0.125 spacing over length 1, since it exceeds the host's minimum of 5.
  for (const char* code : {"XYZ", "", "BFD1 "}) {
    SCOPED_TRACE(code);
    Owned<QX_DOMAIN> domain = DomainWith(code, 1);
    tevexp::SetValue(domain->MINNODECOUNT, 5);
    tevexp::Prepare(*domain);
    EXPECT_EQ(domain->MINNODECOUNT.v(), 5);
    // LastStatement 0 shows that no statement overwrote the host's values.
    EXPECT_EQ(domain->MINNODECOUNT.LastStatement(), 0);
    EXPECT_EQ(domain->NUMPOLYPOINTS.LastStatement(), 0);
    EXPECT_EQ(Section(*domain, 1).NODECOUNT.v(), 8);
    EXPECT_EQ(domain->ENDNODE.v(), 8);
  }
}

// BFD1 assigns no polypoints, so the host's count and positions are used:
// elements of P + 1 intervals laid out as collocation elements.
TEST(NodeLayout, PolypointsFromOutsideShapeTheElementsOfBfd1) {
  Owned<QX_DOMAIN> domain = DomainWith("BFD1", 1);
  // The count is fixed while the positions are only set, and the layout reads both.
  tevexp::Fix(domain->NUMPOLYPOINTS, 2);
  tevexp::SetValue(domain->POLYPOINT(1), 0.25);
  tevexp::SetValue(domain->POLYPOINT(2), 0.75);
  tevexp::Prepare(*domain);
  QX_SECTIONDATAMODEL& section = Section(*domain, 1);
  EXPECT_EQ(domain->MINNODECOUNT.v(), 2);
  // Each element spans P + 1 = 3 intervals, so the spacing is 1/9 and the element length is 3/9.
  EXPECT_EQ(section.NODECOUNT.v(), 9);  // 8 rounded up to a multiple of 3
  EXPECT_EQ(section.NUMELEMENTS.v(), 3);
  EXPECT_EQ((*section.SPACINGUSED).v(), 1.0 / 9);
  EXPECT_EQ(section.ELEMENTLENGTH.v(), (*section.SPACINGUSED).v() * 3.0);
  EXPECT_EQ(section.ELEMENTLENGTH.LastStatement(), 37);
  EXPECT_EQ(domain->ENDNODE.v(), 9);
  const double local[] = {0.0, 0.25, 0.75};
  for (int i = 1; i <= 9; ++i) {
    const bool end = i % 3 == 0;
    // For example, node 4 is in element 1 at local 0.25: (1 + 0.25) / 3 ≈ 0.4167, while end node 6
    // is 6/9.
    const double expected = end ? i / 9.0 : ((i / 3) + local[i % 3]) / 3.0;
    EXPECT_NEAR(Node(*domain, i).v(), expected, 1e-15) << "node " << i;
    EXPECT_EQ(Node(*domain, i).LastStatement(), end ? 48 : 47) << "node " << i;
  }
}

// A minimum count that is no multiple of P + 1 is taken as it stands: the
// intervals after the last whole element lie in no element and their nodes
// get no location, while the next section's BASE and ENDNODE count them.
TEST(NodeLayout, MinNodeCountFromOutsideThatIsNoMultipleOfTheElementSize) {
  Owned<QX_DOMAIN> domain = DomainWith("OCFE2", 2);
  tevexp::Fix(domain->MINNODECOUNT, 11);
  tevexp::Prepare(*domain, 1);
  for (int s : {1, 2}) {
    // Statement 30 writes the count here, not 31 as in the worked layouts. With 2-interval
    // elements, 11 intervals hold 5 whole elements.
    EXPECT_EQ(Section(*domain, s).NODECOUNT.v(), 11);
    EXPECT_EQ(Section(*domain, s).NODECOUNT.LastStatement(), 30);
    EXPECT_EQ(Section(*domain, s).NUMELEMENTS.v(), 5);
  }
  // Section 2 starts after all 11 intervals of section 1, including the one left over after the
  // last whole element.
  EXPECT_EQ(Section(*domain, 2).BASE.v(), 11);
  EXPECT_EQ(domain->ENDNODE.v(), 22);
  EXPECT_EQ(Members(domain->INTERIOR.v()), Span(1, 21));
  EXPECT_EQ(Members(Section(*domain, 2).INTERIOR.v()), Span(12, 21));
  // The spacing is 0.5 / 11, so the last located node of section 1 is node 10.
  EXPECT_NEAR(Node(*domain, 10).v(), 0.5 * 10 / 11, 1e-15);
  EXPECT_EQ(Node(*domain, 10).LastStatement(), 48);
  // Node 11, the leftover end of section 1, and node 22, the end of section 2, are written by no
  // statement.
  EXPECT_EQ(Node(*domain, 11).LastStatement(), 0);
  EXPECT_EQ(Node(*domain, 22).LastStatement(), 0);
  EXPECT_NEAR(Node(*domain, 21).v(), 0.5 + 0.5 * 10 / 11, 1e-15);
}

TEST(NodeLayout, FewerThanOneSectionLaysOutNoSection) {
  // INT_MIN is included so that any negation or arithmetic on the count would show up as overflow.
  for (int sections : {0, -3, INT_MIN}) {
    SCOPED_TRACE(sections);
    Owned<QX_DOMAIN> domain = DomainWith("OCFE3", sections);
    tevexp::Prepare(*domain);
    // The spacing is a double divided by the count, so zero sections give +infinity. Bits are
    // compared so the values match exactly, whatever their sign or size.
    EXPECT_EQ(Bits((*domain->SPACINGPREFERENCE).v()), Bits((1.0 * 0.125) / sections));
    EXPECT_TRUE(Members(domain->QX_SECTION_SET1.v()).empty());
    EXPECT_TRUE(Members(domain->INTERIOR.v()).empty());
    EXPECT_EQ(domain->ENDNODE.v(), 0);
    EXPECT_EQ(Members(domain->QX_VALUE_SET1.v()), std::vector<int>{0});
    EXPECT_EQ(Node(*domain, 0).v(), 0.0);
    // Node 0 is still written, by statement 44, even though no section is laid out.
    EXPECT_EQ(Node(*domain, 0).LastStatement(), 44);
    // Section 1 is reached by statements 25 and 44 only.
    EXPECT_EQ(Members((*domain->SECTION).IndexValues()), std::vector<int>{1});
    // Statement 25 writes section 1's location even when there are no sections, while its node
    // count stays unwritten.
    EXPECT_EQ((*Section(*domain, 1).LOCATION).LastStatement(), 25);
    EXPECT_EQ(Section(*domain, 1).NODECOUNT.LastStatement(), 0);
  }
}

TEST(NodeLayout, ZeroLengthGivesEverySectionItsMinimumCountAtOnePoint) {
  for (const char* method : {"BFD1", "OCFE4"}) {
    SCOPED_TRACE(method);
    Owned<QX_DOMAIN> domain = DomainWith(method, 2);
    // With zero length the spacing is 0, and the count per section falls back to the minimum
    // through statement 30.
    tevexp::Fix(*domain->LENGTH, 0.0);
    tevexp::Prepare(*domain);
    const int minimum = domain->MINNODECOUNT.v();
    EXPECT_EQ((*domain->SPACINGPREFERENCE).v(), 0.0);
    for (int s : {1, 2}) {
      EXPECT_EQ(Section(*domain, s).LENGTH.v(), 0.0);
      EXPECT_EQ(Section(*domain, s).NODECOUNT.v(), minimum);
      EXPECT_EQ(Section(*domain, s).NODECOUNT.LastStatement(), 30);
      EXPECT_EQ((*Section(*domain, s).SPACINGUSED).v(), 0.0);
    }
    EXPECT_EQ(domain->ENDNODE.v(), 2 * minimum);
    for (int i = 0; i <= 2 * minimum; ++i) EXPECT_EQ(Node(*domain, i).v(), 0.0) << "node " << i;
  }
}

TEST(NodeLayout, NonFiniteLengthGivesTheMinimumCounts) {
  const double inf = std::numeric_limits<double>::infinity();
  for (double length : {std::nan(""), inf, -inf}) {
    SCOPED_TRACE(length);
    Owned<QX_DOMAIN> domain = DomainWith("CFD4", 2);
    // NaN and both infinities all lead to CFD4's minimum of 4 nodes per section.
    tevexp::Fix(*domain->LENGTH, length);
    tevexp::Prepare(*domain);
    for (int s : {1, 2}) EXPECT_EQ(Section(*domain, s).NODECOUNT.v(), 4);
    EXPECT_EQ(domain->ENDNODE.v(), 8);
    EXPECT_EQ(Members(domain->INTERIOR.v()), Span(1, 7));
  }
}

TEST(NodeLayout, NegativeLengthLaysTheNodesOutDownwards) {
  Owned<QX_DOMAIN> domain = DomainWith("BFD1", 2);
  tevexp::Fix(*domain->LENGTH, -1.0);
  tevexp::Prepare(*domain);
  EXPECT_EQ(domain->ENDNODE.v(), 16);
  // The count per section stays 8, as for length 1, and the locations step down by 0.0625 per
  // node.
  for (int i = 0; i <= 16; ++i) EXPECT_EQ(Node(*domain, i).v(), i * -0.0625) << "node " << i;
}

// Values the data model excludes but the host can hold: the layout must
// neither overflow nor divide an integer by zero (the sanitizer run checks).
TEST(NodeLayout, ValuesBeyondTheDataModelStayDefined) {
  // A negative or huge polypoint count is beyond what a domain lays out.
  for (int polypoints : {-1, -2, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(polypoints);
    Owned<QX_DOMAIN> domain = DomainWith("BFD1", 2);
    tevexp::Fix(domain->NUMPOLYPOINTS, polypoints);
    tevexp::Fix(domain->HIGHESTORDERDERIVATIVE, 2);
    // Prepare reports these polypoint counts with this code instead of laying them out.
    EXPECT_EQ(tevexp::Prepare(*domain), qx::kBeyondLayoutLimits);
  }
  for (int minimum : {0, -5}) {
    SCOPED_TRACE(minimum);
    Owned<QX_DOMAIN> domain = DomainWith("CFD4", 2);
    tevexp::Fix(*domain->LENGTH, 0.0);
    tevexp::Fix(domain->MINNODECOUNT, minimum);
    EXPECT_EQ(tevexp::Prepare(*domain), 0);
    // A zero or negative minimum is accepted. Prepare returns 0 and the node count takes the
    // minimum as it stands.
    EXPECT_EQ(Section(*domain, 2).NODECOUNT.v(), minimum);
  }
  // A ratio near the 32-bit limit: n + P passes it in statement 31.
  Owned<QX_DOMAIN> domain = DomainWith("CFD4", 1);
  tevexp::Fix(*domain->SPACINGPREFERENCE, 1.0 / 2147483646.0);
  tevexp::Prepare(*domain);
  // Only the statement that writes the count and a non-positive element count are checked. Any
  // signed overflow on the way is left to the sanitizer build.
  EXPECT_EQ(Section(*domain, 1).NODECOUNT.LastStatement(), 31);
  EXPECT_LE(Section(*domain, 1).NUMELEMENTS.v(), 0);
}

// The next section's location is assigned before it is read, so the first
// run already gives the settled layout, and a second run changes nothing.
TEST(NodeLayout, TheFirstRunGivesTheSettledLayout) {
  for (const WorkedLayout& layout : kWorkedLayouts) {
    for (int sections : {2, 3}) {
      SCOPED_TRACE(std::string(layout.method) + ", sections " + std::to_string(sections));
      Owned<QX_DOMAIN> domain = DomainWith(layout.method, sections);
      // Unlike Prepare, this path calls SetDims itself before the first pass.
      domain->SetDims();
      RunOnce(*domain);
      const LayoutSnapshot first = Snapshot(*domain);
      RunOnce(*domain);
      EXPECT_TRUE(first == Snapshot(*domain));
      for (int s = 1; s <= sections; ++s) {
        EXPECT_NEAR(Section(*domain, s).LENGTH.v(), 1.0 / sections, 1e-15);
        // Three sections give length 1/3 with spacing 0.125/3, so each still gets 8 intervals,
        // like two.
        EXPECT_EQ(Section(*domain, s).NODECOUNT.v(), layout.nodeCount2);
      }
    }
  }
}

TEST(NodeLayout, ARunAfterANewLengthOrSectionCountGivesTheNewLayoutAtOnce) {
  Owned<QX_DOMAIN> domain = DomainWith("BFD1", 1);
  tevexp::Prepare(*domain);
  // After Prepare, only NUMSECTIONS changes, and a single pass is enough to redo the whole layout.
  tevexp::SetValue(domain->NUMSECTIONS, 2);
  RunOnce(*domain);
  EXPECT_EQ(Section(*domain, 1).LENGTH.v(), 0.5);
  EXPECT_EQ(Section(*domain, 1).NODECOUNT.v(), 8);
  EXPECT_EQ(domain->ENDNODE.v(), 16);
  EXPECT_EQ(Node(*domain, 8).v(), 0.5);

  // The fixed length is checked against a fresh domain with the same inputs. Section 1 must then
  // be 1.5 long and the last node at 3.0.
  tevexp::Fix(*domain->LENGTH, 3.0);
  RunOnce(*domain);
  Owned<QX_DOMAIN> settled = DomainWith("BFD1", 2);
  tevexp::Fix(*settled->LENGTH, 3.0);
  tevexp::Prepare(*settled, 3);
  EXPECT_TRUE(Snapshot(*domain) == Snapshot(*settled));
  EXPECT_EQ(Section(*domain, 1).LENGTH.v(), 1.5);
  EXPECT_EQ(Node(*domain, 16).v(), 3.0);
}

TEST(NodeLayout, ASectionLocationFixedFromOutsideIsTheOneRead) {
  Owned<QX_DOMAIN> domain = DomainWith("BFD1", 2);
  // Section 2's fixed location overrides the split into equal halves.
  tevexp::Fix(*Section(*domain, 2).LOCATION, 0.25);
  domain->SetDims();
  RunOnce(*domain);
  EXPECT_EQ((*Section(*domain, 2).LOCATION).v(), 0.25);
  EXPECT_EQ(Section(*domain, 1).LENGTH.v(), 0.25);
  EXPECT_EQ(Section(*domain, 2).LENGTH.v(), 0.75);
  // At the 0.0625 spacing, 0.25 and 0.75 hold 4 and 12 intervals. The locations stay uniform
  // across the join at node 4.
  EXPECT_EQ(Section(*domain, 1).NODECOUNT.v(), 4);
  EXPECT_EQ(Section(*domain, 2).NODECOUNT.v(), 12);
  EXPECT_EQ(Section(*domain, 2).BASE.v(), 4);
  EXPECT_EQ(domain->ENDNODE.v(), 16);
  for (int i = 0; i <= 16; ++i) EXPECT_EQ(Node(*domain, i).v(), i * 0.0625) << "node " << i;
}
