// The flat loop of the 3-D distribution on one section per axis, every
// derivative order 2, over plain arrays by node (i, j, k) at
// (i·(YE + 1) + j)·(ZE + 1) + k. The loops follow the equation table: the
// zero faces, then the method's x, y and z groups, each block over the two
// cross ranges the table gives it in the nesting it gives. An integral array
// left empty is one the distribution does not build: its zero faces and its
// family are skipped, as the table's guards skip them. With one section per
// axis the finite-difference groups have no junction equations.
#pragma once

#include <cstddef>
#include <vector>

#include "bench/flat_grid.h"
#include "bench/flat_methods.h"

namespace flat {

// Which of the two cross loops is outer: that of the earlier (lower) axis or
// that of the later (higher) one.
enum class Outer { Lower, Higher };

// The two axes other than `axis`, in order.
constexpr int LowerOf(int axis) { return axis == kX ? kY : kX; }
constexpr int HigherOf(int axis) { return axis == kZ ? kY : kZ; }

struct Box {
  GridAxis axis[3];
  // By node, (XE + 1)(YE + 1)(ZE + 1); first, second and integral by axis.
  std::vector<double> value, first[3], second[3], integral[3], idxdy, idxdz, idydz, idxdydz;

  std::size_t At(int i, int j, int k) const {
    return (static_cast<std::size_t>(i) * (axis[kY].end + 1) + j) * (axis[kZ].end + 1) + k;
  }

