// The equation table of the 3-D distribution: 379 sites in 37 groups.
//
// Groups 1 to 7 are the zero faces of the seven integral arrays. Groups 8 to
// 37 are the ten methods in the order they are tested, each with an x, a y and
// a z group: stencils along the group's axis over its domain's sections, the
// two other node indices as cross loops. What varies between the groups is
// data of this table:
// - which cross loop is outer, per block: the derivative block's order varies
//   by method and axis, the second-derivative block's (its junctions follow
//   it) by method along x only; the integral blocks always put the later axis
//   outer;
// - the junction cross ranges: [1 : E - 1] along a cross axis later than the
//   group's axis, the domain's INTERIOR set along an earlier one;
// - the integral families: x builds IDX; y builds IDY, then IDXDY from IDX;
//   z builds IDZ, then IDXDZ, IDYDZ and IDXDYDZ from the integrals before,
//   each cross index along an already integrated axis starting at 1.
// Under collocation, an element's junction equations follow its second
// derivatives along every axis.
#pragma once

#include "qxbase/distributions/dist3d/distribution3d.h"
#include "qxbase/distributions/methods.h"
#include "qxbase/distributions/walker.h"

namespace qx::dist3d {

using Model = QX_DISTRIBUTION3D;
using walk::AllIndices;
using walk::AllNodes;
using walk::Along;
using walk::AtElement;
using walk::AtNode;
using walk::AtStart;
using walk::Cross;
using walk::Defines;
using walk::Elements;
using walk::FirstNode;
using walk::IndicesFrom1;
using walk::InnerIndices;
using walk::Interior;
using walk::JunctionAllowed;
using walk::MethodIs;
using walk::NotFirstSection;
using walk::OrderAbove;
using walk::Sections;
using walk::Seq;
using walk::Wants;
using walk::When;
using walk::X;
using walk::Y;
using walk::Z;
namespace codes = walk::codes;

// The members the walk reads, by axis.
struct Layout {
  using Model = QX_DISTRIBUTION3D;
  static constexpr QX_External<QX_DOMAIN> Model::*kDomains[] = {&Model::XDOMAIN, &Model::YDOMAIN, &Model::ZDOMAIN};
  static constexpr QX_INTEGERPARAMETER Model::*kUsedOrders[] = {
      &Model::HIGHESTORDERXDERIVATIVEUSED, &Model::HIGHESTORDERYDERIVATIVEUSED, &Model::HIGHESTORDERZDERIVATIVEUSED};
  static constexpr QX_INTEGERPARAMETER Model::*kDeclaredOrders[] = {
      &Model::HIGHESTORDERXDERIVATIVE, &Model::HIGHESTORDERYDERIVATIVE, &Model::HIGHESTORDERZDERIVATIVE};
  static constexpr QX_STRINGSET Model::*kIntegrals = &Model::INTEGRALS;
};

using Value = walk::Array<&Model::VALUE>;
using Ddx = walk::Array<&Model::DDX>;
using Ddy = walk::Array<&Model::DDY>;
using Ddz = walk::Array<&Model::DDZ>;
using D2dx2 = walk::Array<&Model::D2DX2>;
using D2dy2 = walk::Array<&Model::D2DY2>;
using D2dz2 = walk::Array<&Model::D2DZ2>;
using Idx = walk::Array<&Model::IDX>;
using Idy = walk::Array<&Model::IDY>;
using Idz = walk::Array<&Model::IDZ>;
using Idxdy = walk::Array<&Model::IDXDY>;
using Idxdz = walk::Array<&Model::IDXDZ>;
using Idydz = walk::Array<&Model::IDYDZ>;
using Idxdydz = walk::Array<&Model::IDXDYDZ>;

using SingleTerm = tree::Single<tree::D<0>>;

// ---- Cross nests -----------------------------------------------------------------
// Two cross loops around a body, given the range of the earlier (lower) axis
// and of the later (higher) one.

template <class Lower, class Higher, class Body>
using LowerOuter = Cross<Lower, Cross<Higher, Body>>;
template <class Lower, class Higher, class Body>
using HigherOuter = Cross<Higher, Cross<Lower, Body>>;

// ---- Zero faces: each integral array is 0 where its integration starts -----------
// The earlier index outer; where two faces of one array meet, the edge belongs
// to the face listed first, so a later face starts that index at 1.

template <class Axis, class Lower, class Higher>
using ZeroFace = Along<Axis, LowerOuter<Lower, Higher, AtNode<0, SingleTerm>>>;

using IdxZeroFace = When<Wants<codes::Idx, codes::Idxdy, codes::Idxdz, codes::Idxdydz>,
                         Defines<Idx, void, ZeroFace<X, AllIndices<Y>, AllIndices<Z>>>>;
using IdyZeroFace =
    When<Wants<codes::Idy, codes::Idydz>, Defines<Idy, void, ZeroFace<Y, AllIndices<X>, AllIndices<Z>>>>;
using IdzZeroFace = When<Wants<codes::Idz>, Defines<Idz, void, ZeroFace<Z, AllIndices<X>, AllIndices<Y>>>>;
using IdxdyZeroFaces = When<Wants<codes::Idxdy, codes::Idxdydz>,
                            Defines<Idxdy, void, ZeroFace<X, AllIndices<Y>, AllIndices<Z>>,
                                    ZeroFace<Y, IndicesFrom1<X>, AllIndices<Z>>>>;
using IdxdzZeroFaces = When<Wants<codes::Idxdz>, Defines<Idxdz, void, ZeroFace<X, AllIndices<Y>, AllIndices<Z>>,
                                                         ZeroFace<Z, IndicesFrom1<X>, AllIndices<Y>>>>;
using IdydzZeroFaces = When<Wants<codes::Idydz>, Defines<Idydz, void, ZeroFace<Y, AllIndices<X>, AllIndices<Z>>,
                                                         ZeroFace<Z, AllIndices<X>, IndicesFrom1<Y>>>>;
using IdxdydzZeroFaces =
    When<Wants<codes::Idxdydz>,
         Defines<Idxdydz, void, ZeroFace<X, AllIndices<Y>, AllIndices<Z>>, ZeroFace<Y, IndicesFrom1<X>, AllIndices<Z>>,
                 ZeroFace<Z, IndicesFrom1<X>, IndicesFrom1<Y>>>>;

// ---- What each axis works with -----------------------------------------------------

// An integral family: under its codes, the array it defines from its source,
// the cross loops with the later axis outer, then the walk along the axis.
template <class Codes, class Defined, class Source, class Lower, class Higher, class AlongAxis>
using IntegralFamily = When<Codes, Defines<Defined, Source, HigherOuter<Lower, Higher, AlongAxis>>>;

template <class AxisT>
struct AxisTable;

template <>
struct AxisTable<X> {
  using Lower = Y;
  using Higher = Z;
  using FirstDerivative = Ddx;
  using SecondDerivative = D2dx2;
  using JunctionLower = InnerIndices<Y>;
  using JunctionHigher = InnerIndices<Z>;
  template <class AlongAxis>
  using Integrals = IntegralFamily<Wants<codes::Idx, codes::Idxdy, codes::Idxdz, codes::Idxdydz>, Idx, Value,
                                   AllIndices<Y>, AllIndices<Z>, AlongAxis>;
};

template <>
struct AxisTable<Y> {
  using Lower = X;
  using Higher = Z;
  using FirstDerivative = Ddy;
  using SecondDerivative = D2dy2;
  using JunctionLower = Interior<X>;
  using JunctionHigher = InnerIndices<Z>;
  template <class AlongAxis>
  using Integrals =
      Seq<IntegralFamily<Wants<codes::Idy, codes::Idydz>, Idy, Value, AllIndices<X>, AllIndices<Z>, AlongAxis>,
          IntegralFamily<Wants<codes::Idxdy, codes::Idxdydz>, Idxdy, Idx, IndicesFrom1<X>, AllIndices<Z>, AlongAxis>>;
};

template <>
struct AxisTable<Z> {
  using Lower = X;
  using Higher = Y;
  using FirstDerivative = Ddz;
  using SecondDerivative = D2dz2;
  using JunctionLower = Interior<X>;
  using JunctionHigher = Interior<Y>;
  template <class AlongAxis>
  using Integrals = Seq<IntegralFamily<Wants<codes::Idz>, Idz, Value, AllIndices<X>, AllIndices<Y>, AlongAxis>,
                        IntegralFamily<Wants<codes::Idxdz>, Idxdz, Idx, IndicesFrom1<X>, AllIndices<Y>, AlongAxis>,
                        IntegralFamily<Wants<codes::Idydz>, Idydz, Idy, AllIndices<X>, IndicesFrom1<Y>, AlongAxis>,
                        IntegralFamily<Wants<codes::Idxdydz>, Idxdydz, Idxdy, IndicesFrom1<X>, IndicesFrom1<Y>,
                                       AlongAxis>>;
};

// ---- Method groups ---------------------------------------------------------------
// DerivativeNest orders the cross loops of the derivative block, SecondNest
// those of the second derivatives and of the junctions that follow them.

template <class AxisT, class Body>
using DerivativeBlock =
    When<OrderAbove<AxisT, 0>, Defines<typename AxisTable<AxisT>::FirstDerivative, Value, Body>>;

template <class AxisT, template <class, class, class> class Nest, class SecondDerivatives>
using SecondDerivativesOverAllNodes =
    Defines<typename AxisTable<AxisT>::SecondDerivative, Value,
            Nest<AllNodes<typename AxisTable<AxisT>::Lower>, AllNodes<typename AxisTable<AxisT>::Higher>,
                 SecondDerivatives>>;

template <class AxisT, template <class, class, class> class Nest, class Junction>
using JunctionsOverTheirRange =
    Defines<typename AxisTable<AxisT>::FirstDerivative, Value,
            Nest<typename AxisTable<AxisT>::JunctionLower, typename AxisTable<AxisT>::JunctionHigher, Junction>>;

template <class AxisT, template <class, class, class> class Nest, class Body>
using OverAllIndices =
    Nest<AllIndices<typename AxisTable<AxisT>::Lower>, AllIndices<typename AxisTable<AxisT>::Higher>, Body>;

// Derivative and integral blocks: the cross loops outside the section loop.
// Second-derivative block: per section, its second derivatives, then (in every
// section but the first) its junction equations.
template <class AxisT, class Method, template <class, class, class> class DerivativeNest,
          template <class, class, class> class SecondNest>
using FiniteDifference = Along<
    AxisT,
    When<MethodIs<AxisT, Method>,
         DerivativeBlock<AxisT, OverAllIndices<AxisT, DerivativeNest, Sections<typename Method::FirstDerivatives>>>,
         When<OrderAbove<AxisT, 1>,
              Sections<SecondDerivativesOverAllNodes<AxisT, SecondNest, typename Method::SecondDerivatives>,
                       When<NotFirstSection,
                            JunctionsOverTheirRange<AxisT, SecondNest, AtStart<0, typename Method::Junction>>>>>,
         typename AxisTable<AxisT>::template Integrals<Sections<typename Method::Integrals>>>>;

// Second-derivative block: per element, its second derivatives, then its
// junction equations (at element starts inside the domain, when the declared
// order is 2), both with the earlier axis outer.
template <class AxisT, class Method, template <class, class, class> class DerivativeNest>
using Collocation = Along<
    AxisT,
    When<MethodIs<AxisT, Method>,
         DerivativeBlock<AxisT, OverAllIndices<AxisT, DerivativeNest,
                                               Sections<FirstNode<typename Method::Start>,
                                                        Elements<typename Method::FirstDerivatives>>>>,
         When<OrderAbove<AxisT, 1>,
              Sections<Elements<
                  SecondDerivativesOverAllNodes<AxisT, LowerOuter, typename Method::SecondDerivatives>,
                  When<JunctionAllowed<AxisT>,
                       JunctionsOverTheirRange<AxisT, LowerOuter, AtElement<typename Method::Start>>>>>>,
         typename AxisTable<AxisT>::template Integrals<Sections<Elements<typename Method::Integrals>>>>>;

// ---- The table ---------------------------------------------------------------------
// Most groups run the derivative block with the later axis outer and the
// second derivatives with the earlier one; the exceptions are marked.

using Table = walk::Table<
    IdxZeroFace, IdyZeroFace, IdzZeroFace, IdxdyZeroFaces, IdxdzZeroFaces, IdydzZeroFaces, IdxdydzZeroFaces,
    FiniteDifference<X, methods::Bfd1, HigherOuter, HigherOuter>,  // second derivatives k outer
    FiniteDifference<Y, methods::Bfd1, HigherOuter, LowerOuter>,
    FiniteDifference<Z, methods::Bfd1, HigherOuter, LowerOuter>,
    FiniteDifference<X, methods::Bfd2, HigherOuter, LowerOuter>,
    FiniteDifference<Y, methods::Bfd2, HigherOuter, LowerOuter>,
    FiniteDifference<Z, methods::Bfd2, HigherOuter, LowerOuter>,
    FiniteDifference<X, methods::Ffd1, HigherOuter, HigherOuter>,  // second derivatives k outer
    FiniteDifference<Y, methods::Ffd1, HigherOuter, LowerOuter>,
    FiniteDifference<Z, methods::Ffd1, HigherOuter, LowerOuter>,
    FiniteDifference<X, methods::Ffd2, HigherOuter, LowerOuter>,
    FiniteDifference<Y, methods::Ffd2, HigherOuter, LowerOuter>,
    FiniteDifference<Z, methods::Ffd2, HigherOuter, LowerOuter>,
    FiniteDifference<X, methods::Cfd2, HigherOuter, LowerOuter>,
    FiniteDifference<Y, methods::Cfd2, HigherOuter, LowerOuter>,
    FiniteDifference<Z, methods::Cfd2, HigherOuter, LowerOuter>,
    FiniteDifference<X, methods::Cfd4, HigherOuter, LowerOuter>,
    FiniteDifference<Y, methods::Cfd4, HigherOuter, LowerOuter>,
    FiniteDifference<Z, methods::Cfd4, HigherOuter, LowerOuter>,
    FiniteDifference<X, methods::Ubfd4, LowerOuter, LowerOuter>,  // derivatives j outer
    FiniteDifference<Y, methods::Ubfd4, LowerOuter, LowerOuter>,  // derivatives i outer
    FiniteDifference<Z, methods::Ubfd4, HigherOuter, LowerOuter>,
    Collocation<X, methods::Ocfe2, HigherOuter>,
    Collocation<Y, methods::Ocfe2, LowerOuter>,  // derivatives i outer
    Collocation<Z, methods::Ocfe2, LowerOuter>,  // derivatives i outer
    Collocation<X, methods::Ocfe3, LowerOuter>,  // derivatives j outer
    Collocation<Y, methods::Ocfe3, LowerOuter>,  // derivatives i outer
    Collocation<Z, methods::Ocfe3, LowerOuter>,  // derivatives i outer
    Collocation<X, methods::Ocfe4, LowerOuter>,  // derivatives j outer
    Collocation<Y, methods::Ocfe4, LowerOuter>,  // derivatives i outer
    Collocation<Z, methods::Ocfe4, LowerOuter>>;  // derivatives i outer

static_assert(Table::kGroups == Model::kGroups);
static_assert(Table::kSites == 379);
// Sites run on from group to group as the group table numbers them.
static_assert(Table::FirstSite(8) == 13 && Table::FirstSite(11) == 32 && Table::FirstSite(14) == 61 &&
              Table::FirstSite(17) == 83 && Table::FirstSite(20) == 115 && Table::FirstSite(23) == 144 &&
              Table::FirstSite(26) == 199 && Table::FirstSite(29) == 254 && Table::FirstSite(32) == 283 &&
              Table::FirstSite(35) == 325 && Table::FirstSite(38) == 380);

}  // namespace qx::dist3d

// One translation unit per renderer instantiates the walk (walk_*.cpp): the
// table is heavy to instantiate.
template <class Renderer>
void QX_DISTRIBUTION3D::WalkGroup(int group, Renderer& renderer) {
  qx::dist3d::Table::WalkGroup<qx::dist3d::Layout>(*this, group, renderer);
}
