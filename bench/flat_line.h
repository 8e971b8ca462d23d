// The flat loop of the 1-D distribution on one section, all blocks on (second
// derivatives, integrals "idx"): group 1 (IDX(0)), then the method's group,
// over plain arrays by node.
#pragma once

#include <vector>

#include "bench/flat_methods.h"

namespace flat {

struct Line {
  int end = 0;     // last node E; one section of E intervals from node 0
  double h = 0.0;  // the section's element length
  std::vector<double> value, ddx, d2dx2, idx;  // by node, 0 to E

  LineView Of(const std::vector<double>& defined) const { return {defined.data(), value.data(), 1, end, h}; }
};

template <class Method>
struct FiniteDifferenceLine {
  template <class Writer>
  static void Run(const Line& l, Writer& w) {
    w.template Write<st::Single<st::D<0>>>(l.Of(l.idx), 0);
    Method::FirstDerivatives(l.Of(l.ddx), w);
    Method::SecondDerivatives(l.Of(l.d2dx2), w);
    Method::Integrals(l.Of(l.idx), w);
  }
};

// One section, so the junction equation stands at every element start but
// node 0, before the element's second derivatives.
template <class Method>
struct CollocationLine {
  template <class Writer>
  static void Run(const Line& l, Writer& w) {
    w.template Write<st::Single<st::D<0>>>(l.Of(l.idx), 0);
    Method::FirstDerivatives(l.Of(l.ddx), w);
    const LineView first = l.Of(l.ddx), second = l.Of(l.d2dx2);
    for (int k = 0; k + Method::kElementIntervals <= l.end; k += Method::kElementIntervals) {
      if (k != 0) w.template Write<typename Method::Start>(first, k);
      Method::SecondDerivativesAt(second, k, w);
    }
    Method::Integrals(l.Of(l.idx), w);
  }
};

}  // namespace flat
