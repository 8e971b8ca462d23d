/*
 * Defines the generic model, stream and structure types. Each constructor declares properties only
 * when its flag is on; Construct declares them in a fixed order, and that order is what the
 * declaration listing reports. All three declare notes and a component list; the model adds one
 * input and one output signal port, the stream adds two unconnectable ports before its own pair.
 * The model and the structure answer ComponentList with their own member; the stream does not
 * override it. The type frames and the external and virtual reference templates are instantiated
 * here.
 */
#include "qxbase/types/generic_types.h"

#include "qxbase/framework/declare.h"

// Explicit instantiation emits the frames' members in this library.
template class qx::TypeFrame<QX_GENERICMODEL, QX_ModelTypeEx>;
template class qx::TypeFrame<QX_GENERICSTREAM, QX_ModelTypeEx>;
template class qx::TypeFrame<QX_GENERICSTRUCTURE, QX_StructureTypeEx>;

// With the flag off nothing is declared; Construct can be called later to declare the same list.
QX_GENERICMODEL::QX_GENERICMODEL(bool construct) {
  if (construct) Construct();
}
QX_GENERICMODEL::~QX_GENERICMODEL() = default;
// Defaulted assignment copies every member.
QX_GENERICMODEL& QX_GENERICMODEL::operator=(const QX_GENERICMODEL& other) = default;
const char* QX_GENERICMODEL::QX_ContainerId() { return "Model GENERICMODEL\t2006.5"; }
QX_COMPONENTLISTNAME* QX_GENERICMODEL::ComponentList() { return &COMPONENTLIST; }

void QX_GENERICMODEL::Construct() {
  qx::Declare(*this, USERNOTES, "USERNOTES");
  qx::Declare(*this, COMPONENTLIST, "COMPONENTLIST");
  // Signal ports are declared with their side rather than through the plain declaration.
  qx::DeclareSignalPort(*this, INPUTSIGNAL, "INPUTSIGNAL", qx::kInputSide);
  qx::DeclareSignalPort(*this, OUTPUTSIGNAL, "OUTPUTSIGNAL", qx::kOutputSide);
}

QX_GENERICSTREAM::QX_GENERICSTREAM(bool construct) {
  if (construct) Construct();
}
QX_GENERICSTREAM::~QX_GENERICSTREAM() = default;
QX_GENERICSTREAM& QX_GENERICSTREAM::operator=(const QX_GENERICSTREAM& other) = default;
const char* QX_GENERICSTREAM::QX_ContainerId() { return "Model GENERICSTREAM\t2006.5"; }

void QX_GENERICSTREAM::Construct() {
  qx::Declare(*this, USERNOTES, "USERNOTES");
  qx::Declare(*this, COMPONENTLIST, "COMPONENTLIST");
  // The unconnectable ports are declared before INPUTSIGNAL and OUTPUTSIGNAL, so they come first
  // in the listing.
  qx::DeclareSignalPort(*this, QX_UNCONNECTABLEINPUT, "QX_UNCONNECTABLEINPUT", qx::kInputSide);
  qx::DeclareSignalPort(*this, QX_UNCONNECTABLEOUTPUT, "QX_UNCONNECTABLEOUTPUT", qx::kOutputSide);
  qx::DeclareSignalPort(*this, INPUTSIGNAL, "INPUTSIGNAL", qx::kInputSide);
  qx::DeclareSignalPort(*this, OUTPUTSIGNAL, "OUTPUTSIGNAL", qx::kOutputSide);
}

QX_GENERICSTRUCTURE::QX_GENERICSTRUCTURE(bool construct) {
  if (construct) Construct();
}
QX_GENERICSTRUCTURE::~QX_GENERICSTRUCTURE() = default;
QX_GENERICSTRUCTURE& QX_GENERICSTRUCTURE::operator=(const QX_GENERICSTRUCTURE& other) = default;
const char* QX_GENERICSTRUCTURE::QX_ContainerId() { return "Structure GENERICSTRUCTURE\t2006.5"; }
QX_COMPONENTLISTNAME* QX_GENERICSTRUCTURE::ComponentList() { return &COMPONENTLIST; }

void QX_GENERICSTRUCTURE::Construct() {
  qx::Declare(*this, USERNOTES, "USERNOTES");
  qx::Declare(*this, COMPONENTLIST, "COMPONENTLIST");
}

QX_EXPORT_TYPE(GENERICMODEL)
QX_EXPORT_TYPE(GENERICSTREAM)
QX_EXPORT_TYPE(GENERICSTRUCTURE)

template class QX_External<QX_GENERICMODEL>;
// Instantiations for binding to an existing object of a type and for making a new default one.
template class QX_Virtual<QX_GENERICMODEL>;
template class QX_External<QX_GENERICSTREAM>;
template class QX_Virtual<QX_GENERICSTREAM>;
template class QX_External<QX_GENERICSTRUCTURE>;
template class QX_Virtual<QX_GENERICSTRUCTURE>;
