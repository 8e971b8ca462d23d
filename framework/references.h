// External references and virtual properties over a type T: the conversion of
// the host's object to T, T's type name and the construction of a default T.
#pragma once

#include <type_traits>
#include <typeinfo>

#include "qxbase/framework/arrays.h"
#include "qxbase/framework/detached.h"
#include "qxbase/host/tevexp.h"

namespace qx {

// Arrays, variables, parameters and multiports report the type name of a host
// class that many classes share, so the host's check of the name cannot tell
// them apart (an array of one index passes for an array of three). Their
// conversion checks the object's class; model, port and structure types carry
// a name of their own and the host's check suffices.
template <class T>
constexpr bool kSharesTypeName = std::is_base_of_v<QX_Matrix, T> || std::is_base_of_v<QX_VarParam, T> ||
                                 std::is_base_of_v<QX_MULTIPORT_BaseType, T>;

// The host's object as a T; the detached default T when there is none or, for
// a shared type name, when the object is not a T.
template <class T>
[[gnu::always_inline]] inline T& Referred(QX_Containable* object) {
  if (!object) return Detached<T>();
  if constexpr (kSharesTypeName<T>) {
    if (typeid(*object) != typeid(T)) {
      T* derived = dynamic_cast<T*>(object);
      return derived ? *derived : Detached<T>();
    }
  }
  return static_cast<T&>(*object);
}

}  // namespace qx

template <class T>
class QXLIB_API QX_External : public QX_ExternalBase {
 public:
  QX_External() : QX_ExternalBase(nullptr) {}
  QX_External(const QX_External& other) : QX_ExternalBase(other) {}
  ~QX_External() override {}
  QX_External& operator=(const QX_External& other) {
    QX_ExternalBase::operator=(other);
    return *this;
  }
  // The bound object; an unbound reference reads a detached default T.
  [[gnu::always_inline]] T& operator*() { return qx::Referred<T>(ExternalLink()); }
  const char* ExternalTypeName() override { return T::QX_ContainerId(); }
};

template <class T>
class QXLIB_API QX_Virtual : public QX_VirtualBase {
 public:
  QX_Virtual() : QX_VirtualBase(nullptr) { InitializeSystemAttributes(); }
  QX_Virtual(const QX_Virtual&) = delete;
  ~QX_Virtual() override {}
  QX_Virtual& operator=(const QX_Virtual& other) {
    QX_VirtualBase::operator=(other);
    return *this;
  }
  // The current instance (made on first need); the stand-in T when the host
  // has none and none can be made.
  [[gnu::always_inline]] T& operator*() {
    QX_Type* instance = VirtualLink();
    return instance ? qx::Referred<T>(instance) : qx::StandIn<T>();
  }
  QX_Type* NewDefaultVirtual() override { return qx::MakeInstanceFor<T>(this); }
  const char* VirtualBaseType() override { return T::QX_ContainerId(); }
};

// External and virtual properties over the arrays of host element types,
// instantiated once in the library and exported from there (see the arrays).
extern template class QXLIB_API QX_External<QX_ARRAY_I<QX_REALPARAMETER, QX_REALPARAMETER>>;
extern template class QXLIB_API QX_Virtual<QX_ARRAY_I<QX_REALPARAMETER, QX_REALPARAMETER>>;
extern template class QXLIB_API QX_External<QX_ARRAY_I<QX_PARTIALDERIVATIVE, QX_PARTIALDERIVATIVE>>;
extern template class QXLIB_API QX_Virtual<QX_ARRAY_I<QX_PARTIALDERIVATIVE, QX_PARTIALDERIVATIVE>>;
extern template class QXLIB_API QX_External<QX_ARRAY_I<QX_REALVARIABLE, QX_REALVARIABLE>>;
extern template class QXLIB_API QX_Virtual<QX_ARRAY_I<QX_REALVARIABLE, QX_REALVARIABLE>>;
extern template class QXLIB_API QX_External<QX_ARRAY_II<QX_PARTIALDERIVATIVE, QX_PARTIALDERIVATIVE>>;
extern template class QXLIB_API QX_Virtual<QX_ARRAY_II<QX_PARTIALDERIVATIVE, QX_PARTIALDERIVATIVE>>;
extern template class QXLIB_API QX_External<QX_ARRAY_II<QX_REALVARIABLE, QX_REALVARIABLE>>;
extern template class QXLIB_API QX_Virtual<QX_ARRAY_II<QX_REALVARIABLE, QX_REALVARIABLE>>;
extern template class QXLIB_API QX_External<QX_ARRAY_III<QX_PARTIALDERIVATIVE, QX_PARTIALDERIVATIVE>>;
extern template class QXLIB_API QX_Virtual<QX_ARRAY_III<QX_PARTIALDERIVATIVE, QX_PARTIALDERIVATIVE>>;
extern template class QXLIB_API QX_External<QX_ARRAY_III<QX_REALVARIABLE, QX_REALVARIABLE>>;
extern template class QXLIB_API QX_Virtual<QX_ARRAY_III<QX_REALVARIABLE, QX_REALVARIABLE>>;
