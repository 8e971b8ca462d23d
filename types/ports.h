// The three port types. An owner builds every port (as a member, an array
// element or a virtual default) and marks its direction and export.
#pragma once

#include "framework/type_frame.h"

// Port of the signal connections of models and control signals.
class QXLIB_API QX_CONTROLPORT : public qx::TypeFrame<QX_CONTROLPORT, QX_PortTypeEx> {
 public:
  explicit QX_CONTROLPORT(bool construct = true) {
    if (construct) Construct();
  }
  QX_CONTROLPORT& operator=(const QX_CONTROLPORT&) = default;
  static const char* QX_ContainerId() { return "Port CONTROLPORT\t2006.5"; }
  void Construct() {}
};

// Port of both ends of a connection.
class QXLIB_API QX_CONNECTIONPORT : public qx::TypeFrame<QX_CONNECTIONPORT, QX_PortTypeEx> {
 public:
  explicit QX_CONNECTIONPORT(bool construct = true) {
    if (construct) Construct();
  }
  QX_CONNECTIONPORT& operator=(const QX_CONNECTIONPORT&) = default;
  static const char* QX_ContainerId() { return "Port CONNECTIONPORT\t2006.5"; }
  void Construct() {}
};

// A port with two logical flags and a component list, all the host's to use.
class QXLIB_API QX_GENERICPORT : public qx::TypeFrame<QX_GENERICPORT, QX_PortTypeEx> {
 public:
  explicit QX_GENERICPORT(bool construct = true);
  QX_GENERICPORT& operator=(const QX_GENERICPORT&) = default;
  static const char* QX_ContainerId() { return "Port GENERICPORT\t2006.5"; }
  void Construct();
  QX_COMPONENTLISTNAME* ComponentList() override { return &COMPONENTLIST; }
  QX_VarParamProp* IsConnected() override { return &ISCONNECTED; }

  QX_FalseLOGICALPARAMETER ISCONNECTED{true};
  QX_FalseLOGICALPARAMETER ISLINKED{true};
  QX_COMPONENTLISTNAME COMPONENTLIST;
};
