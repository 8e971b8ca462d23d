// A port standing for any number of connections of one port type T: each
// connection gets its own port, made on demand under the connection's name in
// the array "CONNECTION", which is dimensioned over the base's set of
// connection names.
#pragma once

#include <climits>

#include "qxbase/framework/arrays.h"
#include "qxbase/framework/declare.h"
#include "qxbase/framework/detached.h"
#include "qxbase/host/tevexp.h"

template <class T>
class QXLIB_API QX_MULTIPORT : public QX_MULTIPORT_BaseType {
 public:
  QX_MULTIPORT() {
    qx::Declare(*this, CONNECTION, "CONNECTION", "Active Multiport connections");
    CONNECTION.SetDim(ConnectionNameSet());
  }
  QX_MULTIPORT(const QX_MULTIPORT&) = delete;
  // The stand-in is not assigned: every holder finds it as it was.
  QX_MULTIPORT& operator=(const QX_MULTIPORT& other) {
    if (qx::InsideStandIn(this)) return *this;
    QX_MULTIPORT_BaseType::operator=(other);
    CONNECTION = other.CONNECTION;
    return *this;
  }
  QX_MULTIPORT& operator*() { return *this; }

  // The port of connection `name`, its name added to the connection names. The
  // array takes the multiport's direction and export marking first, so a port
  // made here is made in an array that already carries them. A null name
  // names no connection, and the stand-in makes none: null, and nothing
  // changes.
  QX_PortType* CreateConnectionPort(const char* name, unsigned n) override {
    if (!name || StandsIn()) return nullptr;
    CONNECTION.SetDirection(Direction());
    if (IsToBeExported()) CONNECTION.HostPortType(HostPortType());
    else CONNECTION.UnsetIsToBeExported();
    QX_StrSetValue names(ConnectionNameSet().v());
    names += name;
    ConnectionNameSet().Assign(QX_Value(names, n));
    return ConnectionPort(name);
  }

  // The port of connection `name`, made when missing; the connection names
  // stay as they are.
  QX_PortType* FindConnectionPort(const char* name) override {
    return name && !StandsIn() ? ConnectionPort(name) : nullptr;
  }

  // The multiport itself and the ports in its array.
  int PortCount(bool) override { return CONNECTION.PortCount(false) + 1; }

  // Counter 0 (or less) is the multiport itself, counter k the array's port
  // k - 1. The counter is lowered by one either way; the lowest int stays as
  // it is rather than wrap.
  QX_PortType* GetPort(int& counter, bool) override {
    if (counter <= 0) {
      if (counter != INT_MIN) --counter;
      return this;
    }
    --counter;
    return CONNECTION.GetPort(counter, false);
  }

  void DumpStructure() override { QX_PortType::DumpStructure(); }

  QX_ARRAY_S<T, T> CONNECTION;

 private:
  // Whether this is the stand-in of a multiport that could not be made. Every
  // holder of one shares it, so it makes nothing and changes nothing; a port
  // asked of it is counted as an object not made.
  bool StandsIn() const {
    if (!qx::InsideStandIn(this)) return false;
    qx::MissingObjects::Note();
    return true;
  }
  // The container's own lookup, so that a port that could not be allocated
  // reaches the host as null, not as the array's detached stand-in.
  QX_PortType* ConnectionPort(const char* name) { return static_cast<T*>(CONNECTION.Find(name)); }
};
