// The floor a host could reach: the residuals and Jacobian values of the 1-D
// distribution on one section, all blocks on (second derivatives, integrals),
// computed by hand-written loops over plain arrays of doubles. The loops
// follow the distribution's equation order and use the same stencil trees,
// evaluated on values gathered by index, so the numbers are the library's bit
// for bit; what they leave out is every read through the host's objects.
#pragma once

#include <vector>

#include "distributions/stencils.h"
#include "distributions/tree_ops.h"

namespace flat {

using namespace qx::stencil;

struct Line {
  int end = 0;     // last node E; one section of E intervals from node 0
  double h = 0.0;  // the section's element length
  std::vector<double> value, ddx, d2dx2, idx;  // by node, 0 to E
};

// One equation of tree T anchored at node a: D terms from `defined`, V terms
// from the node values, H the element length.
template <class Tree>
struct Row {
  const double* defined;
  const double* value;
  double h;
  int a;

  template <int O>
  double operator()(qx::tree::D<O>) const {
    return defined[a + O];
  }
  template <int O>
  double operator()(qx::tree::V<O>) const {
    return value[a + O];
  }
  double operator()(qx::tree::H) const { return h; }

  void Gather(double* terms) const {
    int next = 0;
    auto take = [&](auto leaf) { terms[next++] = (*this)(leaf); };
    qx::tree::Leaves<Tree>::Visit(take);
  }
};

// Writes residuals (one per equation) or Jacobian values (one per term).
struct ResidualWriter {
  double* out;
  template <class Tree>
  void Write(const double* defined, const double* value, double h, int a) {
    double t[qx::tree::kTerms<Tree>];
    Row<Tree>{defined, value, h, a}.Gather(t);
    *out++ = qx::tree::Eval<Tree, 0>::Of(t);
  }
};
struct JacobianWriter {
  double* out;
  template <class Tree>
  void Write(const double* defined, const double* value, double h, int a) {
    double t[qx::tree::kTerms<Tree>];
    Row<Tree>{defined, value, h, a}.Gather(t);
    qx::tree::Adjoint<Tree, 0>::Spread(t, 1.0, out);
    out += qx::tree::kTerms<Tree>;
  }
};

// Group 1 (IDX(0)), then the method's group.
template <class Writer>
void Bfd2(const Line& l, Writer& w) {
  const double *v = l.value.data(), *d1 = l.ddx.data(), *d2 = l.d2dx2.data(), *in = l.idx.data();
  const int n = l.end;
  w.template Write<Single<D<0>>>(in, v, l.h, 0);
  w.template Write<FirstForward3>(d1, v, l.h, 0);
  w.template Write<FirstCentral3>(d1, v, l.h, 1);
  for (int i = 2; i <= n; ++i) w.template Write<FirstBackward3>(d1, v, l.h, i);
  for (int i = 1; i <= n - 1; ++i) w.template Write<SecondCentral3>(d2, v, l.h, i);
  for (int k = 0; k + 2 <= n; k += 2) {
    w.template Write<IntegralThreePoint1>(in, v, l.h, k);
    w.template Write<IntegralThreePoint2>(in, v, l.h, k);
  }
}

template <class Writer>
void Cfd4(const Line& l, Writer& w) {
  const double *v = l.value.data(), *d1 = l.ddx.data(), *d2 = l.d2dx2.data(), *in = l.idx.data();
  const int n = l.end;
  w.template Write<Single<D<0>>>(in, v, l.h, 0);
  w.template Write<FirstForward5>(d1, v, l.h, 0);
  w.template Write<FirstSecondNode5>(d1, v, l.h, 1);
  for (int i = 2; i <= n - 2; ++i) w.template Write<FirstCentral5>(d1, v, l.h, i);
  w.template Write<FirstUpwind5>(d1, v, l.h, n - 1);
  w.template Write<FirstBackward5>(d1, v, l.h, n);
  w.template Write<SecondStart5>(d2, v, l.h, 1);
  for (int i = 2; i <= n - 2; ++i) w.template Write<SecondCentral5>(d2, v, l.h, i);
  w.template Write<SecondEnd5>(d2, v, l.h, n - 1);
  for (int k = 0; k + 4 <= n; k += 4) {
    w.template Write<IntegralFivePoint1>(in, v, l.h, k);
    w.template Write<IntegralFivePoint2>(in, v, l.h, k);
    w.template Write<IntegralFivePoint3>(in, v, l.h, k);
    w.template Write<IntegralFivePoint4>(in, v, l.h, k);
  }
}

// Collocation: one section, so the blocks follow one another; the junction
// equation stands at every element start but node 0.
template <class Writer>
void Ocfe3(const Line& l, Writer& w) {
  const double *v = l.value.data(), *d1 = l.ddx.data(), *d2 = l.d2dx2.data(), *in = l.idx.data();
  const int n = l.end;
  w.template Write<Single<D<0>>>(in, v, l.h, 0);
  w.template Write<ocfe3::Start>(d1, v, l.h, 0);
  for (int k = 0; k + 3 <= n; k += 3) {
    w.template Write<ocfe3::First1>(d1, v, l.h, k);
    w.template Write<ocfe3::First2>(d1, v, l.h, k);
    w.template Write<ocfe3::FirstEnd>(d1, v, l.h, k);
  }
  for (int k = 0; k + 3 <= n; k += 3) {
    if (k != 0) w.template Write<ocfe3::Start>(d1, v, l.h, k);
    w.template Write<ocfe3::Second1>(d2, v, l.h, k);
    w.template Write<ocfe3::Second2>(d2, v, l.h, k);
  }
  for (int k = 0; k + 3 <= n; k += 3) {
    w.template Write<ocfe3::Integral1>(in, v, l.h, k);
    w.template Write<ocfe3::Integral2>(in, v, l.h, k);
    w.template Write<ocfe3::Integral3>(in, v, l.h, k);
  }
}

}  // namespace flat
