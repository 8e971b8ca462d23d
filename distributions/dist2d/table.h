// The equation table of the 2-D distribution: 207 sites in 23 groups.
//
// Groups 1 to 3 are the zero faces of IDX, IDY and IDXDY. Groups 4 to 23 are
// the ten methods in the order they are tested, each with an x group (stencils
// along i over the x domain's sections, j the cross index) and a y group (along
// j, i the cross index). The y group is the x group with the indices exchanged
// but for its junction cross range (the x domain's INTERIOR where the x group
// has [1 : YE - 1]), its integral condition, its cell integrals of IDX into
// IDXDY with i from 1, and, under collocation, the place of the junction
// equations among an element's second derivatives.
#pragma once

#include <type_traits>

#include "qxbase/distributions/dist2d/distribution2d.h"
#include "qxbase/distributions/methods.h"
#include "qxbase/distributions/walker.h"

namespace qx::dist2d {

using Model = QX_DISTRIBUTION2D;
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
namespace codes = walk::codes;

// The members the walk reads, by axis.
struct Layout {
  using Model = QX_DISTRIBUTION2D;
  static constexpr QX_External<QX_DOMAIN> Model::*kDomains[] = {&Model::XDOMAIN, &Model::YDOMAIN};
  static constexpr QX_INTEGERPARAMETER Model::*kUsedOrders[] = {&Model::HIGHESTORDERXDERIVATIVEUSED,
                                                                &Model::HIGHESTORDERYDERIVATIVEUSED};
  static constexpr QX_INTEGERPARAMETER Model::*kDeclaredOrders[] = {&Model::HIGHESTORDERXDERIVATIVE,
                                                                    &Model::HIGHESTORDERYDERIVATIVE};
  static constexpr QX_STRINGSET Model::*kIntegrals = &Model::INTEGRALS;
};

using Value = walk::Array<&Model::VALUE>;
using Ddx = walk::Array<&Model::DDX>;
using Ddy = walk::Array<&Model::DDY>;
using D2dx2 = walk::Array<&Model::D2DX2>;
using D2dy2 = walk::Array<&Model::D2DY2>;
using Idx = walk::Array<&Model::IDX>;
using Idy = walk::Array<&Model::IDY>;
using Idxdy = walk::Array<&Model::IDXDY>;

using SingleTerm = tree::Single<tree::D<0>>;

// ---- Zero faces: each integral array is 0 on the line where it starts ----------

// IDX(0, j), j in [0 : YE].
using IdxZeroFace =
    When<Wants<codes::Idx, codes::Idxdy>, Along<X, Defines<Idx, void, Cross<AllIndices<Y>, AtNode<0, SingleTerm>>>>>;
// IDY(i, 0), i in [0 : XE].
using IdyZeroFace = When<Wants<codes::Idy>, Along<Y, Defines<Idy, void, Cross<AllIndices<X>, AtNode<0, SingleTerm>>>>>;
// IDXDY(0, j), j in [0 : YE], then IDXDY(i, 0), i in [1 : XE].
using IdxdyZeroFaces =
    When<Wants<codes::Idxdy>, Defines<Idxdy, void, Along<X, Cross<AllIndices<Y>, AtNode<0, SingleTerm>>>,
                                      Along<Y, Cross<IndicesFrom1<X>, AtNode<0, SingleTerm>>>>>;

// ---- What each axis works with ------------------------------------------------
// The other axis (the cross index), the derivative arrays, the junction cross
// range and the integral blocks, each cross range outside the walk along the
// axis.

template <class AxisT>
struct AxisTable;

template <>
struct AxisTable<X> {
  using Other = Y;
  using FirstDerivative = Ddx;
  using SecondDerivative = D2dx2;
  using JunctionRange = InnerIndices<Y>;
  template <class AlongAxis>
  using Integrals = When<Wants<codes::Idx, codes::Idxdy>, Defines<Idx, Value, Cross<AllIndices<Y>, AlongAxis>>>;
};

template <>
struct AxisTable<Y> {
  using Other = X;
  using FirstDerivative = Ddy;
  using SecondDerivative = D2dy2;
  using JunctionRange = Interior<X>;
  // The cell integrals integrate IDX along y, from i = 1.
  template <class AlongAxis>
  using Integrals = Seq<When<Wants<codes::Idy>, Defines<Idy, Value, Cross<AllIndices<X>, AlongAxis>>>,
                        When<Wants<codes::Idxdy>, Defines<Idxdy, Idx, Cross<IndicesFrom1<X>, AlongAxis>>>>;
};

template <class AxisT, class Body>
using DerivativeBlock = When<OrderAbove<AxisT, 0>, Defines<typename AxisTable<AxisT>::FirstDerivative, Value,
                                                           Cross<AllIndices<typename AxisTable<AxisT>::Other>, Body>>>;

template <class AxisT, class SecondDerivatives>
using SecondDerivativesOverAllNodes =
    Defines<typename AxisTable<AxisT>::SecondDerivative, Value,
            Cross<AllNodes<typename AxisTable<AxisT>::Other>, SecondDerivatives>>;

template <class AxisT, class Junction>
using JunctionsOverTheirRange =
    Defines<typename AxisTable<AxisT>::FirstDerivative, Value, Cross<typename AxisTable<AxisT>::JunctionRange, Junction>>;

// ---- Finite-difference groups --------------------------------------------------
// Derivative and integral blocks: the cross index outside the section loop.
// Second-derivative block: per section, its second derivatives over the other
// domain's all-nodes set, then its junction equations over the junction range.

template <class AxisT, class Method>
using FiniteDifference = Along<
    AxisT,
    When<MethodIs<AxisT, Method>, DerivativeBlock<AxisT, Sections<typename Method::FirstDerivatives>>,
         When<OrderAbove<AxisT, 1>,
              Sections<SecondDerivativesOverAllNodes<AxisT, typename Method::SecondDerivatives>,
                       When<NotFirstSection,
                            JunctionsOverTheirRange<AxisT, AtStart<0, typename Method::Junction>>>>>,
         typename AxisTable<AxisT>::template Integrals<Sections<typename Method::Integrals>>>>;

// ---- Collocation groups --------------------------------------------------------
// Second-derivative block: per element, the junction equations (at element
// starts inside the domain, when the declared order is 2) and the second
// derivatives over the other domain's all-nodes set, in the order the group
// gives.

enum class Junctions { BeforeSecondDerivatives, AfterSecondDerivatives };

template <Junctions Place, class Junction, class SecondDerivatives>
using ElementSecondDerivatives =
    std::conditional_t<Place == Junctions::BeforeSecondDerivatives, Elements<Junction, SecondDerivatives>,
                       Elements<SecondDerivatives, Junction>>;

template <class AxisT, class Method, Junctions Place>
using Collocation = Along<
    AxisT,
    When<MethodIs<AxisT, Method>,
         DerivativeBlock<AxisT, Sections<FirstNode<typename Method::Start>, Elements<typename Method::FirstDerivatives>>>,
         When<OrderAbove<AxisT, 1>,
              Sections<ElementSecondDerivatives<
                  Place,
                  When<JunctionAllowed<AxisT>, JunctionsOverTheirRange<AxisT, AtElement<typename Method::Start>>>,
                  SecondDerivativesOverAllNodes<AxisT, typename Method::SecondDerivatives>>>>,
         typename AxisTable<AxisT>::template Integrals<Sections<Elements<typename Method::Integrals>>>>>;

constexpr Junctions kBefore = Junctions::BeforeSecondDerivatives;
constexpr Junctions kAfter = Junctions::AfterSecondDerivatives;

using Table = walk::Table<
    IdxZeroFace, IdyZeroFace, IdxdyZeroFaces,
    FiniteDifference<X, methods::Bfd1>, FiniteDifference<Y, methods::Bfd1>,
    FiniteDifference<X, methods::Bfd2>, FiniteDifference<Y, methods::Bfd2>,
    FiniteDifference<X, methods::Ffd1>, FiniteDifference<Y, methods::Ffd1>,
    FiniteDifference<X, methods::Ffd2>, FiniteDifference<Y, methods::Ffd2>,
    FiniteDifference<X, methods::Cfd2>, FiniteDifference<Y, methods::Cfd2>,
    FiniteDifference<X, methods::Cfd4>, FiniteDifference<Y, methods::Cfd4>,
    FiniteDifference<X, methods::Ubfd4>, FiniteDifference<Y, methods::Ubfd4>,
    Collocation<X, methods::Ocfe2, kAfter>, Collocation<Y, methods::Ocfe2, kBefore>,
    Collocation<X, methods::Ocfe3, kBefore>, Collocation<Y, methods::Ocfe3, kAfter>,
    Collocation<X, methods::Ocfe4, kBefore>, Collocation<Y, methods::Ocfe4, kAfter>>;

static_assert(Table::kGroups == Model::kGroups);
static_assert(Table::kSites == 207);

}  // namespace qx::dist2d
