// The benchmarked methods' equations along one line of one section [0 : E],
// written out by hand in the library's order, block by block, so that every
// distribution's flat loop can place the blocks in its own loops.
//
// A finite-difference method gives its first derivatives, second derivatives
// and interval integrals over the whole line. A collocation method gives the
// tree at node 0 (also its junction equation at the other element starts),
// its first derivatives and integrals over the whole line, and the second
// derivatives of one element from its start node k.
#pragma once

#include "bench/flat_row.h"
#include "qxbase/distributions/stencils.h"

namespace flat {

namespace st = qx::stencil;

struct Bfd2 {
  static constexpr const char* kCode = "BFD2";
  template <class Writer>
  static void FirstDerivatives(const LineView& l, Writer& w) {
    w.template Write<st::FirstForward3>(l, 0);
    w.template Write<st::FirstCentral3>(l, 1);
    for (int i = 2; i <= l.end; ++i) w.template Write<st::FirstBackward3>(l, i);
  }
  template <class Writer>
  static void SecondDerivatives(const LineView& l, Writer& w) {
    for (int i = 1; i <= l.end - 1; ++i) w.template Write<st::SecondCentral3>(l, i);
  }
  template <class Writer>
  static void Integrals(const LineView& l, Writer& w) {
    for (int k = 0; k + 2 <= l.end; k += 2) {
      w.template Write<st::IntegralThreePoint1>(l, k);
      w.template Write<st::IntegralThreePoint2>(l, k);
    }
  }
};

struct Cfd4 {
  static constexpr const char* kCode = "CFD4";
  template <class Writer>
  static void FirstDerivatives(const LineView& l, Writer& w) {
    const int n = l.end;
    w.template Write<st::FirstForward5>(l, 0);
    w.template Write<st::FirstSecondNode5>(l, 1);
    for (int i = 2; i <= n - 2; ++i) w.template Write<st::FirstCentral5>(l, i);
    w.template Write<st::FirstUpwind5>(l, n - 1);
    w.template Write<st::FirstBackward5>(l, n);
  }
  template <class Writer>
  static void SecondDerivatives(const LineView& l, Writer& w) {
    const int n = l.end;
    w.template Write<st::SecondStart5>(l, 1);
    for (int i = 2; i <= n - 2; ++i) w.template Write<st::SecondCentral5>(l, i);
    w.template Write<st::SecondEnd5>(l, n - 1);
  }
  template <class Writer>
  static void Integrals(const LineView& l, Writer& w) {
    for (int k = 0; k + 4 <= l.end; k += 4) {
      w.template Write<st::IntegralFivePoint1>(l, k);
      w.template Write<st::IntegralFivePoint2>(l, k);
      w.template Write<st::IntegralFivePoint3>(l, k);
      w.template Write<st::IntegralFivePoint4>(l, k);
    }
  }
};

struct Ocfe3 {
  static constexpr const char* kCode = "OCFE3";
  static constexpr int kElementIntervals = 3;
  using Start = st::ocfe3::Start;
  template <class Writer>
  static void FirstDerivatives(const LineView& l, Writer& w) {
    w.template Write<Start>(l, 0);
    for (int k = 0; k + 3 <= l.end; k += 3) {
      w.template Write<st::ocfe3::First1>(l, k);
      w.template Write<st::ocfe3::First2>(l, k);
      w.template Write<st::ocfe3::FirstEnd>(l, k);
    }
  }
  template <class Writer>
  static void SecondDerivativesAt(const LineView& l, int k, Writer& w) {
    w.template Write<st::ocfe3::Second1>(l, k);
    w.template Write<st::ocfe3::Second2>(l, k);
  }
  template <class Writer>
  static void Integrals(const LineView& l, Writer& w) {
    for (int k = 0; k + 3 <= l.end; k += 3) {
      w.template Write<st::ocfe3::Integral1>(l, k);
      w.template Write<st::ocfe3::Integral2>(l, k);
      w.template Write<st::ocfe3::Integral3>(l, k);
    }
  }
};

}  // namespace flat
