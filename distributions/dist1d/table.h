// The equation table of the 1-D distribution: 90 sites in 11 groups.
//
// Group 1 is the zero face; groups 2 to 11 are the ten methods, in the order
// the methods are tested. A finite-difference group has three blocks (first
// derivatives, second derivatives with the junction equations, interval
// integrals), each with its own section loop; a collocation group has one
// section loop around its three blocks. Within a block, a site stands at a
// place of the section; the places, in block order, are the data below.
#pragma once

#include "distributions/stencils.h"

namespace qx::dist1d {

using namespace qx::stencil;

// Places of a site in a finite-difference section with base node B and N
// intervals; the anchor is the node the site's tree is written at.
// At node B of the first section only.
template <int Site, class Tree>
struct FirstNode {};
// At node B of every section but the first: the junction equation, a first
// derivative even in the second-derivative block.
template <int Site, class Tree>
struct Junction {};
// At node B + Offset.
template <int Site, int Offset, class Tree>
struct AtStart {};
// At node B + N + Offset.
template <int Site, int Offset, class Tree>
struct AtEnd {};
// At every node n in [B + Lo : B + N + Hi].
template <int Site, int Lo, int Hi, class Tree>
struct OverNodes {};
// At every element start node k, all the element's sites for each k in turn.
template <class... Sites>
struct OverElements {};
template <int Site, class Tree>
struct ElementSite {};

template <class... Places>
struct Block {};

// A finite-difference method: its three blocks.
template <class FirstDerivatives, class SecondDerivatives, class Integrals>
struct FiniteDifference {
  using D1 = FirstDerivatives;
  using D2 = SecondDerivatives;
  using I = Integrals;
};

using Bfd1 = FiniteDifference<
    Block<FirstNode<2, FirstForward2>, OverNodes<3, 1, 0, FirstBackward2>>,
    Block<OverNodes<4, 1, -1, SecondCentral3>, Junction<5, FirstForward2>>,
    Block<OverNodes<6, 0, -1, IntegralTrapezoid>>>;

using Bfd2 = FiniteDifference<
    Block<FirstNode<7, FirstForward3>, AtStart<8, 1, FirstCentral3>, OverNodes<9, 2, 0, FirstBackward3>>,
    Block<OverNodes<10, 1, -1, SecondCentral3>, Junction<11, FirstForward3>>,
    Block<OverElements<ElementSite<12, IntegralThreePoint1>, ElementSite<13, IntegralThreePoint2>>>>;

using Ffd1 = FiniteDifference<
    Block<FirstNode<14, FirstForward2>, OverNodes<15, 1, -1, FirstForward2>, AtEnd<16, 0, FirstBackward2>>,
    Block<OverNodes<17, 1, -1, SecondCentral3>, Junction<18, FirstForward2>>,
    Block<OverNodes<19, 0, -1, IntegralTrapezoid>>>;

using Ffd2 = FiniteDifference<
    Block<FirstNode<20, FirstForward3>, OverNodes<21, 1, -2, FirstForward3>, AtEnd<22, -1, FirstCentral3>,
          AtEnd<23, 0, FirstBackward3>>,
    Block<OverNodes<24, 1, -1, SecondCentral3>, Junction<25, FirstForward3>>,
    Block<OverElements<ElementSite<26, IntegralThreePoint1>, ElementSite<27, IntegralThreePoint2>>>>;

using Cfd2 = FiniteDifference<
    Block<FirstNode<28, FirstForward3>, OverNodes<29, 1, -1, FirstCentral3>, AtEnd<30, 0, FirstBackward3>>,
    Block<OverNodes<31, 1, -1, SecondCentral3>, Junction<32, FirstForward3>>,
    Block<OverElements<ElementSite<33, IntegralThreePoint1>, ElementSite<34, IntegralThreePoint2>>>>;

using Cfd4 = FiniteDifference<
    Block<FirstNode<35, FirstForward5>, AtStart<36, 1, FirstSecondNode5>, OverNodes<37, 2, -2, FirstCentral5>,
          AtEnd<38, -1, FirstUpwind5>, AtEnd<39, 0, FirstBackward5>>,
    Block<AtStart<40, 1, SecondStart5>, OverNodes<41, 2, -2, SecondCentral5>, AtEnd<42, -1, SecondEnd5>,
          Junction<43, FirstForward5>>,
    Block<OverElements<ElementSite<44, IntegralFivePoint1>, ElementSite<45, IntegralFivePoint2>,
                       ElementSite<46, IntegralFivePoint3>, ElementSite<47, IntegralFivePoint4>>>>;

using Ubfd4 = FiniteDifference<
    Block<FirstNode<48, FirstForward5>, AtStart<49, 1, FirstSecondNode5>, AtStart<50, 2, FirstCentral5>,
          OverNodes<51, 3, -1, FirstUpwind5>, AtEnd<52, 0, FirstBackward5>>,
    Block<AtStart<53, 1, SecondStart5>, AtStart<54, 2, SecondCentral5>, OverNodes<55, 3, -1, SecondEnd5>,
          Junction<56, FirstForward5>>,
    Block<OverElements<ElementSite<57, IntegralFivePoint1>, ElementSite<58, IntegralFivePoint2>,
                       ElementSite<59, IntegralFivePoint3>, ElementSite<60, IntegralFivePoint4>>>>;

// A collocation method: the domain's first-node site, the element sites of
// each block, and the junction equation at element starts inside a domain.
template <class Start, class FirstDerivatives, class Junction, class SecondDerivatives, class Integrals>
struct Collocation {
  using First = Start;
  using D1 = FirstDerivatives;
  using JunctionSite = Junction;
  using D2 = SecondDerivatives;
  using I = Integrals;
};

using Ocfe2 = Collocation<FirstNode<61, ocfe2::Start>,
    OverElements<ElementSite<62, ocfe2::FirstMid>, ElementSite<63, ocfe2::FirstEnd>>,
    ElementSite<64, ocfe2::Start>,
    OverElements<ElementSite<65, ocfe2::SecondMid>>,
    OverElements<ElementSite<66, ocfe2::Integral1>, ElementSite<67, ocfe2::Integral2>>>;

using Ocfe3 = Collocation<FirstNode<68, ocfe3::Start>,
    OverElements<ElementSite<69, ocfe3::First1>, ElementSite<70, ocfe3::First2>, ElementSite<71, ocfe3::FirstEnd>>,
    ElementSite<72, ocfe3::Start>,
    OverElements<ElementSite<73, ocfe3::Second1>, ElementSite<74, ocfe3::Second2>>,
    OverElements<ElementSite<75, ocfe3::Integral1>, ElementSite<76, ocfe3::Integral2>, ElementSite<77, ocfe3::Integral3>>>;

using Ocfe4 = Collocation<FirstNode<78, ocfe4::Start>,
    OverElements<ElementSite<79, ocfe4::First1>, ElementSite<80, ocfe4::First2>, ElementSite<81, ocfe4::First3>,
                 ElementSite<82, ocfe4::FirstEnd>>,
    ElementSite<83, ocfe4::Start>,
    OverElements<ElementSite<84, ocfe4::Second1>, ElementSite<85, ocfe4::Second2>, ElementSite<86, ocfe4::Second3>>,
    OverElements<ElementSite<87, ocfe4::Integral1>, ElementSite<88, ocfe4::Integral2>, ElementSite<89, ocfe4::Integral3>,
                 ElementSite<90, ocfe4::Integral4>>>;

// Site 1, the zero face: IDX(0) = 0.
constexpr int kZeroFaceSite = 1;
using ZeroFace = Single<D<0>>;

}  // namespace qx::dist1d
