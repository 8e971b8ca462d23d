// The walk of an equation table, once for the 1-D, 2-D and 3-D distributions.
//
// A table is a list of groups; a group is a tree of the nodes below, written
// as types: conditions (`When`), loops over the sections and elements of the
// axis a stretch works along (`Sections`, `Elements`), loops over the node
// indices of the other axes (`Cross` with a range), the arrays a stretch
// defines (`On`), and places where an equation site stands in a section or an
// element. Each place is one site; sites are numbered in the order they stand
// in the table, so the numbering follows from the table and cannot drift.
//
// Loop bounds and conditions are read when their loop or test is reached,
// through the renderer's `Read` (`v` while setting up, `fv` afterwards), and
// every loop stops as soon as the renderer has stopped (a refused write).
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <tuple>
#include <type_traits>
#include <utility>

#include "qxbase/distributions/tree_ops.h"
#include "qxbase/domains/domain.h"
#include "qxbase/domains/layout_limits.h"
#include "qxbase/framework/failures.h"
#include "qxbase/framework/helpers.h"
#include "qxbase/framework/type_frame.h"

namespace qx::walk {

// ---- Axes, scope and cursor ----------------------------------------------------

template <int Index>
struct Axis {
  static constexpr int kIndex = Index;
};
using X = Axis<0>;
using Y = Axis<1>;
using Z = Axis<2>;

// An array of the distribution, named by its member: the array itself or the
// virtual property that holds it.
template <auto Member>
struct Array {
  template <class Model>
  static auto& Of(Model& model) {
    return *(model.*Member);
  }
};

// What a stretch of the table works with: the axis its stencils run along, the
// array its equations define (D) and the array they are formed from (V).
template <int AxisIndex, class Defined, class Source>
struct Scope {
  static constexpr int kAxis = AxisIndex;
  using DefinedArray = Defined;
  using SourceArray = Source;
};
using NoScope = Scope<-1, void, void>;

// Where the walk stands: the node index on every axis (the site's own axis is
// set from the anchor when a term is read), the section and the element start.
struct Cursor {
  int node[3] = {0, 0, 0};
  int section = 0;
  int elementStart = 0;
};

// Index bounds in the host's 32-bit arithmetic, computed wide so that a loop
// to INT_MAX ends.
using Bound = std::int64_t;

// The state of one walk. Layout names the distribution's members:
//   Model, kDomains[axis], kUsedOrders[axis], kDeclaredOrders[axis], kIntegrals.
template <class Layout, class Renderer>
class Walk {
 public:
  using Model = typename Layout::Model;
  static constexpr int kAxes = static_cast<int>(std::size(Layout::kDomains));

  Walk(Model& model, Renderer& renderer, int group) : model(model), renderer(renderer), group(group) {}

  template <class Property>
  decltype(auto) Read(const Property& property) {
    return renderer.Read(property);
  }
  bool Stopped() const { return renderer.Stopped(); }
  void Stop(int failure) { renderer.Stop(failure); }

  QX_DOMAIN& Domain(int axis) { return *(model.*Layout::kDomains[axis]); }
  QX_SECTIONDATAMODEL& Section(int axis, int s) { return (*Domain(axis).SECTION)(s); }
  Bound EndNode(int axis) { return Read(*Domain(axis).ENDNODE); }
  Bound UsedOrder(int axis) { return Read(*(model.*Layout::kUsedOrders[axis])); }
  Bound DeclaredOrder(int axis) { return Read(*(model.*Layout::kDeclaredOrders[axis])); }
  bool IntegralWanted(const char* code) { return SetContainsName(code, Read(*(model.*Layout::kIntegrals))) != 0; }

  // The longest loop along an axis that a laid-out domain can give: its nodes.
  // A section whose node or element loop is longer holds values its domain
  // did not lay out.
  Bound NodesAlong(int axis) { return std::min<Bound>(EndNode(axis) + 1, kMaxNodes); }

  // Whether the walk would ask for more than a layout gives: a grid of the
  // distribution's domains of more nodes than one domain may lay out, or the
  // sections along an axis asking for more nodes or elements than its domain
  // holds. Either would make the registrations grow out of proportion to the
  // grid (every loop keeps to one domain's limits; their product, or
  // sections that overlap, would not).
  bool BeyondLayoutLimits() {
    Bound grid = 1;
    for (int axis = 0; axis < kAxes; ++axis) {
      const Bound nodes = NodesOf(axis);
      grid *= nodes;
      if (grid > kMaxNodes || SectionsBeyond(axis)) return true;
    }
    return false;
  }

