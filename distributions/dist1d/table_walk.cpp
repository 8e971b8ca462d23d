// The walk of the 1-D equation table, shared by the four equation operations.
// Every bound, condition and operand is read where it is used, through the
// whole chain: the domain reference, its section array, the property.
#include <cstdint>

#include "distributions/dist1d/distribution1d.h"
#include "distributions/dist1d/table.h"
#include "domains/layout_limits.h"
#include "framework/failures.h"
#include "framework/helpers.h"

namespace qx::dist1d {
namespace {

using Model = QX_DISTRIBUTION1D;
using DefinedArray = QX_ARRAY_I<QX_PARTIALDERIVATIVE, QX_PARTIALDERIVATIVE> Model::*;
using IntegralArray = QX_ARRAY_I<QX_REALVARIABLE, QX_REALVARIABLE> Model::*;

QX_DOMAIN& Domain(Model& model) { return *model.XDOMAIN; }
QX_SECTIONDATAMODEL& Section(Model& model, int s) { return (*Domain(model).SECTION)(s); }

// The terms of one equation instance: D in the array the site defines, V in
// the node values, both at the anchor plus the term's offset, and H of the
// instance's section.
template <auto Defined>
struct Terms {
  Model& model;
  int anchor;
  int section;

  template <int O>
  auto& Get(tree::D<O>) {
    return (*(model.*Defined))(Plus(anchor, O));
  }
  template <int O>
  QX_REALVARIABLE& Get(tree::V<O>) {
    return (*model.VALUE)(Plus(anchor, O));
  }
  QX_REALPARAMETER& Get(tree::H) { return *Section(model, section).ELEMENTLENGTH; }
};

template <auto Defined, class Tree, class R>
void Emit(Model& model, R& r, int site, int group, int anchor, int s) {
  Terms<Defined> terms{model, anchor, s};
  r.template Equation<Tree>(site, group, terms);
}

// Inclusive ranges, ascending, empty when hi < lo; bounds are taken when the
// loop starts. The walk gives up as soon as the renderer stops it; a range
// longer than any layout gives stops it at once.
template <class R, class F>
void ForRange(R& r, std::int64_t lo, std::int64_t hi, std::int64_t longest, F&& body) {
  if (hi - lo >= longest) return r.Stop(qx::kBeyondLayoutLimits);
  for (std::int64_t i = lo; i <= hi && !r.Stopped(); ++i) body(static_cast<int>(i));
}

template <class R, class F>
void ForEachSection(Model& model, R& r, F&& body) {
  ForRange(r, 1, r.Read(*Domain(model).NUMSECTIONS), qx::kMaxSections, body);
}

// Element start nodes k = B + (e-1)(P+1) of section s, B and P read per element.
template <class R, class F>
void ForEachElement(Model& model, R& r, int s, F&& body) {
  ForRange(r, 1, r.Read(*Section(model, s).NUMELEMENTS), qx::kMaxNodes, [&](int e) {
    const std::int64_t base = r.Read(*Section(model, s).BASE);
    const std::int64_t polypoints = r.Read(*Domain(model).NUMPOLYPOINTS);
    body(static_cast<int>(base + (e - 1) * (polypoints + 1)));
  });
}

template <class R>
bool MethodIs(Model& model, R& r, const char* code) {
  return SUValue::CompareCI(code, r.Read(*Domain(model).DISCRETIZATIONMETHOD)) == 0;
}

template <class R>
bool IntegralsWanted(Model& model, R& r) {
  return SetContainsName("idx", r.Read(*model.INTEGRALS)) != 0;
}

template <class R>
int OrderUsed(Model& model, R& r) {
  return r.Read(*model.HIGHESTORDERXDERIVATIVEUSED);
}

template <class R>
std::int64_t Base(Model& model, R& r, int s) {
  return r.Read(*Section(model, s).BASE);
}
template <class R>
std::int64_t End(Model& model, R& r, int s) {
  return Base(model, r, s) + r.Read(*Section(model, s).NODECOUNT);
}

// ---- Places of a finite-difference section ------------------------------------

template <auto Defined, class R, int Site, class Tree>
void Place(Model& m, R& r, int group, int s, FirstNode<Site, Tree>) {
  if (s == 1) Emit<Defined, Tree>(m, r, Site, group, static_cast<int>(Base(m, r, s)), s);
}
template <auto Defined, class R, int Site, class Tree>
void Place(Model& m, R& r, int group, int s, Junction<Site, Tree>) {
  if (s != 1) Emit<&Model::DDX, Tree>(m, r, Site, group, static_cast<int>(Base(m, r, s)), s);
}
template <auto Defined, class R, int Site, int Offset, class Tree>
void Place(Model& m, R& r, int group, int s, AtStart<Site, Offset, Tree>) {
  Emit<Defined, Tree>(m, r, Site, group, static_cast<int>(Base(m, r, s) + Offset), s);
}
template <auto Defined, class R, int Site, int Offset, class Tree>
void Place(Model& m, R& r, int group, int s, AtEnd<Site, Offset, Tree>) {
  Emit<Defined, Tree>(m, r, Site, group, static_cast<int>(End(m, r, s) + Offset), s);
}
template <auto Defined, class R, int Site, int Lo, int Hi, class Tree>
void Place(Model& m, R& r, int group, int s, OverNodes<Site, Lo, Hi, Tree>) {
  ForRange(r, Base(m, r, s) + Lo, End(m, r, s) + Hi, qx::kMaxNodes,
           [&](int n) { Emit<Defined, Tree>(m, r, Site, group, n, s); });
}

template <auto Defined, class R, int Site, class Tree>
void PlaceInElement(Model& m, R& r, int group, int s, int k, ElementSite<Site, Tree>) {
  Emit<Defined, Tree>(m, r, Site, group, k, s);
}
template <auto Defined, class R, class... Sites>
void PlaceInElement(Model& m, R& r, int group, int s, int k, OverElements<Sites...>) {
  (PlaceInElement<Defined>(m, r, group, s, k, Sites{}), ...);
}
template <auto Defined, class R, class... Sites>
void Place(Model& m, R& r, int group, int s, OverElements<Sites...> sites) {
  ForEachElement(m, r, s, [&](int k) { PlaceInElement<Defined>(m, r, group, s, k, sites); });
}

// A block of a finite-difference group: its own section loop, its places in order.
template <auto Defined, class R, class... Places>
void WalkBlock(Model& m, R& r, int group, Block<Places...>) {
  ForEachSection(m, r, [&](int s) { (Place<Defined>(m, r, group, s, Places{}), ...); });
}

template <class Method, class R>
void WalkFiniteDifference(Model& m, R& r, int group, const char* code) {
  if (!MethodIs(m, r, code)) return;
  if (OrderUsed(m, r) > 0) WalkBlock<&Model::DDX>(m, r, group, typename Method::D1{});
  if (OrderUsed(m, r) > 1) WalkBlock<&Model::D2DX2>(m, r, group, typename Method::D2{});
  if (IntegralsWanted(m, r)) WalkBlock<&Model::IDX>(m, r, group, typename Method::I{});
}

// One section loop holds the three blocks. The junction equation stands at
// every element start but node 0, and only when the declared order is 2.
template <class Method, class R>
void WalkCollocation(Model& m, R& r, int group, const char* code) {
  if (!MethodIs(m, r, code)) return;
  ForEachSection(m, r, [&](int s) {
    if (OrderUsed(m, r) > 0) {
      Place<&Model::DDX>(m, r, group, s, typename Method::First{});
      Place<&Model::DDX>(m, r, group, s, typename Method::D1{});
    }
    if (OrderUsed(m, r) > 1) {
      ForEachElement(m, r, s, [&](int k) {
        if (k != 0 && r.Read(*m.HIGHESTORDERXDERIVATIVE) == 2)
          PlaceInElement<&Model::DDX>(m, r, group, s, k, typename Method::JunctionSite{});
        PlaceInElement<&Model::D2DX2>(m, r, group, s, k, typename Method::D2{});
      });
    }
    if (IntegralsWanted(m, r)) Place<&Model::IDX>(m, r, group, s, typename Method::I{});
  });
}

}  // namespace
}  // namespace qx::dist1d

