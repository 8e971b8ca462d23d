// What can be done with a residual tree: visit its terms in leaf order, hand it
// over in prefix order, evaluate it, and differentiate it with respect to each
// term. Terms are read before any arithmetic, strictly in leaf order, because
// reaching an element can create it.
#pragma once

#include <type_traits>

#include "qxbase/distributions/expression.h"
#include "qxbase/framework/helpers.h"

namespace qx::tree {

// ---- Terms in leaf order ------------------------------------------------------
// Inline all the way down, so that the terms of an instance are read one after
// another without a call between them.

template <class T>
struct Leaves {
  template <class F>
  [[gnu::always_inline]] static void Visit(F&) {}  // literals
};
template <int O>
struct Leaves<D<O>> {
  template <class F>
  [[gnu::always_inline]] static void Visit(F& f) {
    f(D<O>{});
  }
};
template <int O>
struct Leaves<V<O>> {
  template <class F>
  [[gnu::always_inline]] static void Visit(F& f) {
    f(V<O>{});
  }
};
template <>
struct Leaves<H> {
  template <class F>
  [[gnu::always_inline]] static void Visit(F& f) {
    f(H{});
  }
};
template <template <class, class> class Op, class L, class R>
struct Leaves<Op<L, R>> {
  template <class F>
  [[gnu::always_inline]] static void Visit(F& f) {
    Leaves<L>::Visit(f);
    Leaves<R>::Visit(f);
  }
};
template <template <class> class Op, class X>
struct Leaves<Op<X>> {
  template <class F>
  [[gnu::always_inline]] static void Visit(F& f) {
    Leaves<X>::Visit(f);
  }
};

// How often a leaf occurs in a tree.
template <class Leaf, class T>
struct Occurrences {
  static constexpr int value = std::is_same_v<Leaf, T> ? 1 : 0;
};
template <class Leaf, template <class, class> class Op, class L, class R>
struct Occurrences<Leaf, Op<L, R>> {
  static constexpr int value = Occurrences<Leaf, L>::value + Occurrences<Leaf, R>::value;
};
template <class Leaf, template <class> class Op, class X>
struct Occurrences<Leaf, Op<X>> {
  static constexpr int value = Occurrences<Leaf, X>::value;
};

// ---- Prefix order -------------------------------------------------------------

// Sink: AddOp(code), AddTerm(int), AddTerm(double), Term(leaf).
template <class T>
struct Prefix;
template <int N>
struct Prefix<Int<N>> {
  template <class Sink>
  static void Emit(Sink& sink) {
    sink.Literal(N);
  }
};
template <long long Digits, int Places>
struct Prefix<Real<Digits, Places>> {
  template <class Sink>
  static void Emit(Sink& sink) {
    sink.Literal(Real<Digits, Places>::kValue);
  }
};
template <int O>
struct Prefix<D<O>> {
  template <class Sink>
  static void Emit(Sink& sink) {
    sink.Term(D<O>{});
  }
};
template <int O>
struct Prefix<V<O>> {
  template <class Sink>
  static void Emit(Sink& sink) {
    sink.Term(V<O>{});
  }
};
template <>
struct Prefix<H> {
  template <class Sink>
  static void Emit(Sink& sink) {
    sink.Term(H{});
  }
};

template <int Code, class... Operands>
struct PrefixNode {
  template <class Sink>
  static void Emit(Sink& sink) {
    sink.Operator(Code);
    (Prefix<Operands>::Emit(sink), ...);
  }
};
template <class L, class R>
struct Prefix<Add<L, R>> : PrefixNode<kAdd, L, R> {};
template <class L, class R>
struct Prefix<Sub<L, R>> : PrefixNode<kSubtract, L, R> {};
template <class L, class R>
struct Prefix<Mul<L, R>> : PrefixNode<kMultiply, L, R> {};
template <class L, class R>
struct Prefix<Div<L, R>> : PrefixNode<kDivide, L, R> {};
template <class X>
struct Prefix<Sq<X>> : PrefixNode<kSquare, X> {};
template <class X>
struct Prefix<Single<X>> : PrefixNode<kSingle, X> {};

// ---- Values -------------------------------------------------------------------
// `terms` holds the term values in leaf order; First is the leaf index of the
// tree's first term.

template <class T, int First>
struct Eval;
template <int N, int First>
struct Eval<Int<N>, First> {
  static double Of(const double*) { return N; }
};
template <long long Digits, int Places, int First>
struct Eval<Real<Digits, Places>, First> {
  static double Of(const double*) { return Real<Digits, Places>::kValue; }
};
template <int O, int First>
struct Eval<D<O>, First> {
  static double Of(const double* terms) { return terms[First]; }
};
template <int O, int First>
struct Eval<V<O>, First> {
  static double Of(const double* terms) { return terms[First]; }
};
template <int First>
struct Eval<H, First> {
  static double Of(const double* terms) { return terms[First]; }
};
template <class L, class R, int First>
struct Eval<Add<L, R>, First> {
  static double Of(const double* t) { return Eval<L, First>::Of(t) + Eval<R, First + kTerms<L>>::Of(t); }
};
template <class L, class R, int First>
struct Eval<Sub<L, R>, First> {
  static double Of(const double* t) { return Eval<L, First>::Of(t) - Eval<R, First + kTerms<L>>::Of(t); }
};
template <class L, class R, int First>
struct Eval<Mul<L, R>, First> {
  static double Of(const double* t) { return Eval<L, First>::Of(t) * Eval<R, First + kTerms<L>>::Of(t); }
};
template <class L, class R, int First>
struct Eval<Div<L, R>, First> {
  static double Of(const double* t) { return Eval<L, First>::Of(t) / Eval<R, First + kTerms<L>>::Of(t); }
};
template <class X, int First>
struct Eval<Sq<X>, First> {
  static double Of(const double* t) { return Square(Eval<X, First>::Of(t)); }
};
template <class X, int First>
struct Eval<Single<X>, First> {
  static double Of(const double* t) { return Eval<X, First>::Of(t); }
};

// ---- Derivatives --------------------------------------------------------------
// Reverse mode from the root (factor 1) down to the terms: both operands of a
// sum carry the factor a, the right operand of a difference (-1)·a, each operand
// of a product (value of the other)·a, the operand of a square (x·2)·a, the
// numerator of a quotient (1/d)·a and its denominator (-(n/Square(d)))·a. A
// term's derivative is the factor it carries, written at its leaf index.

template <class T, int First>
struct Adjoint {
  static void Spread(const double*, double, double*) {}  // literals carry nothing
};
template <int O, int First>
struct Adjoint<D<O>, First> {
  static void Spread(const double*, double a, double* out) { out[First] = a; }
};
template <int O, int First>
struct Adjoint<V<O>, First> {
  static void Spread(const double*, double a, double* out) { out[First] = a; }
};
template <int First>
struct Adjoint<H, First> {
  static void Spread(const double*, double a, double* out) { out[First] = a; }
};
template <class L, class R, int First>
struct Adjoint<Add<L, R>, First> {
  static void Spread(const double* t, double a, double* out) {
    Adjoint<L, First>::Spread(t, a, out);
    Adjoint<R, First + kTerms<L>>::Spread(t, a, out);
  }
};
template <class L, class R, int First>
struct Adjoint<Sub<L, R>, First> {
  static void Spread(const double* t, double a, double* out) {
    Adjoint<L, First>::Spread(t, a, out);
    Adjoint<R, First + kTerms<L>>::Spread(t, -1.0 * a, out);
  }
};
template <class L, class R, int First>
struct Adjoint<Mul<L, R>, First> {
  static void Spread(const double* t, double a, double* out) {
    constexpr int kRight = First + kTerms<L>;
    Adjoint<L, First>::Spread(t, Eval<R, kRight>::Of(t) * a, out);
    Adjoint<R, kRight>::Spread(t, Eval<L, First>::Of(t) * a, out);
  }
};
template <class L, class R, int First>
struct Adjoint<Div<L, R>, First> {
  static void Spread(const double* t, double a, double* out) {
    constexpr int kRight = First + kTerms<L>;
    const double n = Eval<L, First>::Of(t);
    const double d = Eval<R, kRight>::Of(t);
    Adjoint<L, First>::Spread(t, (1.0 / d) * a, out);
    Adjoint<R, kRight>::Spread(t, (-(n / Square(d))) * a, out);
  }
};
template <class X, int First>
struct Adjoint<Sq<X>, First> {
  static void Spread(const double* t, double a, double* out) {
    Adjoint<X, First>::Spread(t, (Eval<X, First>::Of(t) * 2.0) * a, out);
  }
};
template <class X, int First>
struct Adjoint<Single<X>, First> {
  static void Spread(const double* t, double a, double* out) { Adjoint<X, First>::Spread(t, a, out); }
};

}  // namespace qx::tree
