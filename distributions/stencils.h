// The residual trees of the ten discretization methods, once for every
// distribution and axis. Each tree is anchored at a node: the first-node,
// fixed-node and node-loop trees at the node whose derivative they define, the
// element trees at the element start node k. D is the quantity defined
// (first or second derivative, or interval integral), V the values it is
// formed from, H the section's element length (the node spacing under the
// finite-difference methods).
#pragma once

#include "qxbase/distributions/expression.h"

namespace qx::stencil {

// The vocabulary of the trees.
using tree::Add;
using tree::D;
using tree::Div;
using tree::H;
using tree::Int;
using tree::Mul;
using tree::Real;
using tree::Single;
using tree::Sq;
using tree::Sub;
using tree::V;

// Step factors and integral weights that stand as real literals.
using Twelfth = Real<8333333333333333, 17>;
using SevenHundredTwentieth = Real<1388888888888889, 18>;

// ---- Finite differences: first derivatives ----------------------------------

// h·D(n) = V(n+1) - V(n)
using FirstForward2 = Add<Mul<D<0>, H>, Sub<V<0>, V<1>>>;
// h·D(n) = V(n) - V(n-1)
using FirstBackward2 = Add<Mul<D<0>, H>, Sub<V<-1>, V<0>>>;
// 2h·D(n) = -3·V(n) + 4·V(n+1) - V(n+2)
using FirstForward3 = Add<Mul<Int<2>, Mul<D<0>, H>>, Sub<V<2>, Add<Mul<Int<-3>, V<0>>, Mul<Int<4>, V<1>>>>>;
// 2h·D(n) = V(n+1) - V(n-1)
using FirstCentral3 = Add<Mul<Int<2>, Mul<D<0>, H>>, Sub<V<-1>, V<1>>>;
// 2h·D(n) = V(n-2) - 4·V(n-1) + 3·V(n)
using FirstBackward3 = Sub<Mul<Int<2>, Mul<D<0>, H>>, Add<Sub<V<-2>, Mul<Int<4>, V<-1>>>, Mul<Int<3>, V<0>>>>;
// 24h·D(n) = -50·V(n) + 96·V(n+1) - 72·V(n+2) + 32·V(n+3) - 6·V(n+4)
using FirstForward5 =
    Add<Mul<Int<24>, Mul<D<0>, H>>,
        Sub<Mul<Int<6>, V<4>>, Add<Sub<Add<Mul<Int<-50>, V<0>>, Mul<Int<96>, V<1>>>, Mul<Int<72>, V<2>>>,
                                   Mul<Int<32>, V<3>>>>>;
// 24h·D(n) = -6·V(n-1) - 20·V(n) + 36·V(n+1) - 12·V(n+2) + 2·V(n+3)
using FirstSecondNode5 =
    Sub<Mul<Int<24>, Mul<D<0>, H>>,
        Add<Sub<Add<Sub<Mul<Int<-6>, V<-1>>, Mul<Int<20>, V<0>>>, Mul<Int<36>, V<1>>>, Mul<Int<12>, V<2>>>,
            Mul<Int<2>, V<3>>>>;
// 24h·D(n) = 2·V(n-2) - 16·V(n-1) + 16·V(n+1) - 2·V(n+2)
using FirstCentral5 = Add<Mul<Int<24>, Mul<D<0>, H>>,
                          Sub<Mul<Int<2>, V<2>>, Add<Sub<Mul<Int<2>, V<-2>>, Mul<Int<16>, V<-1>>>, Mul<Int<16>, V<1>>>>>;
// 24h·D(n) = -2·V(n-3) + 12·V(n-2) - 36·V(n-1) + 20·V(n) + 6·V(n+1)
using FirstUpwind5 =
    Sub<Mul<Int<24>, Mul<D<0>, H>>,
        Add<Add<Sub<Add<Mul<Int<-2>, V<-3>>, Mul<Int<12>, V<-2>>>, Mul<Int<36>, V<-1>>>, Mul<Int<20>, V<0>>>,
            Mul<Int<6>, V<1>>>>;
// 24h·D(n) = 6·V(n-4) - 32·V(n-3) + 72·V(n-2) - 96·V(n-1) + 50·V(n)
using FirstBackward5 =
    Sub<Mul<Int<24>, Mul<D<0>, H>>,
        Add<Sub<Add<Sub<Mul<Int<6>, V<-4>>, Mul<Int<32>, V<-3>>>, Mul<Int<72>, V<-2>>>, Mul<Int<96>, V<-1>>>,
            Mul<Int<50>, V<0>>>>;

// ---- Finite differences: second derivatives ---------------------------------

// h²·D(n) = V(n-1) - 2·V(n) + V(n+1)
using SecondCentral3 = Sub<Mul<D<0>, Sq<H>>, Add<Sub<V<-1>, Mul<Int<2>, V<0>>>, V<1>>>;
// 12h²·D(n) = 11·V(n-1) - 20·V(n) + 6·V(n+1) + 4·V(n+2) - V(n+3)
using SecondStart5 =
    Add<Mul<Int<12>, Mul<D<0>, Sq<H>>>,
        Sub<V<3>, Add<Add<Sub<Mul<Int<11>, V<-1>>, Mul<Int<20>, V<0>>>, Mul<Int<6>, V<1>>>, Mul<Int<4>, V<2>>>>>;
// 12h²·D(n) = -V(n-2) + 16·V(n-1) - 30·V(n) + 16·V(n+1) - V(n+2)
using SecondCentral5 =
    Add<Mul<Int<12>, Mul<D<0>, Sq<H>>>,
        Sub<V<2>, Add<Sub<Sub<Mul<Int<16>, V<-1>>, V<-2>>, Mul<Int<30>, V<0>>>, Mul<Int<16>, V<1>>>>>;
// 12h²·D(n) = -V(n-3) + 4·V(n-2) + 6·V(n-1) - 20·V(n) + 11·V(n+1)
using SecondEnd5 =
    Sub<Mul<Int<12>, Mul<D<0>, Sq<H>>>,
        Add<Sub<Add<Sub<Mul<Int<4>, V<-2>>, V<-3>>, Mul<Int<6>, V<-1>>>, Mul<Int<20>, V<0>>>, Mul<Int<11>, V<1>>>>;

// ---- Finite differences: interval integrals ---------------------------------

// D(n+1) = h·(0.5·V(n) + 0.5·V(n+1))
using IntegralTrapezoid = Sub<D<1>, Mul<H, Add<Mul<Real<5, 1>, V<0>>, Mul<Real<5, 1>, V<1>>>>>;
// Over an element of two intervals from k: D(k+1) = (h/12)·(5·V(k) + 8·V(k+1) - V(k+2))
using IntegralThreePoint1 = Add<Div<D<1>, Mul<Twelfth, H>>, Sub<V<2>, Add<Mul<Int<5>, V<0>>, Mul<Int<8>, V<1>>>>>;
// D(k+2) = (h/12)·(-V(k) + 8·V(k+1) + 5·V(k+2))
using IntegralThreePoint2 = Sub<Div<D<2>, Mul<Twelfth, H>>, Add<Sub<Mul<Int<8>, V<1>>, V<0>>, Mul<Int<5>, V<2>>>>;

// Over an element of four intervals from k: D(k+i) = (h/720)·(weighted sum).
template <int Interval, class Sum>
using IntegralFivePoint = Sub<D<Interval>, Mul<SevenHundredTwentieth, Mul<H, Sum>>>;
using IntegralFivePoint1 = IntegralFivePoint<
    1, Sub<Add<Sub<Add<Mul<Int<251>, V<0>>, Mul<Int<646>, V<1>>>, Mul<Int<264>, V<2>>>, Mul<Int<106>, V<3>>>,
           Mul<Int<19>, V<4>>>>;
using IntegralFivePoint2 = IntegralFivePoint<
    2, Add<Sub<Add<Add<Mul<Int<-19>, V<0>>, Mul<Int<346>, V<1>>>, Mul<Int<456>, V<2>>>, Mul<Int<74>, V<3>>>,
           Mul<Int<11>, V<4>>>>;
using IntegralFivePoint3 = IntegralFivePoint<
    3, Sub<Add<Add<Sub<Mul<Int<11>, V<0>>, Mul<Int<74>, V<1>>>, Mul<Int<456>, V<2>>>, Mul<Int<346>, V<3>>>,
           Mul<Int<19>, V<4>>>>;
using IntegralFivePoint4 = IntegralFivePoint<
    4, Add<Add<Sub<Add<Mul<Int<-19>, V<0>>, Mul<Int<106>, V<1>>>, Mul<Int<264>, V<2>>>, Mul<Int<646>, V<3>>>,
           Mul<Int<251>, V<4>>>>;

// ---- Orthogonal collocation on finite elements ------------------------------
// Every coefficient is a real literal: the five-digit weights of the element's
// node positions. The start formula serves the first node of the domain and the
// junction equations.

// Weighted sum of values under h: D = h·(sum).
template <int Node, class Sum>
using IntegralCollocation = Sub<D<Node>, Mul<H, Sum>>;

namespace ocfe2 {
using Start = Add<Mul<D<0>, H>, Sub<V<2>, Add<Mul<Real<-3>, V<0>>, Mul<Real<4>, V<1>>>>>;
using FirstMid = Add<Mul<D<1>, H>, Sub<V<0>, V<2>>>;
using FirstEnd = Sub<Mul<D<2>, H>, Add<Sub<V<0>, Mul<Real<4>, V<1>>>, Mul<Real<3>, V<2>>>>;
using SecondMid = Sub<Mul<D<1>, Sq<H>>, Add<Sub<Mul<Real<4>, V<0>>, Mul<Real<8>, V<1>>>, Mul<Real<4>, V<2>>>>;
using Integral1 =
    IntegralCollocation<1, Sub<Add<Mul<Real<20833, 5>, V<0>>, Mul<Real<33333, 5>, V<1>>>, Mul<Real<4166, 5>, V<2>>>>;
using Integral2 =
    IntegralCollocation<2, Add<Add<Mul<Real<-4166, 5>, V<0>>, Mul<Real<33333, 5>, V<1>>>, Mul<Real<20833, 5>, V<2>>>>;
}  // namespace ocfe2

namespace ocfe3 {
using Start = Sub<Mul<D<0>, H>, Add<Sub<Add<Mul<Real<-7>, V<0>>, Mul<Real<819615, 5>, V<1>>>, Mul<Real<219615, 5>, V<2>>>,
                                    V<3>>>;
using First1 = Add<Mul<D<1>, H>, Sub<Mul<Real<73205, 5>, V<3>>, Add<Add<Mul<Real<-273205, 5>, V<0>>, Mul<Real<173205, 5>, V<1>>>,
                                                                   Mul<Real<173205, 5>, V<2>>>>>;
using First2 = Sub<Mul<D<2>, H>, Add<Sub<Sub<Mul<Real<73205, 5>, V<0>>, Mul<Real<173205, 5>, V<1>>>, Mul<Real<173205, 5>, V<2>>>,
                                     Mul<Real<273205, 5>, V<3>>>>;
using FirstEnd =
    Sub<Mul<D<3>, H>, Add<Sub<Sub<Mul<Real<219615, 5>, V<1>>, V<0>>, Mul<Real<819615, 5>, V<2>>>, Mul<Real<7>, V<3>>>>;
using Second1 = Add<Mul<D<1>, Sq<H>>, Sub<Mul<Real<43923, 4>, V<3>>, Add<Sub<Mul<Real<163923, 4>, V<0>>, Mul<Real<24>, V<1>>>,
                                                                      Mul<Real<12>, V<2>>>>>;
using Second2 = Sub<Mul<D<2>, Sq<H>>, Add<Sub<Add<Mul<Real<-43923, 4>, V<0>>, Mul<Real<12>, V<1>>>, Mul<Real<24>, V<2>>>,
                                          Mul<Real<163923, 4>, V<3>>>>;
using Integral1 = IntegralCollocation<
    1, Add<Sub<Add<Mul<Real<8978, 5>, V<0>>, Mul<Real<12972, 5>, V<1>>>, Mul<Real<1462, 5>, V<2>>>,
           Mul<Real<645, 5>, V<3>>>>;
using Integral2 = IntegralCollocation<
    2, Sub<Add<Add<Mul<Real<-9623, 5>, V<0>>, Mul<Real<3849, 4>, V<1>>>, Mul<Real<3849, 4>, V<2>>>,
           Mul<Real<9623, 5>, V<3>>>>;
using Integral3 = IntegralCollocation<
    3, Add<Add<Sub<Mul<Real<645, 5>, V<0>>, Mul<Real<1462, 5>, V<1>>>, Mul<Real<12972, 5>, V<2>>>,
           Mul<Real<8978, 5>, V<3>>>>;
}  // namespace ocfe3

namespace ocfe4 {
using Start = Add<Mul<D<0>, H>, Sub<V<4>, Add<Sub<Add<Mul<Real<-13>, V<0>>, Mul<Real<1478831, 5>, V<1>>>,
                                                      Mul<Real<266667, 5>, V<2>>>,
                                                  Mul<Real<187836, 5>, V<3>>>>>;
using First1 = Sub<Mul<D<1>, H>, Add<Sub<Add<Add<Mul<Real<-532379, 5>, V<0>>, Mul<Real<387298, 5>, V<1>>>,
                                                 Mul<Real<206559, 5>, V<2>>>,
                                             Mul<Real<129099, 5>, V<3>>>,
                                         Mul<Real<67621, 5>, V<4>>>>;
// No term in V(k+2): its weight is zero.
using First2 = Add<Mul<D<2>, H>, Sub<Mul<Real<15, 1>, V<4>>, Add<Sub<Mul<Real<15, 1>, V<0>>, Mul<Real<322749, 5>, V<1>>>,
                                                               Mul<Real<322749, 5>, V<3>>>>>;
using First3 = Sub<Mul<D<3>, H>, Add<Sub<Sub<Add<Mul<Real<-67621, 5>, V<0>>, Mul<Real<129099, 5>, V<1>>>,
                                                 Mul<Real<206559, 5>, V<2>>>,
                                             Mul<Real<387298, 5>, V<3>>>,
                                         Mul<Real<532379, 5>, V<4>>>>;
using FirstEnd = Sub<Mul<D<4>, H>, Add<Sub<Add<Sub<V<0>, Mul<Real<187836, 5>, V<1>>>, Mul<Real<266667, 5>, V<2>>>,
                                               Mul<Real<1478831, 5>, V<3>>>,
                                           Mul<Real<13>, V<4>>>>;
using Second1 = Sub<Mul<D<1>, Sq<H>>, Add<Sub<Add<Sub<Mul<Real<532379, 4>, V<0>>, Mul<Real<7333333, 5>, V<1>>>,
                                                      Mul<Real<2666666, 5>, V<2>>>,
                                                  Mul<Real<1333333, 5>, V<3>>>,
                                              Mul<Real<67621, 4>, V<4>>>>;
using Second2 = Add<Mul<D<2>, Sq<H>>, Sub<Mul<Real<6>, V<4>>, Add<Sub<Add<Mul<Real<-6>, V<0>>, Mul<Real<1666667, 5>, V<1>>>,
                                                                            Mul<Real<2133334, 5>, V<2>>>,
                                                                        Mul<Real<1666667, 5>, V<3>>>>>;
using Second3 = Sub<Mul<D<3>, Sq<H>>, Add<Sub<Add<Sub<Mul<Real<67621, 4>, V<0>>, Mul<Real<1333333, 5>, V<1>>>,
                                                      Mul<Real<2666666, 5>, V<2>>>,
                                                  Mul<Real<7333333, 5>, V<3>>>,
                                              Mul<Real<532379, 4>, V<4>>>>;
using Integral1 = IntegralCollocation<
    1, Sub<Add<Sub<Add<Mul<Real<4824, 5>, V<0>>, Mul<Real<6788, 5>, V<1>>>, Mul<Real<499, 5>, V<2>>>,
               Mul<Real<333, 5>, V<3>>>,
           Mul<Real<176, 5>, V<4>>>>;
using Integral2 = IntegralCollocation<
    2, Add<Sub<Add<Add<Mul<Real<-7949, 5>, V<0>>, Mul<Real<27272, 5>, V<1>>>, Mul<Real<22722, 5>, V<2>>>,
               Mul<Real<6616, 5>, V<3>>>,
           Mul<Real<3301, 5>, V<4>>>>;
using Integral3 = IntegralCollocation<
    3, Sub<Add<Add<Sub<Mul<Real<3301, 5>, V<0>>, Mul<Real<6616, 5>, V<1>>>, Mul<Real<22722, 5>, V<2>>>,
               Mul<Real<27272, 5>, V<3>>>,
           Mul<Real<7949, 5>, V<4>>>>;
using Integral4 = IntegralCollocation<
    4, Add<Add<Sub<Add<Mul<Real<-176, 5>, V<0>>, Mul<Real<333, 5>, V<1>>>, Mul<Real<499, 5>, V<2>>>,
               Mul<Real<6788, 5>, V<3>>>,
           Mul<Real<4824, 5>, V<4>>>>;
}  // namespace ocfe4

}  // namespace qx::stencil
