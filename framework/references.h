// External references and virtual properties over a type T: the conversion of
// the host's object to T, T's type name and the construction of a default T.
#pragma once

#include "framework/detached.h"
#include "host/tevexp.h"

template <class T>
class QXLIB_API QX_External : public QX_ExternalBase {
 public:
  QX_External() : QX_ExternalBase(nullptr) {}
  QX_External(const QX_External& other) : QX_ExternalBase(other) {}
  QX_External& operator=(const QX_External& other) {
    QX_ExternalBase::operator=(other);
    return *this;
  }
  // The bound object; an unbound reference reads a detached default T.
  T& operator*() {
    QX_Containable* link = ExternalLink();
    return link ? static_cast<T&>(*link) : qx::Detached<T>();
  }
  const char* ExternalTypeName() override { return T::QX_ContainerId(); }
};

template <class T>
class QXLIB_API QX_Virtual : public QX_VirtualBase {
 public:
  QX_Virtual() : QX_VirtualBase(nullptr) { InitializeSystemAttributes(); }
  QX_Virtual(const QX_Virtual&) = delete;
  QX_Virtual& operator=(const QX_Virtual& other) {
    QX_VirtualBase::operator=(other);
    return *this;
  }
  // The current instance (made on first need); a detached default T when the
  // host has none and none can be made.
  T& operator*() {
    QX_Type* instance = VirtualLink();
    return instance ? static_cast<T&>(*instance) : qx::Detached<T>();
  }
  QX_Type* NewDefaultVirtual() override { return qx::MakeInstance<T>(); }
  const char* VirtualBaseType() override { return T::QX_ContainerId(); }
};
