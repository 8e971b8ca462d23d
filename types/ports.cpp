/*
 * Defines the three port types declared in the header. Each constructor runs Construct only when
 * its flag is set. The control and connection ports declare nothing there, while the generic port
 * declares its two flags and its component list under their member names. Each type's frame,
 * external reference and virtual property are instantiated here, matching the header's extern
 * declarations.
 */
#include "qxbase/types/ports.h"

#include "qxbase/framework/declare.h"

template class qx::TypeFrame<QX_CONTROLPORT, QX_PortTypeEx>;
template class qx::TypeFrame<QX_CONNECTIONPORT, QX_PortTypeEx>;
template class qx::TypeFrame<QX_GENERICPORT, QX_PortTypeEx>;

QX_CONTROLPORT::QX_CONTROLPORT(bool construct) {
  if (construct) Construct();
}
QX_CONTROLPORT::~QX_CONTROLPORT() = default;
QX_CONTROLPORT& QX_CONTROLPORT::operator=(const QX_CONTROLPORT& other) = default;
// Returns a string literal, so the pointer stays valid for the whole program and is the same for
// every instance.
const char* QX_CONTROLPORT::QX_ContainerId() { return "Port CONTROLPORT\t2006.5"; }
void QX_CONTROLPORT::Construct() {}

QX_CONNECTIONPORT::QX_CONNECTIONPORT(bool construct) {
  if (construct) Construct();
}
QX_CONNECTIONPORT::~QX_CONNECTIONPORT() = default;
QX_CONNECTIONPORT& QX_CONNECTIONPORT::operator=(const QX_CONNECTIONPORT& other) = default;
const char* QX_CONNECTIONPORT::QX_ContainerId() { return "Port CONNECTIONPORT\t2006.5"; }
void QX_CONNECTIONPORT::Construct() {}

QX_GENERICPORT::QX_GENERICPORT(bool construct) {
  if (construct) Construct();
}
QX_GENERICPORT::~QX_GENERICPORT() = default;
QX_GENERICPORT& QX_GENERICPORT::operator=(const QX_GENERICPORT& other) = default;
const char* QX_GENERICPORT::QX_ContainerId() { return "Port GENERICPORT\t2006.5"; }

void QX_GENERICPORT::Construct() {
  // This is reached from the constructor only when its flag is set. Otherwise the three members
  // exist, built with their own flags, but stay undeclared until Construct is called.
  qx::Declare(*this, ISCONNECTED, "ISCONNECTED");
  qx::Declare(*this, ISLINKED, "ISLINKED");
  qx::Declare(*this, COMPONENTLIST, "COMPONENTLIST");
}

QX_COMPONENTLISTNAME* QX_GENERICPORT::ComponentList() { return &COMPONENTLIST; }
// The flag object itself, whatever its value.
QX_VarParamProp* QX_GENERICPORT::IsConnected() { return &ISCONNECTED; }

template class QX_External<QX_CONTROLPORT>;
template class QX_Virtual<QX_CONTROLPORT>;
template class QX_External<QX_CONNECTIONPORT>;
template class QX_Virtual<QX_CONNECTIONPORT>;
template class QX_External<QX_GENERICPORT>;
template class QX_Virtual<QX_GENERICPORT>;