  // The nodes along an axis: the larger of its node range and its INTERIOR
  // set.
  Bound NodesOf(int axis) {
    QX_DOMAIN& domain = Domain(axis);
    const Bound interior = Bound(Read(*domain.INTERIOR).SetSize()) + 2;
    return std::max<Bound>({1, EndNode(axis) + 1, interior});
  }

  // Sections of a layout meet only at their boundary nodes: their node loops
  // (one node more than intervals each) add up to the domain's nodes plus
  // one a section, and their elements to fewer than its nodes. Sections that
  // overlap, or more sections than the domain has nodes, ask for more. The
  // nodes are the domain's node range alone: a layout of fixed sections
  // builds INTERIOR from what the sections ask for, so overlapping sections
  // would inflate it with them.
  bool SectionsBeyond(int axis) {
    const Bound nodes = std::max<Bound>(1, EndNode(axis) + 1);
    const Bound sections = Read(*Domain(axis).NUMSECTIONS);
    if (sections > kMaxSections) return true;
    Bound along = 0;
    Bound elements = 0;
    for (int s = 1; s <= sections; ++s) {
      ++along;
      if (const QX_SECTIONDATAMODEL* section = ExistingSection(axis, s)) {
        along += std::max<Bound>(Read(section->NODECOUNT), 0);
        elements += std::max<Bound>(Read(section->NUMELEMENTS), 0);
      }
      if (along > 2 * nodes || elements > nodes) return true;
    }
    return false;
  }

  // Section s of an axis domain, or null when it was never made: looking it
  // up would make it, and a section never made holds no intervals.
  const QX_SECTIONDATAMODEL* ExistingSection(int axis, int s) {
    auto& sections = *Domain(axis).SECTION;
    int position = 0;
    if (!sections.IndexValues().SetContains(s, position)) return nullptr;
    return static_cast<const QX_SECTIONDATAMODEL*>(sections.ElementVector().At(position));
  }

  // The section's first node and its number of intervals.
  Bound Base(int axis) { return Read(*Section(axis, cursor.section).BASE); }
  Bound End(int axis) { return Base(axis) + Read(*Section(axis, cursor.section).NODECOUNT); }

  Model& model;
  Renderer& renderer;
  const int group;
  Cursor cursor;
};

// Inclusive ranges, ascending, empty when hi < lo; the walk stops between two
// steps once the renderer has stopped. A range longer than any layout gives
// (`longest`: sections or nodes) stops the walk before its first step.
template <class W, class Body>
void ForRange(W& w, Bound lo, Bound hi, Bound longest, Body&& body) {
  if (hi - lo >= longest) return w.Stop(kBeyondLayoutLimits);
  for (Bound i = lo; i <= hi && !w.Stopped(); ++i) body(static_cast<int>(i));
}

// The members of a set value of node indices, ascending, from the iterator's
// own copy.
template <class W, class Body>
void ForMembers(W& w, const QX_SetValue& set, Body&& body) {
  if (set.SetSize() > kMaxNodes) return w.Stop(kBeyondLayoutLimits);
  QX_IntegerSetIter member(set);
  while (!w.Stopped() && member.Next()) body(static_cast<int>(w.Read(member)));
}

// ---- Terms ---------------------------------------------------------------------

template <class A>
[[gnu::always_inline]] inline auto& ElementAt(A& array, const int* node) {
  if constexpr (requires { array(0, 0, 0); }) return array(node[0], node[1], node[2]);
  else if constexpr (requires { array(0, 0); }) return array(node[0], node[1]);
  else return array(node[0]);
}

// The array instance an array tag names, found once per equation instance
// (a virtual property's instance is looked up through the host).
template <class A, class Model>
class ArrayOnce {
 public:
  auto& Get(Model& model) {
    if (!m_array) m_array = &A::Of(model);
    return *m_array;
  }

