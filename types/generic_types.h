// The generic model, stream and structure: notes, a component list and, for
// the two models, signal ports.
#pragma once

#include "framework/type_frame.h"
#include "types/ports.h"

QX_DECLARE_EXPORTS(GENERICMODEL)
QX_DECLARE_EXPORTS(GENERICSTREAM)
QX_DECLARE_EXPORTS(GENERICSTRUCTURE)

class QXLIB_API QX_GENERICMODEL : public qx::TypeFrame<QX_GENERICMODEL, QX_ModelTypeEx> {
 public:
  explicit QX_GENERICMODEL(bool construct = true);
  QX_GENERICMODEL& operator=(const QX_GENERICMODEL&) = default;
  static const char* QX_ContainerId() { return "Model GENERICMODEL\t2006.5"; }
  void Construct();
  QX_COMPONENTLISTNAME* ComponentList() override { return &COMPONENTLIST; }

  QX_STRINGPARAMETER USERNOTES{true};
  QX_COMPONENTLISTNAME COMPONENTLIST;
  QX_CONTROLPORT INPUTSIGNAL{true};
  QX_CONTROLPORT OUTPUTSIGNAL{true};
};

// A stream's component list is declared, but the host base answers
// ComponentList for it.
class QXLIB_API QX_GENERICSTREAM : public qx::TypeFrame<QX_GENERICSTREAM, QX_ModelTypeEx> {
 public:
  explicit QX_GENERICSTREAM(bool construct = true);
  QX_GENERICSTREAM& operator=(const QX_GENERICSTREAM&) = default;
  static const char* QX_ContainerId() { return "Model GENERICSTREAM\t2006.5"; }
  void Construct();

  QX_STRINGPARAMETER USERNOTES{true};
  QX_COMPONENTLISTNAME COMPONENTLIST;
  QX_CONTROLPORT QX_UNCONNECTABLEINPUT{true};
  QX_CONTROLPORT QX_UNCONNECTABLEOUTPUT{true};
  QX_CONTROLPORT INPUTSIGNAL{true};
  QX_CONTROLPORT OUTPUTSIGNAL{true};
};

class QXLIB_API QX_GENERICSTRUCTURE : public qx::TypeFrame<QX_GENERICSTRUCTURE, QX_StructureTypeEx> {
 public:
  explicit QX_GENERICSTRUCTURE(bool construct = true);
  QX_GENERICSTRUCTURE& operator=(const QX_GENERICSTRUCTURE&) = default;
  static const char* QX_ContainerId() { return "Structure GENERICSTRUCTURE\t2006.5"; }
  void Construct();
  QX_COMPONENTLISTNAME* ComponentList() override { return &COMPONENTLIST; }

  QX_STRINGPARAMETER USERNOTES{true};
  QX_COMPONENTLISTNAME COMPONENTLIST;
};
