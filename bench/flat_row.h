// One equation of a flat loop: a stencil tree evaluated, or differentiated, at
// an anchor node of one grid line held in plain arrays of doubles. The terms
// are gathered in leaf order and fed to the library's own tree arithmetic, so
// the numbers are the library's bit for bit; what the flat loop leaves out is
// every read through the host's objects.
#pragma once

#include <cstddef>

#include "qxbase/distributions/tree_ops.h"

namespace flat {

// A line of the grid along the axis a stencil runs on: where its node 0 lies
// in the array the equations define (D) and in the array they are formed from
// (V), the step between neighbouring nodes, its last node and the element
// length of its one section.
struct LineView {
  const double* defined;
  const double* value;
  std::ptrdiff_t stride;
  int end;
  double h;
};

// The terms of tree T anchored at node a of a line, in leaf order.
template <class Tree>
struct Row {
  const LineView& line;
  int a;

  template <int O>
  double operator()(qx::tree::D<O>) const {
    return line.defined[(a + O) * line.stride];
  }
  template <int O>
  double operator()(qx::tree::V<O>) const {
    return line.value[(a + O) * line.stride];
  }
  double operator()(qx::tree::H) const { return line.h; }

  void Gather(double* terms) const {
    int next = 0;
    auto take = [&](auto leaf) { terms[next++] = (*this)(leaf); };
    qx::tree::Leaves<Tree>::Visit(take);
  }
};

// Writers: one residual per equation, or one Jacobian value per term.
struct ResidualWriter {
  double* out;
  template <class Tree>
  void Write(const LineView& line, int a) {
    double t[qx::tree::kTerms<Tree>];
    Row<Tree>{line, a}.Gather(t);
    *out++ = qx::tree::Eval<Tree, 0>::Of(t);
  }
};
struct JacobianWriter {
  double* out;
  template <class Tree>
  void Write(const LineView& line, int a) {
    double t[qx::tree::kTerms<Tree>];
    Row<Tree>{line, a}.Gather(t);
    qx::tree::Adjoint<Tree, 0>::Spread(t, 1.0, out);
    out += qx::tree::kTerms<Tree>;
  }
};

enum class Output { Residuals, Jacobian };

// Counts what a pass would write, so that a flat loop that disagrees with the
// library in its counts is caught before it writes anything.
struct CountingWriter {
  Output output;
  std::size_t count = 0;
  template <class Tree>
  void Write(const LineView&, int) {
    count += output == Output::Residuals ? 1 : qx::tree::kTerms<Tree>;
  }
};

// One pass of a flat loop, `Pass::Run(data, writer)`, into `out`; with a null
// `out`, only counted. Returns the number of values.
template <class Pass, class Data>
std::size_t RunPass(const Data& data, double* out, Output output) {
  if (out == nullptr) {
    CountingWriter counter{output};
    Pass::Run(data, counter);
    return counter.count;
  }
  if (output == Output::Residuals) {
    ResidualWriter writer{out};
    Pass::Run(data, writer);
    return static_cast<std::size_t>(writer.out - out);
  }
  JacobianWriter writer{out};
  Pass::Run(data, writer);
  return static_cast<std::size_t>(writer.out - out);
}

}  // namespace flat
