// The residual trees of the ten discretization methods, once for every
// distribution and axis. Each tree is anchored at a node: the first-node,
// fixed-node and node-loop trees at the node whose derivative they define, the
// element trees at the element start node k. D is the quantity defined
// (first or second derivative, or interval integral), V the values it is
// formed from, H the section's element length (the node spacing under the
// finite-difference methods).
#pragma once

#include "distributions/expression.h"

namespace qx::stencil {

using namespace qx::tree;

// Step factors and integral weights that stand as real literals.
inline constexpr double kTwelfth = 0.08333333333333333;
inline constexpr double kSevenHundredTwentieth = 0.001388888888888889;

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
using IntegralTrapezoid = Sub<D<1>, Mul<H, Add<Mul<Real<0.5>, V<0>>, Mul<Real<0.5>, V<1>>>>>;
// Over an element of two intervals from k: D(k+1) = (h/12)·(5·V(k) + 8·V(k+1) - V(k+2))
using IntegralThreePoint1 = Add<Div<D<1>, Mul<Real<kTwelfth>, H>>, Sub<V<2>, Add<Mul<Int<5>, V<0>>, Mul<Int<8>, V<1>>>>>;
// D(k+2) = (h/12)·(-V(k) + 8·V(k+1) + 5·V(k+2))
using IntegralThreePoint2 = Sub<Div<D<2>, Mul<Real<kTwelfth>, H>>, Add<Sub<Mul<Int<8>, V<1>>, V<0>>, Mul<Int<5>, V<2>>>>;

// Over an element of four intervals from k: D(k+i) = (h/720)·(weighted sum).
template <int Interval, class Sum>
using IntegralFivePoint = Sub<D<Interval>, Mul<Real<kSevenHundredTwentieth>, Mul<H, Sum>>>;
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
using Start = Add<Mul<D<0>, H>, Sub<V<2>, Add<Mul<Real<-3.0>, V<0>>, Mul<Real<4.0>, V<1>>>>>;
using FirstMid = Add<Mul<D<1>, H>, Sub<V<0>, V<2>>>;
using FirstEnd = Sub<Mul<D<2>, H>, Add<Sub<V<0>, Mul<Real<4.0>, V<1>>>, Mul<Real<3.0>, V<2>>>>;
using SecondMid = Sub<Mul<D<1>, Sq<H>>, Add<Sub<Mul<Real<4.0>, V<0>>, Mul<Real<8.0>, V<1>>>, Mul<Real<4.0>, V<2>>>>;
using Integral1 =
    IntegralCollocation<1, Sub<Add<Mul<Real<0.20833>, V<0>>, Mul<Real<0.33333>, V<1>>>, Mul<Real<0.04166>, V<2>>>>;
using Integral2 =
    IntegralCollocation<2, Add<Add<Mul<Real<-0.04166>, V<0>>, Mul<Real<0.33333>, V<1>>>, Mul<Real<0.20833>, V<2>>>>;
}  // namespace ocfe2

namespace ocfe3 {
using Start = Sub<Mul<D<0>, H>, Add<Sub<Add<Mul<Real<-7.0>, V<0>>, Mul<Real<8.19615>, V<1>>>, Mul<Real<2.19615>, V<2>>>,
                                    V<3>>>;
using First1 = Add<Mul<D<1>, H>, Sub<Mul<Real<0.73205>, V<3>>, Add<Add<Mul<Real<-2.73205>, V<0>>, Mul<Real<1.73205>, V<1>>>,
                                                                   Mul<Real<1.73205>, V<2>>>>>;
using First2 = Sub<Mul<D<2>, H>, Add<Sub<Sub<Mul<Real<0.73205>, V<0>>, Mul<Real<1.73205>, V<1>>>, Mul<Real<1.73205>, V<2>>>,
                                     Mul<Real<2.73205>, V<3>>>>;
using FirstEnd =
    Sub<Mul<D<3>, H>, Add<Sub<Sub<Mul<Real<2.19615>, V<1>>, V<0>>, Mul<Real<8.19615>, V<2>>>, Mul<Real<7.0>, V<3>>>>;
using Second1 = Add<Mul<D<1>, Sq<H>>, Sub<Mul<Real<4.3923>, V<3>>, Add<Sub<Mul<Real<16.3923>, V<0>>, Mul<Real<24.0>, V<1>>>,
                                                                      Mul<Real<12.0>, V<2>>>>>;
using Second2 = Sub<Mul<D<2>, Sq<H>>, Add<Sub<Add<Mul<Real<-4.3923>, V<0>>, Mul<Real<12.0>, V<1>>>, Mul<Real<24.0>, V<2>>>,
                                          Mul<Real<16.3923>, V<3>>>>;
using Integral1 = IntegralCollocation<
    1, Add<Sub<Add<Mul<Real<0.08978>, V<0>>, Mul<Real<0.12972>, V<1>>>, Mul<Real<0.01462>, V<2>>>,
           Mul<Real<0.00645>, V<3>>>>;
using Integral2 = IntegralCollocation<
    2, Sub<Add<Add<Mul<Real<-0.09623>, V<0>>, Mul<Real<0.3849>, V<1>>>, Mul<Real<0.3849>, V<2>>>,
           Mul<Real<0.09623>, V<3>>>>;
using Integral3 = IntegralCollocation<
    3, Add<Add<Sub<Mul<Real<0.00645>, V<0>>, Mul<Real<0.01462>, V<1>>>, Mul<Real<0.12972>, V<2>>>,
           Mul<Real<0.08978>, V<3>>>>;
}  // namespace ocfe3

