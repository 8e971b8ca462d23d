#include "types/generic_types.h"

#include "framework/declare.h"

QX_GENERICMODEL::QX_GENERICMODEL(bool construct) {
  if (construct) Construct();
}

void QX_GENERICMODEL::Construct() {
  qx::Declare(*this, USERNOTES, "USERNOTES");
  qx::Declare(*this, COMPONENTLIST, "COMPONENTLIST");
  qx::DeclareSignalPort(*this, INPUTSIGNAL, "INPUTSIGNAL", qx::kInputSide);
  qx::DeclareSignalPort(*this, OUTPUTSIGNAL, "OUTPUTSIGNAL", qx::kOutputSide);
}

QX_GENERICSTREAM::QX_GENERICSTREAM(bool construct) {
  if (construct) Construct();
}

void QX_GENERICSTREAM::Construct() {
  qx::Declare(*this, USERNOTES, "USERNOTES");
  qx::Declare(*this, COMPONENTLIST, "COMPONENTLIST");
  qx::DeclareSignalPort(*this, QX_UNCONNECTABLEINPUT, "QX_UNCONNECTABLEINPUT", qx::kInputSide);
  qx::DeclareSignalPort(*this, QX_UNCONNECTABLEOUTPUT, "QX_UNCONNECTABLEOUTPUT", qx::kOutputSide);
  qx::DeclareSignalPort(*this, INPUTSIGNAL, "INPUTSIGNAL", qx::kInputSide);
  qx::DeclareSignalPort(*this, OUTPUTSIGNAL, "OUTPUTSIGNAL", qx::kOutputSide);
}

QX_GENERICSTRUCTURE::QX_GENERICSTRUCTURE(bool construct) {
  if (construct) Construct();
}

void QX_GENERICSTRUCTURE::Construct() {
  qx::Declare(*this, USERNOTES, "USERNOTES");
  qx::Declare(*this, COMPONENTLIST, "COMPONENTLIST");
}

QX_EXPORT_TYPE(GENERICMODEL)
QX_EXPORT_TYPE(GENERICSTREAM)
QX_EXPORT_TYPE(GENERICSTRUCTURE)
