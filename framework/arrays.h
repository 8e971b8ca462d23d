// Array properties over one string index or one, two or three integer
// indices. Each makes its elements (a T built with the construct flag on) and
// gives typed access to them; the state is the container's. The special
// members are written out so that explicit instantiations export them.
//
// An array that is a stand-in, or part of one, makes no element, takes no new
// index value, is not dimensioned and is not assigned: a stand-in is shared by
// every object that could not be made, and every holder finds it as it was.
#pragma once

#include "qxbase/framework/detached.h"
#include "qxbase/framework/multi_index_container.h"
#include "qxbase/host/tevexp.h"

namespace qx {

// The element a container found, or the stand-in T when none could be made.
// Inline with the container's lookup: every operand of every equation comes
// through here.
template <class T>
[[gnu::always_inline]] inline T& ElementOrStandIn(QX_Type* element) {
  if (element) [[likely]] return static_cast<T&>(*element);
  return StandIn<T>();
}

}  // namespace qx

template <class T, class T2 = T>
class QXLIB_API QX_ARRAY_I : public QX_BASE_I {
 public:
  QX_ARRAY_I() {}
  QX_ARRAY_I(const QX_ARRAY_I& other) : QX_BASE_I(other) {}
  ~QX_ARRAY_I() override {}
  QX_ARRAY_I& operator=(const QX_ARRAY_I& other) {
    if (!qx::InsideStandIn(this)) QX_BASE_I::operator=(other);
    return *this;
  }
  QX_ARRAY_I& operator*() { return *this; }
  QX_ARRAY_I& v() { return *this; }
  void SetDim(QX_Set& set) {
    if (!qx::InsideStandIn(this)) QX_BASE_I::SetDim(set);
  }
  QX_Type* NewElement() override { return qx::MakeInstanceFor<T>(this); }
  bool TakesNewIndexValues() override { return !qx::InsideStandIn(this); }
  [[gnu::always_inline]] T& operator()(int i) { return qx::ElementOrStandIn<T>(Find(i)); }
};

template <class T, class T2 = T>
class QXLIB_API QX_ARRAY_S : public QX_BASE_S {
 public:
  QX_ARRAY_S() {}
  QX_ARRAY_S(const QX_ARRAY_S& other) : QX_BASE_S(other) {}
  ~QX_ARRAY_S() override {}
  QX_ARRAY_S& operator=(const QX_ARRAY_S& other) {
    if (!qx::InsideStandIn(this)) QX_BASE_S::operator=(other);
    return *this;
  }
  QX_ARRAY_S& operator*() { return *this; }
  QX_ARRAY_S& v() { return *this; }
  void SetDim(QX_Set& set) {
    if (!qx::InsideStandIn(this)) QX_BASE_S::SetDim(set);
  }
  QX_Type* NewElement() override { return qx::MakeInstanceFor<T>(this); }
  bool TakesNewIndexValues() override { return !qx::InsideStandIn(this); }
  T& operator()(const char* name) { return qx::ElementOrStandIn<T>(Find(name)); }
};

template <class T, class T2 = T>
class QXLIB_API QX_ARRAY_II : public QX_BASE_II {
 public:
  QX_ARRAY_II() {}
  QX_ARRAY_II(const QX_ARRAY_II& other) : QX_BASE_II(other) {}
  ~QX_ARRAY_II() override {}
  QX_ARRAY_II& operator=(const QX_ARRAY_II& other) {
    if (!qx::InsideStandIn(this)) QX_BASE_II::operator=(other);
    return *this;
  }
  QX_ARRAY_II& operator*() { return *this; }
  QX_ARRAY_II& v() { return *this; }
  template <class... Sets>
  void SetDim(Sets&... sets) {
    if (!qx::InsideStandIn(this)) QX_BASE_II::SetDim(sets...);
  }
  QX_Type* NewElement() override { return qx::MakeInstanceFor<T>(this); }
  bool TakesNewIndexValues() override { return !qx::InsideStandIn(this); }
  [[gnu::always_inline]] T& operator()(int i, int j) { return qx::ElementOrStandIn<T>(Find(i, j)); }
};

template <class T, class T2 = T>
class QXLIB_API QX_ARRAY_III : public QX_BASE_III {
 public:
  QX_ARRAY_III() {}
  QX_ARRAY_III(const QX_ARRAY_III& other) : QX_BASE_III(other) {}
  ~QX_ARRAY_III() override {}
  QX_ARRAY_III& operator=(const QX_ARRAY_III& other) {
    if (!qx::InsideStandIn(this)) QX_BASE_III::operator=(other);
    return *this;
  }
  QX_ARRAY_III& operator*() { return *this; }
  QX_ARRAY_III& v() { return *this; }
  template <class... Sets>
  void SetDim(Sets&... sets) {
    if (!qx::InsideStandIn(this)) QX_BASE_III::SetDim(sets...);
  }
  QX_Type* NewElement() override { return qx::MakeInstanceFor<T>(this); }
  bool TakesNewIndexValues() override { return !qx::InsideStandIn(this); }
  [[gnu::always_inline]] T& operator()(int i, int j, int k) { return qx::ElementOrStandIn<T>(Find(i, j, k)); }
};

// The arrays over the host's element types, instantiated once in the library
// and exported from there (the containers' header tells why users see these).
extern template class QXLIB_API QX_ARRAY_I<QX_REALPARAMETER, QX_REALPARAMETER>;
extern template class QXLIB_API QX_ARRAY_I<QX_PARTIALDERIVATIVE, QX_PARTIALDERIVATIVE>;
extern template class QXLIB_API QX_ARRAY_I<QX_REALVARIABLE, QX_REALVARIABLE>;
extern template class QXLIB_API QX_ARRAY_II<QX_PARTIALDERIVATIVE, QX_PARTIALDERIVATIVE>;
extern template class QXLIB_API QX_ARRAY_II<QX_REALVARIABLE, QX_REALVARIABLE>;
extern template class QXLIB_API QX_ARRAY_III<QX_PARTIALDERIVATIVE, QX_PARTIALDERIVATIVE>;
extern template class QXLIB_API QX_ARRAY_III<QX_REALVARIABLE, QX_REALVARIABLE>;
