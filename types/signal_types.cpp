#include "types/signal_types.h"

#include "framework/references.h"

QX_GENERICCONTROLSIGNAL::QX_GENERICCONTROLSIGNAL(bool construct) {
  if (construct) Construct();
}

QX_GENERICCONNECTION::QX_GENERICCONNECTION(bool construct) {
  if (construct) Construct();
}

// The base was built with the flag off: its properties are declared here, once.
QX_CONTROLSIGNAL::QX_CONTROLSIGNAL(bool construct) {
  if (construct) Construct();
}
void QX_CONTROLSIGNAL::Construct() { QX_GENERICCONTROLSIGNAL::Construct(); }

QX_CONNECTION::QX_CONNECTION(bool construct) {
  if (construct) Construct();
}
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
