// The three port types. An owner builds every port (as a member, an array
// element or a virtual default) and marks its direction and export.
#pragma once

#include "qxbase/framework/references.h"
#include "qxbase/framework/type_frame.h"

class QX_CONTROLPORT;
class QX_CONNECTIONPORT;
class QX_GENERICPORT;
// The frame's operations are exported with each class.
extern template class QXLIB_API qx::TypeFrame<QX_CONTROLPORT, QX_PortTypeEx>;
extern template class QXLIB_API qx::TypeFrame<QX_CONNECTIONPORT, QX_PortTypeEx>;
extern template class QXLIB_API qx::TypeFrame<QX_GENERICPORT, QX_PortTypeEx>;

// Port of the signal connections of models and control signals.
class QXLIB_API QX_CONTROLPORT : public qx::TypeFrame<QX_CONTROLPORT, QX_PortTypeEx> {
 public:
  explicit QX_CONTROLPORT(bool construct = true);
  ~QX_CONTROLPORT() override;
  QX_CONTROLPORT& operator=(const QX_CONTROLPORT& other);
  static const char* QX_ContainerId();
  void Construct();
};

// Port of both ends of a connection.
class QXLIB_API QX_CONNECTIONPORT : public qx::TypeFrame<QX_CONNECTIONPORT, QX_PortTypeEx> {
 public:
  explicit QX_CONNECTIONPORT(bool construct = true);
  ~QX_CONNECTIONPORT() override;
  QX_CONNECTIONPORT& operator=(const QX_CONNECTIONPORT& other);
  static const char* QX_ContainerId();
  void Construct();
};

// A port with two logical flags and a component list, all the host's to use.
class QXLIB_API QX_GENERICPORT : public qx::TypeFrame<QX_GENERICPORT, QX_PortTypeEx> {
 public:
  explicit QX_GENERICPORT(bool construct = true);
  ~QX_GENERICPORT() override;
  QX_GENERICPORT& operator=(const QX_GENERICPORT& other);
  static const char* QX_ContainerId();
  void Construct();
  QX_COMPONENTLISTNAME* ComponentList() override;
  QX_VarParamProp* IsConnected() override;

  QX_FalseLOGICALPARAMETER ISCONNECTED{true};
  QX_FalseLOGICALPARAMETER ISLINKED{true};
  QX_COMPONENTLISTNAME COMPONENTLIST;
};

extern template class QXLIB_API QX_External<QX_CONTROLPORT>;
extern template class QXLIB_API QX_Virtual<QX_CONTROLPORT>;
extern template class QXLIB_API QX_External<QX_CONNECTIONPORT>;
extern template class QXLIB_API QX_Virtual<QX_CONNECTIONPORT>;
extern template class QXLIB_API QX_External<QX_GENERICPORT>;
extern template class QXLIB_API QX_Virtual<QX_GENERICPORT>;