template <class Renderer>
void QX_DISTRIBUTION1D::WalkGroup(int group, Renderer& r) {
  using namespace qx::dist1d;
  switch (group) {
    case 1:
      if (IntegralsWanted(*this, r)) Emit<&QX_DISTRIBUTION1D::IDX, ZeroFace>(*this, r, kZeroFaceSite, 1, 0, 1);
      return;
    case 2: return WalkFiniteDifference<Bfd1>(*this, r, group, "BFD1");
    case 3: return WalkFiniteDifference<Bfd2>(*this, r, group, "BFD2");
    case 4: return WalkFiniteDifference<Ffd1>(*this, r, group, "FFD1");
    case 5: return WalkFiniteDifference<Ffd2>(*this, r, group, "FFD2");
    case 6: return WalkFiniteDifference<Cfd2>(*this, r, group, "CFD2");
    case 7: return WalkFiniteDifference<Cfd4>(*this, r, group, "CFD4");
    case 8: return WalkFiniteDifference<Ubfd4>(*this, r, group, "UBFD4");
    case 9: return WalkCollocation<Ocfe2>(*this, r, group, "OCFE2");
    case 10: return WalkCollocation<Ocfe3>(*this, r, group, "OCFE3");
    case 11: return WalkCollocation<Ocfe4>(*this, r, group, "OCFE4");
    default: return;
  }
}

template void QX_DISTRIBUTION1D::WalkGroup(int, qx::SetUpRenderer&);
template void QX_DISTRIBUTION1D::WalkGroup(int, qx::PatternRenderer&);
template void QX_DISTRIBUTION1D::WalkGroup(int, qx::ResidualRenderer&);
template void QX_DISTRIBUTION1D::WalkGroup(int, qx::JacobianRenderer&);
