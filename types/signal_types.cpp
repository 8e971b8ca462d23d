/*
 * Defines the two generic two-ended models and the two types built over them. Each generic type's
 * Construct goes through DeclareProperties, which declares USERNOTES, SOURCE and DEST and marks
 * the two ends. Each derived type's Construct forwards to its generic base's, so the four share
 * one set of declarations. Constructors call Construct only when their flag is set. Every type is
 * passed to QX_EXPORT_TYPE and given an external reference and a virtual property here.
 */
#include "qxbase/types/signal_types.h"

#include "qxbase/framework/references.h"

template class qx::TypeFrame<QX_GENERICCONTROLSIGNAL, QX_ModelTypeEx>;
template class qx::TypeFrame<QX_CONTROLSIGNAL, QX_GENERICCONTROLSIGNAL>;
template class qx::TypeFrame<QX_GENERICCONNECTION, QX_ModelTypeEx>;
template class qx::TypeFrame<QX_CONNECTION, QX_GENERICCONNECTION>;

QX_GENERICCONTROLSIGNAL::QX_GENERICCONTROLSIGNAL(bool construct) {
  if (construct) Construct();
}
QX_GENERICCONTROLSIGNAL::~QX_GENERICCONTROLSIGNAL() = default;
QX_GENERICCONTROLSIGNAL& QX_GENERICCONTROLSIGNAL::operator=(const QX_GENERICCONTROLSIGNAL& other) = default;
const char* QX_GENERICCONTROLSIGNAL::QX_ContainerId() { return "Model GENERICCONTROLSIGNAL\t2006.5"; }
// For a control signal, DeclareProperties takes both ends out of the exports; the connection below
// gets host port type 4 on both ends instead.
void QX_GENERICCONTROLSIGNAL::Construct() { DeclareProperties(); }

QX_GENERICCONNECTION::QX_GENERICCONNECTION(bool construct) {
  if (construct) Construct();
}
QX_GENERICCONNECTION::~QX_GENERICCONNECTION() = default;
QX_GENERICCONNECTION& QX_GENERICCONNECTION::operator=(const QX_GENERICCONNECTION& other) = default;
const char* QX_GENERICCONNECTION::QX_ContainerId() { return "Model GENERICCONNECTION\t2006.5"; }
void QX_GENERICCONNECTION::Construct() { DeclareProperties(); }

// The base was built with the flag off: its properties are declared here, once.
QX_CONTROLSIGNAL::QX_CONTROLSIGNAL(bool construct) {
  if (construct) Construct();
}
QX_CONTROLSIGNAL::~QX_CONTROLSIGNAL() = default;
QX_CONTROLSIGNAL& QX_CONTROLSIGNAL::operator=(const QX_CONTROLSIGNAL& other) = default;
const char* QX_CONTROLSIGNAL::QX_ContainerId() { return "Model CONTROLSIGNAL\t2006.5"; }
// Forwarding keeps one list of declarations, so a property added to DeclareProperties reaches both
// the generic type and this one.
void QX_CONTROLSIGNAL::Construct() { QX_GENERICCONTROLSIGNAL::Construct(); }

QX_CONNECTION::QX_CONNECTION(bool construct) {
  if (construct) Construct();
}
QX_CONNECTION::~QX_CONNECTION() = default;
QX_CONNECTION& QX_CONNECTION::operator=(const QX_CONNECTION& other) = default;
// Each derived type answers its own container id, distinct from its generic base's.
const char* QX_CONNECTION::QX_ContainerId() { return "Model CONNECTION\t2006.5"; }
void QX_CONNECTION::Construct() { QX_GENERICCONNECTION::Construct(); }

QX_EXPORT_TYPE(GENERICCONTROLSIGNAL)
QX_EXPORT_TYPE(CONTROLSIGNAL)
QX_EXPORT_TYPE(GENERICCONNECTION)
QX_EXPORT_TYPE(CONNECTION)

// External references and virtual properties over the four types, for models
// outside the library.
template class QX_External<QX_GENERICCONTROLSIGNAL>;
template class QX_External<QX_CONTROLSIGNAL>;
template class QX_External<QX_GENERICCONNECTION>;
template class QX_External<QX_CONNECTION>;
template class QX_Virtual<QX_GENERICCONTROLSIGNAL>;
template class QX_Virtual<QX_CONTROLSIGNAL>;
template class QX_Virtual<QX_GENERICCONNECTION>;
template class QX_Virtual<QX_CONNECTION>;
