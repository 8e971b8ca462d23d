// The ten discretization methods as places of equation sites, without site
// numbers: each distribution's table puts them on an axis, inside its own
// loops, and numbers them.
//
// A finite-difference method gives, per section, the places of its first
// derivatives, of its second derivatives and of its interval integrals, and
// the tree of its junction equation (the first-node formula again, at the first
// node of every section but the first). A collocation method gives the tree at
// the domain's first node (also its junction equation at element starts) and,
// per element, the places of its first and second derivatives and integrals.
#pragma once

#include "qxbase/distributions/stencils.h"
#include "qxbase/distributions/walker.h"

namespace qx::methods {

using walk::AtElement;
using walk::AtEnd;
using walk::AtStart;
using walk::Elements;
using walk::FirstNode;
using walk::OverNodes;
using walk::Seq;

enum class Kind { FiniteDifference, Collocation };

// ---- Finite differences ------------------------------------------------------

struct Bfd1 {
  static constexpr const char* kCode = "BFD1";
  static constexpr Kind kKind = Kind::FiniteDifference;
  using FirstDerivatives = Seq<FirstNode<stencil::FirstForward2>, OverNodes<1, 0, stencil::FirstBackward2>>;
  using SecondDerivatives = Seq<OverNodes<1, -1, stencil::SecondCentral3>>;
  using Junction = stencil::FirstForward2;
  using Integrals = Seq<OverNodes<0, -1, stencil::IntegralTrapezoid>>;
};

// The three-point rule over each element of two intervals.
using ThreePointIntegrals =
    Seq<Elements<AtElement<stencil::IntegralThreePoint1>, AtElement<stencil::IntegralThreePoint2>>>;

struct Bfd2 {
  static constexpr const char* kCode = "BFD2";
  static constexpr Kind kKind = Kind::FiniteDifference;
  using FirstDerivatives = Seq<FirstNode<stencil::FirstForward3>, AtStart<1, stencil::FirstCentral3>,
                               OverNodes<2, 0, stencil::FirstBackward3>>;
  using SecondDerivatives = Seq<OverNodes<1, -1, stencil::SecondCentral3>>;
  using Junction = stencil::FirstForward3;
  using Integrals = ThreePointIntegrals;
};

struct Ffd1 {
  static constexpr const char* kCode = "FFD1";
  static constexpr Kind kKind = Kind::FiniteDifference;
  using FirstDerivatives = Seq<FirstNode<stencil::FirstForward2>, OverNodes<1, -1, stencil::FirstForward2>,
                               AtEnd<0, stencil::FirstBackward2>>;
  using SecondDerivatives = Seq<OverNodes<1, -1, stencil::SecondCentral3>>;
  using Junction = stencil::FirstForward2;
  using Integrals = Seq<OverNodes<0, -1, stencil::IntegralTrapezoid>>;
};

struct Ffd2 {
  static constexpr const char* kCode = "FFD2";
  static constexpr Kind kKind = Kind::FiniteDifference;
  using FirstDerivatives = Seq<FirstNode<stencil::FirstForward3>, OverNodes<1, -2, stencil::FirstForward3>,
                               AtEnd<-1, stencil::FirstCentral3>, AtEnd<0, stencil::FirstBackward3>>;
  using SecondDerivatives = Seq<OverNodes<1, -1, stencil::SecondCentral3>>;
  using Junction = stencil::FirstForward3;
  using Integrals = ThreePointIntegrals;
};

struct Cfd2 {
  static constexpr const char* kCode = "CFD2";
  static constexpr Kind kKind = Kind::FiniteDifference;
  using FirstDerivatives = Seq<FirstNode<stencil::FirstForward3>, OverNodes<1, -1, stencil::FirstCentral3>,
                               AtEnd<0, stencil::FirstBackward3>>;
  using SecondDerivatives = Seq<OverNodes<1, -1, stencil::SecondCentral3>>;
  using Junction = stencil::FirstForward3;
  using Integrals = ThreePointIntegrals;
};

// The five-point rule over each element of four intervals.
using FivePointIntegrals =
    Seq<Elements<AtElement<stencil::IntegralFivePoint1>, AtElement<stencil::IntegralFivePoint2>,
                 AtElement<stencil::IntegralFivePoint3>, AtElement<stencil::IntegralFivePoint4>>>;

struct Cfd4 {
  static constexpr const char* kCode = "CFD4";
  static constexpr Kind kKind = Kind::FiniteDifference;
  using FirstDerivatives =
      Seq<FirstNode<stencil::FirstForward5>, AtStart<1, stencil::FirstSecondNode5>,
          OverNodes<2, -2, stencil::FirstCentral5>, AtEnd<-1, stencil::FirstUpwind5>, AtEnd<0, stencil::FirstBackward5>>;
  using SecondDerivatives = Seq<AtStart<1, stencil::SecondStart5>, OverNodes<2, -2, stencil::SecondCentral5>,
                                AtEnd<-1, stencil::SecondEnd5>>;
  using Junction = stencil::FirstForward5;
  using Integrals = FivePointIntegrals;
};

struct Ubfd4 {
  static constexpr const char* kCode = "UBFD4";
  static constexpr Kind kKind = Kind::FiniteDifference;
  using FirstDerivatives =
      Seq<FirstNode<stencil::FirstForward5>, AtStart<1, stencil::FirstSecondNode5>, AtStart<2, stencil::FirstCentral5>,
          OverNodes<3, -1, stencil::FirstUpwind5>, AtEnd<0, stencil::FirstBackward5>>;
  using SecondDerivatives = Seq<AtStart<1, stencil::SecondStart5>, AtStart<2, stencil::SecondCentral5>,
                                OverNodes<3, -1, stencil::SecondEnd5>>;
  using Junction = stencil::FirstForward5;
  using Integrals = FivePointIntegrals;
};

// ---- Orthogonal collocation on finite elements -------------------------------

struct Ocfe2 {
  static constexpr const char* kCode = "OCFE2";
  static constexpr Kind kKind = Kind::Collocation;
  using Start = stencil::ocfe2::Start;
  using FirstDerivatives = Seq<AtElement<stencil::ocfe2::FirstMid>, AtElement<stencil::ocfe2::FirstEnd>>;
  using SecondDerivatives = Seq<AtElement<stencil::ocfe2::SecondMid>>;
  using Integrals = Seq<AtElement<stencil::ocfe2::Integral1>, AtElement<stencil::ocfe2::Integral2>>;
};

struct Ocfe3 {
  static constexpr const char* kCode = "OCFE3";
  static constexpr Kind kKind = Kind::Collocation;
  using Start = stencil::ocfe3::Start;
  using FirstDerivatives = Seq<AtElement<stencil::ocfe3::First1>, AtElement<stencil::ocfe3::First2>,
                               AtElement<stencil::ocfe3::FirstEnd>>;
  using SecondDerivatives = Seq<AtElement<stencil::ocfe3::Second1>, AtElement<stencil::ocfe3::Second2>>;
  using Integrals = Seq<AtElement<stencil::ocfe3::Integral1>, AtElement<stencil::ocfe3::Integral2>,
                        AtElement<stencil::ocfe3::Integral3>>;
};

struct Ocfe4 {
  static constexpr const char* kCode = "OCFE4";
  static constexpr Kind kKind = Kind::Collocation;
  using Start = stencil::ocfe4::Start;
  using FirstDerivatives = Seq<AtElement<stencil::ocfe4::First1>, AtElement<stencil::ocfe4::First2>,
                               AtElement<stencil::ocfe4::First3>, AtElement<stencil::ocfe4::FirstEnd>>;
  using SecondDerivatives = Seq<AtElement<stencil::ocfe4::Second1>, AtElement<stencil::ocfe4::Second2>,
                                AtElement<stencil::ocfe4::Second3>>;
  using Integrals = Seq<AtElement<stencil::ocfe4::Integral1>, AtElement<stencil::ocfe4::Integral2>,
                        AtElement<stencil::ocfe4::Integral3>, AtElement<stencil::ocfe4::Integral4>>;
};

}  // namespace qx::methods
