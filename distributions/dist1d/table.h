// The equation table of the 1-D distribution: 90 sites in 11 groups.
//
// Group 1 is the zero face; groups 2 to 11 are the ten methods, in the order
// the methods are tested. A finite-difference group has three blocks (first
// derivatives, second derivatives with the junction equations, interval
// integrals), each with its own section loop; a collocation group has one
// section loop around its three blocks.
#pragma once

#include "qxbase/distributions/dist1d/distribution1d.h"
#include "qxbase/distributions/methods.h"
#include "qxbase/distributions/walker.h"

namespace qx::dist1d {

using Model = QX_DISTRIBUTION1D;
using walk::Along;
using walk::AtElement;
using walk::AtNode;
using walk::AtStart;
using walk::Defines;
using walk::Elements;
using walk::FirstNode;
using walk::JunctionAllowed;
using walk::MethodIs;
using walk::NotFirstSection;
using walk::OrderAbove;
using walk::Sections;
using walk::Wants;
using walk::When;
using walk::X;

// The members the walk reads.
struct Layout {
  using Model = QX_DISTRIBUTION1D;
  static constexpr QX_External<QX_DOMAIN> Model::*kDomains[] = {&Model::XDOMAIN};
  static constexpr QX_INTEGERPARAMETER Model::*kUsedOrders[] = {&Model::HIGHESTORDERXDERIVATIVEUSED};
  static constexpr QX_INTEGERPARAMETER Model::*kDeclaredOrders[] = {&Model::HIGHESTORDERXDERIVATIVE};
  static constexpr QX_STRINGSET Model::*kIntegrals = &Model::INTEGRALS;
};

using Value = walk::Array<&Model::VALUE>;
using Ddx = walk::Array<&Model::DDX>;
using D2dx2 = walk::Array<&Model::D2DX2>;
using Idx = walk::Array<&Model::IDX>;

// IDX(0) = 0.
using ZeroFace = Along<X, When<Wants<walk::codes::Idx>, Defines<Idx, void, AtNode<0, tree::Single<tree::D<0>>>>>>;

// Each block with its own section loop; the junction equations of a section
// follow its second derivatives.
template <class Method>
using FiniteDifferenceGroup = Along<
    X, When<MethodIs<X, Method>,
            When<OrderAbove<X, 0>, Defines<Ddx, Value, Sections<typename Method::FirstDerivatives>>>,
            When<OrderAbove<X, 1>,
                 Sections<Defines<D2dx2, Value, typename Method::SecondDerivatives>,
                          When<NotFirstSection, Defines<Ddx, Value, AtStart<0, typename Method::Junction>>>>>,
            When<Wants<walk::codes::Idx>, Defines<Idx, Value, Sections<typename Method::Integrals>>>>>;

// One section loop holds the three blocks; the junction equation of an element
// comes before its second derivatives.
template <class Method>
using CollocationGroup = Along<
    X, When<MethodIs<X, Method>,
            Sections<When<OrderAbove<X, 0>, Defines<Ddx, Value, FirstNode<typename Method::Start>,
                                                    Elements<typename Method::FirstDerivatives>>>,
                     When<OrderAbove<X, 1>,
                          Elements<When<JunctionAllowed<X>, Defines<Ddx, Value, AtElement<typename Method::Start>>>,
                                   Defines<D2dx2, Value, typename Method::SecondDerivatives>>>,
                     When<Wants<walk::codes::Idx>, Defines<Idx, Value, Elements<typename Method::Integrals>>>>>>;

using Table = walk::Table<ZeroFace, FiniteDifferenceGroup<methods::Bfd1>, FiniteDifferenceGroup<methods::Bfd2>,
                          FiniteDifferenceGroup<methods::Ffd1>, FiniteDifferenceGroup<methods::Ffd2>,
                          FiniteDifferenceGroup<methods::Cfd2>, FiniteDifferenceGroup<methods::Cfd4>,
                          FiniteDifferenceGroup<methods::Ubfd4>, CollocationGroup<methods::Ocfe2>,
                          CollocationGroup<methods::Ocfe3>, CollocationGroup<methods::Ocfe4>>;

static_assert(Table::kGroups == Model::kGroups);
static_assert(Table::kSites == 90);

}  // namespace qx::dist1d
