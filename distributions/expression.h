// Residual trees of equation sites, written as types.
//
// A site's residual is a small tree of operators over literals and terms. The
// tree is a type, so each of the four renderings (operand list, prefix
// expression, value, derivatives) is straight-line code with the operand order
// and the grouping fixed at compile time. Terms name their operand relative to
// the site's anchor node; what a term reads (which array, along which axis) is
// decided by the distribution that places the site.
#pragma once

namespace qx::tree {

// Operator codes of the host's expression lists.
enum OperatorCode : int { kSingle = 1, kAdd = 19, kSubtract = 20, kMultiply = 21, kDivide = 22, kSquare = 40 };

template <class L, class R>
struct Add {};
template <class L, class R>
struct Sub {};
template <class L, class R>
struct Mul {};
template <class L, class R>
struct Div {};
template <class X>
struct Sq {};
// A residual that is one term alone.
template <class X>
struct Single {};

// Literals keep their kind: an integer literal, or a real literal holding the
// double nearest its decimal, written as digits and the number of decimal
// places (8.19615 is Real<819615, 5>, -3.0 is Real<-3>). Both the digits (at
// most 2^53) and the power of ten (at most 10^22) are exact doubles, so their
// correctly rounded quotient is the double nearest the decimal.
template <int Value>
struct Int {};
template <long long Digits, int Places = 0>
struct Real {
  static_assert(Places >= 0 && Places <= 22, "10^Places must be an exact double");
  static_assert(Digits >= -(1LL << 53) && Digits <= (1LL << 53), "the digits must be an exact double");
  static constexpr double kValue = [] {
    double scale = 1.0;
    for (int place = 0; place < Places; ++place) scale *= 10.0;
    return static_cast<double>(Digits) / scale;
  }();
};

// Terms. D is the quantity the equation defines (a derivative or an integral),
// V the quantity it is formed from (the node values, or for cell integrals the
// interval integrals), both at the anchor plus Offset along the site's axis; H
// is the section's element length.
template <int Offset>
struct D {};
template <int Offset>
struct V {};
struct H {};

// Number of variable or parameter terms in a tree.
template <class T>
struct TermCount {
  static constexpr int value = 0;
};
template <int O>
struct TermCount<D<O>> {
  static constexpr int value = 1;
};
template <int O>
struct TermCount<V<O>> {
  static constexpr int value = 1;
};
template <>
struct TermCount<H> {
  static constexpr int value = 1;
};
template <template <class, class> class Op, class L, class R>
struct TermCount<Op<L, R>> {
  static constexpr int value = TermCount<L>::value + TermCount<R>::value;
};
template <template <class> class Op, class X>
struct TermCount<Op<X>> {
  static constexpr int value = TermCount<X>::value;
};
template <class T>
inline constexpr int kTerms = TermCount<T>::value;

}  // namespace qx::tree
