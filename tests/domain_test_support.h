// Test support for domains: owning handles for factory-made objects, set
// members as vectors, and a bit-exact snapshot of everything the node layout
// assigns.
#pragma once

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "qxbase/domains/angle_domain.h"
#include "qxbase/domains/length_domain.h"
#include "qxbase/runtime/host_driver.h"

namespace domain_test {

// Owned objects are given back through Release rather than deleted. Owned works for any T that
// converts to QX_PtrVectorObject*.
struct ReleaseDeleter {
  void operator()(QX_PtrVectorObject* object) const {
    if (object) object->Release();
  }
};
template <class T>
using Owned = std::unique_ptr<T, ReleaseDeleter>;

// The factory's object is owned from the moment it is made, so it is released when the test ends.
inline Owned<QX_DOMAIN> NewDomain() { return Owned<QX_DOMAIN>(DOMAINFactory()); }

// Expands each run lo..hi into single members in run order. An empty set gives an empty vector.
inline std::vector<int> Members(const QX_SetValue& set) {
  std::vector<int> members;
  const qx_detail::IntRuns& runs = set.IntegerMembers();
  for (int r = 0; r < runs.RunCount(); ++r) {
    // The counter is 64-bit, so a run ending at INT_MAX stops without the counter overflowing.
    for (std::int64_t m = runs.RunAt(r).lo; m <= runs.RunAt(r).hi; ++m) members.push_back(int(m));
  }
  return members;
}

// The range is inclusive; lo > hi gives an empty vector.
inline std::vector<int> Span(int lo, int hi) {
  std::vector<int> members;
  for (int m = lo; m <= hi; ++m) members.push_back(m);
  return members;
}

// Short ways to reach section s of the domain's section array and node i of its location array.
inline QX_SECTIONDATAMODEL& Section(QX_DOMAIN& domain, int s) { return (*domain.SECTION)(s); }
inline QX_REALPARAMETER& Node(QX_DOMAIN& domain, int i) { return (*domain.VALUE)(i); }

// Doubles as bits, so that snapshots compare bit for bit (NaN included).
inline std::uint64_t Bits(double x) { return std::bit_cast<std::uint64_t>(x); }

// Real values are kept as bit patterns, so NaN equals NaN and -0.0 differs from 0.0. The defaulted
// == then compares every field.
struct SectionSnapshot {
  std::uint64_t location, spacingPreference, spacingUsed, length, elementLength;
  int nodeCount, base, elements;
  std::vector<int> interior;
  bool operator==(const SectionSnapshot&) const = default;
};

// Holds everything the layout writes on the domain and its sections, so two domains can be
// compared in one expression.
struct LayoutSnapshot {
  std::uint64_t length, spacingPreference;
  int minNodeCount, polypointCount, highestOrder, endNode;
  std::vector<std::uint64_t> polypoints;
  std::vector<int> interior, sectionSet, valueSet, polypointSet;
  std::vector<SectionSnapshot> sections;
  std::vector<std::uint64_t> nodes;
  bool operator==(const LayoutSnapshot&) const = default;
};

// Reads sections 1 to NUMSECTIONS and nodes 0 to ENDNODE (at most 10000).
inline LayoutSnapshot Snapshot(QX_DOMAIN& domain) {
  // The snapshot reads the values as they stand and runs no assignments.
  LayoutSnapshot snapshot;
  snapshot.length = Bits((*domain.LENGTH).v());
  snapshot.spacingPreference = Bits((*domain.SPACINGPREFERENCE).v());
  snapshot.minNodeCount = domain.MINNODECOUNT.v();
  snapshot.polypointCount = domain.NUMPOLYPOINTS.v();
  snapshot.highestOrder = domain.HIGHESTORDERDERIVATIVE.v();
  snapshot.endNode = domain.ENDNODE.v();
  // Reads are capped at 100 polypoints and 100 sections, so a huge count stays bounded. A negative
  // count gives an empty list.
  for (int j = 1; j <= snapshot.polypointCount && j <= 100; ++j) snapshot.polypoints.push_back(Bits(domain.POLYPOINT(j).v()));
  snapshot.interior = Members(domain.INTERIOR.v());
  snapshot.sectionSet = Members(domain.QX_SECTION_SET1.v());
  snapshot.valueSet = Members(domain.QX_VALUE_SET1.v());
  snapshot.polypointSet = Members(domain.QX_POLYPOINT_SET1.v());
  for (int s = 1; s <= domain.NUMSECTIONS.v() && s <= 100; ++s) {
    QX_SECTIONDATAMODEL& section = Section(domain, s);
    snapshot.sections.push_back(SectionSnapshot{
        Bits((*section.LOCATION).v()), Bits((*section.SPACINGPREFERENCE).v()), Bits((*section.SPACINGUSED).v()),
        Bits(section.LENGTH.v()), Bits(section.ELEMENTLENGTH.v()), section.NODECOUNT.v(), section.BASE.v(),
        section.NUMELEMENTS.v(), Members(section.INTERIOR.v())});
  }
  // The same cap, at 10000 nodes, bounds the node reads when ENDNODE comes from extreme inputs.
  for (int i = 0; i <= snapshot.endNode && i <= 10000; ++i) snapshot.nodes.push_back(Bits(Node(domain, i).v()));
  return snapshot;
}

}  // namespace domain_test
