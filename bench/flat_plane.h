// The flat loop of the 2-D distribution on one section per axis, both
// derivative orders 2 and every integral ("idx", "idy", "idxdy"), over plain
// arrays by node (i, j) at i·(YE + 1) + j. The loops follow the equation
// table: the three zero faces, then the method's x group (stencils along i,
// j the cross index) and its y group (along j, i the cross index), each block
// over the cross range the table gives it. With one section per axis the
// finite-difference groups have no junction equations.
#pragma once

#include <cstddef>
#include <vector>

#include "bench/flat_grid.h"
#include "bench/flat_methods.h"

namespace flat {

struct Plane {
  GridAxis axis[2];
  std::vector<double> value, ddx, ddy, d2dx2, d2dy2, idx, idy, idxdy;  // by node, (XE + 1)(YE + 1)

  std::size_t At(int i, int j) const { return static_cast<std::size_t>(i) * (axis[kY].end + 1) + j; }

  // The line along `along` through index c of the other axis.
  LineView Along(int along, const std::vector<double>& defined, const std::vector<double>& source, int c) const {
    const std::ptrdiff_t rowLength = axis[kY].end + 1;
    if (along == kX) return {defined.data() + c, source.data() + c, rowLength, axis[kX].end, axis[kX].h};
    return {defined.data() + c * rowLength, source.data() + c * rowLength, 1, axis[kY].end, axis[kY].h};
  }
  const std::vector<double>& First(int axis) const { return axis == kX ? ddx : ddy; }
  const std::vector<double>& Second(int axis) const { return axis == kX ? d2dx2 : d2dy2; }
  const std::vector<double>& Integral(int axis) const { return axis == kX ? idx : idy; }
};

// IDX(0, j) for every j, IDY(i, 0) for every i, IDXDY(0, j) for every j, then
// IDXDY(i, 0) from i = 1.
template <class Writer>
void ZeroFaces(const Plane& p, Writer& w) {
  using Zero = st::Single<st::D<0>>;
  for (int j = 0; j <= p.axis[kY].end; ++j) w.template Write<Zero>(p.Along(kX, p.idx, p.value, j), 0);
  for (int i = 0; i <= p.axis[kX].end; ++i) w.template Write<Zero>(p.Along(kY, p.idy, p.value, i), 0);
  for (int j = 0; j <= p.axis[kY].end; ++j) w.template Write<Zero>(p.Along(kX, p.idxdy, p.value, j), 0);
  for (int i = 1; i <= p.axis[kX].end; ++i) w.template Write<Zero>(p.Along(kY, p.idxdy, p.value, i), 0);
}

// The end of the y group: IDXDY along j from IDX, for i from 1.
template <class Method, class Writer>
void CellIntegrals(const Plane& p, Writer& w) {
  for (int i = 1; i <= p.axis[kX].end; ++i) Method::Integrals(p.Along(kY, p.idxdy, p.idx, i), w);
}

template <class Method, class Writer>
void FiniteDifferenceAlong(const Plane& p, int axis, Writer& w) {
  const int other = 1 - axis;
  for (int c = 0; c <= p.axis[other].end; ++c) Method::FirstDerivatives(p.Along(axis, p.First(axis), p.value, c), w);
  for (int c : p.axis[other].allNodes) Method::SecondDerivatives(p.Along(axis, p.Second(axis), p.value, c), w);
  for (int c = 0; c <= p.axis[other].end; ++c) Method::Integrals(p.Along(axis, p.Integral(axis), p.value, c), w);
}

template <class Method>
struct FiniteDifferencePlane {
  template <class Writer>
  static void Run(const Plane& p, Writer& w) {
    ZeroFaces(p, w);
    FiniteDifferenceAlong<Method>(p, kX, w);
    FiniteDifferenceAlong<Method>(p, kY, w);
    CellIntegrals<Method>(p, w);
  }
};

// Where a collocation group puts an element's junction equations: before or
// after its second derivatives.
enum class Junctions { BeforeSecondDerivatives, AfterSecondDerivatives };

// Per element: the junction equations at its start (but node 0) over
// `junctionCross`, and its second derivatives over the other axis's nodes.
template <class Method, class Writer>
void CollocationAlong(const Plane& p, int axis, Junctions place, const std::vector<int>& junctionCross, Writer& w) {
  const int other = 1 - axis;
  for (int c = 0; c <= p.axis[other].end; ++c) Method::FirstDerivatives(p.Along(axis, p.First(axis), p.value, c), w);
  auto junctions = [&](int k) {
    if (k == 0) return;
    for (int c : junctionCross) w.template Write<typename Method::Start>(p.Along(axis, p.First(axis), p.value, c), k);
  };
  for (int k = 0; k + Method::kElementIntervals <= p.axis[axis].end; k += Method::kElementIntervals) {
    if (place == Junctions::BeforeSecondDerivatives) junctions(k);
    for (int c : p.axis[other].allNodes) Method::SecondDerivativesAt(p.Along(axis, p.Second(axis), p.value, c), k, w);
    if (place == Junctions::AfterSecondDerivatives) junctions(k);
  }
  for (int c = 0; c <= p.axis[other].end; ++c) Method::Integrals(p.Along(axis, p.Integral(axis), p.value, c), w);
}

// The junctions of the x group cross [1 : YE - 1]; those of the y group, the x
// domain's INTERIOR.
template <class Method, Junctions PlaceAlongX, Junctions PlaceAlongY>
struct CollocationPlane {
  template <class Writer>
  static void Run(const Plane& p, Writer& w) {
    ZeroFaces(p, w);
    CollocationAlong<Method>(p, kX, PlaceAlongX, p.axis[kY].inner, w);
    CollocationAlong<Method>(p, kY, PlaceAlongY, p.axis[kX].interior, w);
    CellIntegrals<Method>(p, w);
  }
};

}  // namespace flat