 private:
  std::remove_reference_t<decltype(A::Of(std::declval<Model&>()))>* m_array = nullptr;
};
template <class Model>
class ArrayOnce<void, Model> {};

// The operands of one equation instance, reached through their chain when the
// renderer asks, in leaf order: D and V at the anchor plus the term's offset
// along the scope's axis and the cursor's node on every other axis, H of the
// cursor's section on that axis. The array instances are found once for the
// instance, the elements one by one.
template <class S, class W>
class Terms {
 public:
  Terms(W& w, int anchor) : m_walk(w), m_anchor(anchor) {}

  template <int Offset>
  [[gnu::always_inline]] auto& Get(tree::D<Offset>) {
    return ElementAt(m_defined.Get(m_walk.model), Node(Offset));
  }
  template <int Offset>
  [[gnu::always_inline]] auto& Get(tree::V<Offset>) {
    return ElementAt(m_source.Get(m_walk.model), Node(Offset));
  }
  auto& Get(tree::H) { return *m_walk.Section(S::kAxis, m_walk.cursor.section).ELEMENTLENGTH; }

 private:
  struct NodeIndex {
    int at[3];
  };
  NodeIndex Node(int offset) const {
    NodeIndex node{{m_walk.cursor.node[0], m_walk.cursor.node[1], m_walk.cursor.node[2]}};
    node.at[S::kAxis] = Plus(m_anchor, offset);
    return node;
  }
  template <class A>
  [[gnu::always_inline]] static auto& ElementAt(A& array, const NodeIndex& node) {
    return walk::ElementAt(array, node.at);
  }