  // The line along `along` through index `lower` of the earlier other axis and
  // `higher` of the later one.
  LineView Along(int along, const std::vector<double>& defined, const std::vector<double>& source, int lower,
                 int higher) const {
    int node[3] = {0, 0, 0};
    node[LowerOf(along)] = lower;
    node[HigherOf(along)] = higher;
    const std::ptrdiff_t start = static_cast<std::ptrdiff_t>(At(node[kX], node[kY], node[kZ]));
    const std::ptrdiff_t strides[3] = {std::ptrdiff_t(axis[kY].end + 1) * (axis[kZ].end + 1), axis[kZ].end + 1, 1};
    return {defined.data() + start, source.data() + start, strides[along], axis[along].end, axis[along].h};
  }
};

// body(lower, higher) over the two ranges, `outer` the outer loop.
template <class Body>
void CrossLoops(Outer outer, const std::vector<int>& lower, const std::vector<int>& higher, Body&& body) {
  if (outer == Outer::Lower) {
    for (int l : lower)
      for (int h : higher) body(l, h);
  } else {
    for (int h : higher)
      for (int l : lower) body(l, h);
  }
}

// `defined` is 0 where the index along `along` is 0, the earlier cross index
// outer; a cross index along an axis integrated before starts at 1.
template <class Writer>
void ZeroFace(const Box& b, int along, const std::vector<double>& defined, int lowerFrom, int higherFrom,
              Writer& w) {
  if (defined.empty()) return;
  CrossLoops(Outer::Lower, b.axis[LowerOf(along)].From(lowerFrom), b.axis[HigherOf(along)].From(higherFrom),
             [&](int l, int h) { w.template Write<st::Single<st::D<0>>>(b.Along(along, defined, b.value, l, h), 0); });
}

template <class Writer>
void ZeroFaces(const Box& b, Writer& w) {
  ZeroFace(b, kX, b.integral[kX], 0, 0, w);
  ZeroFace(b, kY, b.integral[kY], 0, 0, w);
  ZeroFace(b, kZ, b.integral[kZ], 0, 0, w);
  ZeroFace(b, kX, b.idxdy, 0, 0, w);
  ZeroFace(b, kY, b.idxdy, 1, 0, w);
  ZeroFace(b, kX, b.idxdz, 0, 0, w);
  ZeroFace(b, kZ, b.idxdz, 1, 0, w);
  ZeroFace(b, kY, b.idydz, 0, 0, w);
  ZeroFace(b, kZ, b.idydz, 0, 1, w);
  ZeroFace(b, kX, b.idxdydz, 0, 0, w);
  ZeroFace(b, kY, b.idxdydz, 1, 0, w);
  ZeroFace(b, kZ, b.idxdydz, 1, 1, w);
}

// The integral families along an axis, the later cross index outer: from
// VALUE, then from each integral over the axes before.
template <class Method, class Writer>
void IntegralsAlong(const Box& b, int along, Writer& w) {
  auto family = [&](const std::vector<double>& defined, const std::vector<double>& source, int lowerFrom,
                    int higherFrom) {
    if (defined.empty()) return;
    CrossLoops(Outer::Higher, b.axis[LowerOf(along)].From(lowerFrom), b.axis[HigherOf(along)].From(higherFrom),
               [&](int l, int h) { Method::Integrals(b.Along(along, defined, source, l, h), w); });
  };
  family(b.integral[along], b.value, 0, 0);
  if (along == kY) family(b.idxdy, b.integral[kX], 1, 0);
  if (along == kZ) {
    family(b.idxdz, b.integral[kX], 1, 0);
    family(b.idydz, b.integral[kY], 0, 1);
    family(b.idxdydz, b.idxdy, 1, 1);
  }
}

// The nesting of a method's blocks, as the table gives it (the same on every
// axis for the methods benchmarked): first derivatives, second derivatives.
template <class Method, Outer Derivatives, Outer SecondDerivatives>
struct FiniteDifferenceBox {
  template <class Writer>
  static void Along(const Box& b, int along, Writer& w) {
    const GridAxis& lower = b.axis[LowerOf(along)];
    const GridAxis& higher = b.axis[HigherOf(along)];
    CrossLoops(Derivatives, lower.every, higher.every, [&](int l, int h) {
      Method::FirstDerivatives(b.Along(along, b.first[along], b.value, l, h), w);
    });
    CrossLoops(SecondDerivatives, lower.allNodes, higher.allNodes, [&](int l, int h) {
      Method::SecondDerivatives(b.Along(along, b.second[along], b.value, l, h), w);
    });
    IntegralsAlong<Method>(b, along, w);
  }
  template <class Writer>
  static void Run(const Box& b, Writer& w) {
    ZeroFaces(b, w);
    for (int along : {kX, kY, kZ}) Along(b, along, w);
  }
};

// A junction's cross range on another axis: the domain's INTERIOR along an
// axis before the group's, [1 : E - 1] along one after it.
inline const std::vector<int>& JunctionRange(const Box& b, int cross, int along) {
  return cross < along ? b.axis[cross].interior : b.axis[cross].inner;
}

// Per element, its second derivatives over the other axes' nodes, then its
// junction equations at its start (but node 0), both the earlier axis outer.
template <class Method, Outer Derivatives>
struct CollocationBox {
  template <class Writer>
  static void Along(const Box& b, int along, Writer& w) {
    const int lowerAxis = LowerOf(along), higherAxis = HigherOf(along);
    const GridAxis& lower = b.axis[lowerAxis];
    const GridAxis& higher = b.axis[higherAxis];
    CrossLoops(Derivatives, lower.every, higher.every, [&](int l, int h) {
      Method::FirstDerivatives(b.Along(along, b.first[along], b.value, l, h), w);
    });
    for (int k = 0; k + Method::kElementIntervals <= b.axis[along].end; k += Method::kElementIntervals) {
      CrossLoops(Outer::Lower, lower.allNodes, higher.allNodes, [&](int l, int h) {
        Method::SecondDerivativesAt(b.Along(along, b.second[along], b.value, l, h), k, w);
      });
      if (k == 0) continue;
      CrossLoops(Outer::Lower, JunctionRange(b, lowerAxis, along), JunctionRange(b, higherAxis, along),
                 [&](int l, int h) {
                   w.template Write<typename Method::Start>(b.Along(along, b.first[along], b.value, l, h), k);
                 });
    }
    IntegralsAlong<Method>(b, along, w);
  }
  template <class Writer>
  static void Run(const Box& b, Writer& w) {
    ZeroFaces(b, w);
    for (int along : {kX, kY, kZ}) Along(b, along, w);
  }
};

}  // namespace flat
