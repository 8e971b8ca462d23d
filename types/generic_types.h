// The generic model, stream and structure: notes, a component list and, for
// the two models, signal ports.
#pragma once

#include "qxbase/framework/references.h"
#include "qxbase/framework/type_frame.h"
#include "qxbase/types/ports.h"

QX_DECLARE_EXPORTS(GENERICMODEL)
QX_DECLARE_EXPORTS(GENERICSTREAM)
QX_DECLARE_EXPORTS(GENERICSTRUCTURE)
// The frame's operations are exported with each class.
extern template class QXLIB_API qx::TypeFrame<QX_GENERICMODEL, QX_ModelTypeEx>;
extern template class QXLIB_API qx::TypeFrame<QX_GENERICSTREAM, QX_ModelTypeEx>;
// The structure's frame sits on QX_StructureTypeEx, while the two models' frames sit on
// QX_ModelTypeEx.
extern template class QXLIB_API qx::TypeFrame<QX_GENERICSTRUCTURE, QX_StructureTypeEx>;

class QXLIB_API QX_GENERICMODEL : public qx::TypeFrame<QX_GENERICMODEL, QX_ModelTypeEx> {
 public:
  explicit QX_GENERICMODEL(bool construct = true);
  ~QX_GENERICMODEL() override;
  QX_GENERICMODEL& operator=(const QX_GENERICMODEL& other);
  static const char* QX_ContainerId();
  void Construct();
  // Hands the host a pointer to the COMPONENTLIST member, which is valid as long as the model
  // lives.
  QX_COMPONENTLISTNAME* ComponentList() override;

  // The braces pass true as the member's construct flag. Members are built in declaration order,
  // before any code in the model's constructor body runs.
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
  ~QX_GENERICSTREAM() override;
  QX_GENERICSTREAM& operator=(const QX_GENERICSTREAM& other);
  static const char* QX_ContainerId();
  void Construct();

  QX_STRINGPARAMETER USERNOTES{true};
  QX_COMPONENTLISTNAME COMPONENTLIST;
  // The stream has two control ports more than the model, declared ahead of its signal ports and
  // so built before them.
  QX_CONTROLPORT QX_UNCONNECTABLEINPUT{true};
  QX_CONTROLPORT QX_UNCONNECTABLEOUTPUT{true};
  QX_CONTROLPORT INPUTSIGNAL{true};
  QX_CONTROLPORT OUTPUTSIGNAL{true};
};

class QXLIB_API QX_GENERICSTRUCTURE : public qx::TypeFrame<QX_GENERICSTRUCTURE, QX_StructureTypeEx> {
 public:
  explicit QX_GENERICSTRUCTURE(bool construct = true);
  ~QX_GENERICSTRUCTURE() override;
  QX_GENERICSTRUCTURE& operator=(const QX_GENERICSTRUCTURE& other);
  static const char* QX_ContainerId();
  void Construct();
  QX_COMPONENTLISTNAME* ComponentList() override;

  // The structure carries notes and a component list but no ports.
  QX_STRINGPARAMETER USERNOTES{true};
  QX_COMPONENTLISTNAME COMPONENTLIST;
};

// Declared extern here, so units that include this header do not instantiate these themselves.
extern template class QXLIB_API QX_External<QX_GENERICMODEL>;
extern template class QXLIB_API QX_Virtual<QX_GENERICMODEL>;
extern template class QXLIB_API QX_External<QX_GENERICSTREAM>;
extern template class QXLIB_API QX_Virtual<QX_GENERICSTREAM>;
extern template class QXLIB_API QX_External<QX_GENERICSTRUCTURE>;
extern template class QXLIB_API QX_Virtual<QX_GENERICSTRUCTURE>;