namespace ocfe4 {
using Start = Add<Mul<D<0>, H>, Sub<V<4>, Add<Sub<Add<Mul<Real<-13.0>, V<0>>, Mul<Real<14.78831>, V<1>>>,
                                                      Mul<Real<2.66667>, V<2>>>,
                                                  Mul<Real<1.87836>, V<3>>>>>;
using First1 = Sub<Mul<D<1>, H>, Add<Sub<Add<Add<Mul<Real<-5.32379>, V<0>>, Mul<Real<3.87298>, V<1>>>,
                                                 Mul<Real<2.06559>, V<2>>>,
                                             Mul<Real<1.29099>, V<3>>>,
                                         Mul<Real<0.67621>, V<4>>>>;
// No term in V(k+2): its weight is zero.
using First2 = Add<Mul<D<2>, H>, Sub<Mul<Real<1.5>, V<4>>, Add<Sub<Mul<Real<1.5>, V<0>>, Mul<Real<3.22749>, V<1>>>,
                                                               Mul<Real<3.22749>, V<3>>>>>;
using First3 = Sub<Mul<D<3>, H>, Add<Sub<Sub<Add<Mul<Real<-0.67621>, V<0>>, Mul<Real<1.29099>, V<1>>>,
                                                 Mul<Real<2.06559>, V<2>>>,
                                             Mul<Real<3.87298>, V<3>>>,
                                         Mul<Real<5.32379>, V<4>>>>;
using FirstEnd = Sub<Mul<D<4>, H>, Add<Sub<Add<Sub<V<0>, Mul<Real<1.87836>, V<1>>>, Mul<Real<2.66667>, V<2>>>,
                                               Mul<Real<14.78831>, V<3>>>,
                                           Mul<Real<13.0>, V<4>>>>;
using Second1 = Sub<Mul<D<1>, Sq<H>>, Add<Sub<Add<Sub<Mul<Real<53.2379>, V<0>>, Mul<Real<73.33333>, V<1>>>,
                                                      Mul<Real<26.66666>, V<2>>>,
                                                  Mul<Real<13.33333>, V<3>>>,
                                              Mul<Real<6.7621>, V<4>>>>;
using Second2 = Add<Mul<D<2>, Sq<H>>, Sub<Mul<Real<6.0>, V<4>>, Add<Sub<Add<Mul<Real<-6.0>, V<0>>, Mul<Real<16.66667>, V<1>>>,
                                                                            Mul<Real<21.33334>, V<2>>>,
                                                                        Mul<Real<16.66667>, V<3>>>>>;
using Second3 = Sub<Mul<D<3>, Sq<H>>, Add<Sub<Add<Sub<Mul<Real<6.7621>, V<0>>, Mul<Real<13.33333>, V<1>>>,
                                                      Mul<Real<26.66666>, V<2>>>,
                                                  Mul<Real<73.33333>, V<3>>>,
                                              Mul<Real<53.2379>, V<4>>>>;
using Integral1 = IntegralCollocation<
    1, Sub<Add<Sub<Add<Mul<Real<0.04824>, V<0>>, Mul<Real<0.06788>, V<1>>>, Mul<Real<0.00499>, V<2>>>,
               Mul<Real<0.00333>, V<3>>>,
           Mul<Real<0.00176>, V<4>>>>;
using Integral2 = IntegralCollocation<
    2, Add<Sub<Add<Add<Mul<Real<-0.07949>, V<0>>, Mul<Real<0.27272>, V<1>>>, Mul<Real<0.22722>, V<2>>>,
               Mul<Real<0.06616>, V<3>>>,
           Mul<Real<0.03301>, V<4>>>>;
using Integral3 = IntegralCollocation<
    3, Sub<Add<Add<Sub<Mul<Real<0.03301>, V<0>>, Mul<Real<0.06616>, V<1>>>, Mul<Real<0.22722>, V<2>>>,
               Mul<Real<0.27272>, V<3>>>,
           Mul<Real<0.07949>, V<4>>>>;
using Integral4 = IntegralCollocation<
    4, Add<Add<Sub<Add<Mul<Real<-0.00176>, V<0>>, Mul<Real<0.00333>, V<1>>>, Mul<Real<0.00499>, V<2>>>,
               Mul<Real<0.06788>, V<3>>>,
           Mul<Real<0.04824>, V<4>>>>;
}  // namespace ocfe4

}  // namespace qx::stencil