  W& m_walk;
  int m_anchor;
  ArrayOnce<typename S::DefinedArray, typename W::Model> m_defined;
  ArrayOnce<typename S::SourceArray, typename W::Model> m_source;
};

template <int Site, class S, class Tree, class W>
[[gnu::always_inline]] inline void Emit(W& w, Bound anchor) {
  static_assert(S::kAxis >= 0, "an equation site stands inside an Along<...>");
  // Terms reach H through the section's chain each time they are asked for
  // it; a tree holds it once, so that chain is walked once per instance.
  static_assert(tree::Occurrences<tree::H, Tree>::value <= 1, "the element length once per tree");
  Terms<S, W> terms(w, static_cast<int>(anchor));
  w.renderer.template Equation<Tree>(Site, w.group, terms);
}

// ---- Sequences -----------------------------------------------------------------

template <class... Nodes>
constexpr int kSitesIn = (0 + ... + Nodes::kSites);

// Runs nodes one after another, numbering their sites on from First.
template <int First, class S, class W>
void RunAll(W&) {}
template <int First, class S, class W, class Head, class... Tail>
void RunAll(W& w) {
  Head::template Run<First, S>(w);
  if constexpr (sizeof...(Tail) > 0) {
    if (!w.Stopped()) RunAll<First + Head::kSites, S, W, Tail...>(w);
  }
}

template <class... Nodes>
struct Seq {
  static constexpr int kSites = kSitesIn<Nodes...>;
  template <int First, class S, class W>
  static void Run(W& w) {
    RunAll<First, S, W, Nodes...>(w);
  }
};

// The axis a stretch of the table works along: its sections, elements and
// stencils.
template <class AxisT, class... Nodes>
struct Along {
  static constexpr int kSites = kSitesIn<Nodes...>;
  template <int First, class S, class W>
  static void Run(W& w) {
    RunAll<First, Scope<AxisT::kIndex, typename S::DefinedArray, typename S::SourceArray>, W, Nodes...>(w);
  }
};

// The array a stretch's equations define (D) and the array they are formed
// from (V).
template <class Defined, class Source, class... Nodes>
struct Defines {
  static constexpr int kSites = kSitesIn<Nodes...>;
  template <int First, class S, class W>
  static void Run(W& w) {
    RunAll<First, Scope<S::kAxis, Defined, Source>, W, Nodes...>(w);
  }
};

template <class Condition, class... Nodes>
struct When {
  static constexpr int kSites = kSitesIn<Nodes...>;
  template <int First, class S, class W>
  static void Run(W& w) {
    if (Condition::Holds(w)) RunAll<First, S, W, Nodes...>(w);
  }
};

// ---- Conditions ----------------------------------------------------------------

// The axis domain's method is the method's code, in any letter case.
template <class AxisT, class Method>
struct MethodIs {
  template <class W>
  static bool Holds(W& w) {
    return SUValue::CompareCI(Method::kCode, w.Read(*w.Domain(AxisT::kIndex).DISCRETIZATIONMETHOD)) == 0;
  }
};

// The derivative order built along the axis is above N.
template <class AxisT, int N>
struct OrderAbove {
  template <class W>
  static bool Holds(W& w) {
    return w.UsedOrder(AxisT::kIndex) > N;
  }
};

// One of the integral codes is wanted, asked in the order given.
template <class... Codes>
struct Wants {
  template <class W>
  static bool Holds(W& w) {
    return (w.IntegralWanted(Codes::kCode) || ...);
  }
};

struct NotFirstSection {
  template <class W>
  static bool Holds(W& w) {
    return w.cursor.section != 1;
  }
};

// A collocation junction: an element start inside the domain, with the
// declared (not the used) order 2 along the axis; k is tested first.
template <class AxisT>
struct JunctionAllowed {
  template <class W>
  static bool Holds(W& w) {
    return w.cursor.elementStart != 0 && w.DeclaredOrder(AxisT::kIndex) == 2;
  }
};

// ---- Loops ---------------------------------------------------------------------

// The sections of the scope's axis domain.
template <class... Nodes>
struct Sections {
  static constexpr int kSites = kSitesIn<Nodes...>;
  template <int First, class S, class W>
  static void Run(W& w) {
    static_assert(S::kAxis >= 0, "sections belong to the axis of an Along<...>");
    ForRange(w, 1, w.Read(*w.Domain(S::kAxis).NUMSECTIONS), kMaxSections, [&](int s) {
      w.cursor.section = s;
      RunAll<First, S, W, Nodes...>(w);
    });
  }
};

// The elements of the cursor's section: start nodes k = B + (e - 1)(P + 1),
// with B and P read for each element.
template <class... Nodes>
struct Elements {
  static constexpr int kSites = kSitesIn<Nodes...>;
  template <int First, class S, class W>
  static void Run(W& w) {
    const int s = w.cursor.section;
    ForRange(w, 1, w.Read(*w.Section(S::kAxis, s).NUMELEMENTS), w.NodesAlong(S::kAxis), [&](int e) {
      const Bound base = w.Read(*w.Section(S::kAxis, s).BASE);
      const Bound polypoints = w.Read(*w.Domain(S::kAxis).NUMPOLYPOINTS);
      w.cursor.elementStart = static_cast<int>(base + (e - 1) * (polypoints + 1));
      RunAll<First, S, W, Nodes...>(w);
    });
  }
};

// Cross ranges: node indices of an axis other than the stencil's.
// [Lo : ENDNODE + HiFromEnd] of the axis domain.
template <class AxisT, int Lo, int HiFromEnd>
struct Span {
  using Along = AxisT;
  template <class W, class Body>
  static void ForEach(W& w, Body&& body) {
    ForRange(w, Lo, w.EndNode(AxisT::kIndex) + HiFromEnd, kMaxNodes, body);
  }
};
template <class AxisT>
using AllIndices = Span<AxisT, 0, 0>;     // [0 : E]
template <class AxisT>
using IndicesFrom1 = Span<AxisT, 1, 0>;   // [1 : E]
template <class AxisT>
using InnerIndices = Span<AxisT, 1, -1>;  // [1 : E - 1]

// The axis domain's INTERIOR set itself.
template <class AxisT>
struct Interior {
  using Along = AxisT;
  template <class W, class Body>
  static void ForEach(W& w, Body&& body) {
    ForMembers(w, w.Read(*w.Domain(AxisT::kIndex).INTERIOR), body);
  }
};

// The all-nodes set {0} + (INTERIOR + ENDNODE), built as the host builds it:
// a copy of INTERIOR united with ENDNODE, united into the one-element set {0}.
template <class AxisT>
struct AllNodes {
  using Along = AxisT;
  template <class W, class Body>
  static void ForEach(W& w, Body&& body) {
    QX_DOMAIN& domain = w.Domain(AxisT::kIndex);
    QX_IntSetValue interior(w.Read(*domain.INTERIOR));
    interior += static_cast<int>(w.EndNode(AxisT::kIndex));
    QX_IntSetValue all(0, INT_MIN);
    all += interior;
    ForMembers(w, all, body);
  }
};

template <class Range, class... Nodes>
struct Cross {
  static constexpr int kSites = kSitesIn<Nodes...>;
  template <int First, class S, class W>
  static void Run(W& w) {
    Range::ForEach(w, [&](int index) {
      w.cursor.node[Range::Along::kIndex] = index;
      RunAll<First, S, W, Nodes...>(w);
    });
  }
};

// ---- Places: one site each -------------------------------------------------------

// At the section's first node, in the first section only.
template <class Tree>
struct FirstNode {
  static constexpr int kSites = 1;
  template <int First, class S, class W>
  static void Run(W& w) {
    if (w.cursor.section == 1) Emit<First, S, Tree>(w, w.Base(S::kAxis));
  }
};

// At node B + Offset of the section.
template <int Offset, class Tree>
struct AtStart {
  static constexpr int kSites = 1;
  template <int First, class S, class W>
  static void Run(W& w) {
    Emit<First, S, Tree>(w, w.Base(S::kAxis) + Offset);
  }
};

// At node B + N + Offset of the section.
template <int Offset, class Tree>
struct AtEnd {
  static constexpr int kSites = 1;
  template <int First, class S, class W>
  static void Run(W& w) {
    Emit<First, S, Tree>(w, w.End(S::kAxis) + Offset);
  }
};

// At every node of [B + Lo : B + N + Hi], both bounds taken when the loop starts.
template <int Lo, int Hi, class Tree>
struct OverNodes {
  static constexpr int kSites = 1;
  template <int First, class S, class W>
  static void Run(W& w) {
    ForRange(w, w.Base(S::kAxis) + Lo, w.End(S::kAxis) + Hi, w.NodesAlong(S::kAxis),
             [&](int n) { Emit<First, S, Tree>(w, n); });
  }
};

// At the cursor's element start node k.
template <class Tree>
struct AtElement {
  static constexpr int kSites = 1;
  template <int First, class S, class W>
  static void Run(W& w) {
    Emit<First, S, Tree>(w, w.cursor.elementStart);
  }
};

// At a fixed node of the axis (the zero faces).
template <int Node, class Tree>
struct AtNode {
  static constexpr int kSites = 1;
  template <int First, class S, class W>
  static void Run(W& w) {
    Emit<First, S, Tree>(w, Node);
  }
};

// ---- Integral codes ------------------------------------------------------------

namespace codes {
struct Idx {
  static constexpr const char* kCode = "idx";
};
struct Idy {
  static constexpr const char* kCode = "idy";
};
struct Idz {
  static constexpr const char* kCode = "idz";
};
struct Idxdy {
  static constexpr const char* kCode = "idxdy";
};
struct Idxdz {
  static constexpr const char* kCode = "idxdz";
};
struct Idydz {
  static constexpr const char* kCode = "idydz";
};
struct Idxdydz {
  static constexpr const char* kCode = "idxdydz";
};
}  // namespace codes

// ---- Tables --------------------------------------------------------------------

// The groups of a table, numbered from 1; the sites of group g follow those of
// the groups before it.
template <class... Groups>
struct Table {
  static constexpr int kGroups = sizeof...(Groups);
  static constexpr int kSites = kSitesIn<Groups...>;

  // The first site of group g (1-based); FirstSite(kGroups + 1) is kSites + 1.
  static constexpr int FirstSite(int group) {
    const int sizes[] = {Groups::kSites...};
    int first = 1;
    for (int g = 1; g < group; ++g) first += sizes[g - 1];
    return first;
  }

  // Walks group `group` of the table (1 to kGroups); any other number walks nothing.
  template <class Layout, class Renderer>
  static void WalkGroup(typename Layout::Model& model, int group, Renderer& renderer) {
    Walk<Layout, Renderer> w(model, renderer, group);
    if (w.BeyondLayoutLimits()) return w.Stop(kBeyondLayoutLimits);
    Dispatch(w, group, std::make_index_sequence<kGroups>{});
  }

 private:
  template <class W, std::size_t... I>
  static void Dispatch(W& w, int group, std::index_sequence<I...>) {
    using All = std::tuple<Groups...>;
    (void)((group == static_cast<int>(I) + 1
                ? (std::tuple_element_t<I, All>::template Run<FirstSite(I + 1), NoScope>(w), true)
                : false) ||
           ...);
  }
};

}  // namespace qx::walk
