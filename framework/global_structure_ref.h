// A string parameter that names a global structure instance of type T: the
// host resolves the name; the template converts the host's structure to T,
// makes a dummy T and says which structures are of type T.
#pragma once

#include "qxbase/framework/detached.h"
#include "qxbase/host/tevexp.h"

template <class T>
class QXLIB_API QX_GLOBALSTRUCTUREREFNAME : public QX_GlobalStructureRefBase {
 public:
  QX_GLOBALSTRUCTUREREFNAME() : QX_GlobalStructureRefBase(nullptr) {}
  QX_GLOBALSTRUCTUREREFNAME(const QX_GLOBALSTRUCTUREREFNAME&) = delete;
  QX_GLOBALSTRUCTUREREFNAME& operator=(const QX_GLOBALSTRUCTUREREFNAME& other) {
    QX_GlobalStructureRefBase::operator=(other);
    return *this;
  }

  // The structure the name designates (the host's dummy when nothing is
  // bound); the stand-in T when the host has none and none can be made.
  T& operator*() {
    QX_ModelType* structure = Dereference();
    return structure ? static_cast<T&>(*structure) : qx::StandIn<T>();
  }
  operator T&() { return **this; }

  // A new T with its properties declared; the caller takes it over.
  QX_ModelType* CreateDummyInstance() override { return qx::MakeInstanceFor<T>(this); }

  // Whether the structure is a T or derives from it. A null structure is of
  // no type.
  bool CheckCompatibleStructureType(QX_ModelType* structure) override {
    return structure && structure->ContainerDerivesFrom(T::QX_ContainerId());
  }
};
