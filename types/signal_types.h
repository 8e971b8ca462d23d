// Control signals and connections: models with a source and a destination
// port. The two pairs differ only in the port type of their ends and in how
// they mark those ends once declared.
#pragma once

#include "qxbase/framework/declare.h"
#include "qxbase/framework/type_frame.h"
#include "qxbase/types/ports.h"

QX_DECLARE_EXPORTS(GENERICCONTROLSIGNAL)
QX_DECLARE_EXPORTS(CONTROLSIGNAL)
QX_DECLARE_EXPORTS(GENERICCONNECTION)
QX_DECLARE_EXPORTS(CONNECTION)

namespace qx {

// How a two-ended model marks its end ports right after declaring them.
enum class EndMarking {
  NotExported,     // signal ends stay out of the exports
  ConnectionHost,  // connection ends, both of them, get host port type 4
};

constexpr int kConnectionEndHostPortType = 4;

// USERNOTES, then SOURCE on the input side and DEST on the output side.
template <class Self, class Port, EndMarking Marking>
class QXLIB_API TwoEndedModel : public TypeFrame<Self, QX_ModelTypeEx> {
 public:
  QX_STRINGPARAMETER USERNOTES{true};
  Port SOURCE{true};
  Port DEST{true};

 protected:
  void DeclareProperties() {
    Declare(*this, USERNOTES, "USERNOTES");
    MarkEnd(Declare(*this, SOURCE, "SOURCE", nullptr, kInputSide));
    MarkEnd(Declare(*this, DEST, "DEST", nullptr, kOutputSide));
  }

 private:
  static void MarkEnd(QX_Type* end) {
    if constexpr (Marking == EndMarking::NotExported) end->UnsetIsToBeExported();
    else end->HostPortType(kConnectionEndHostPortType);
  }
};

}  // namespace qx

class QXLIB_API QX_GENERICCONTROLSIGNAL
    : public qx::TwoEndedModel<QX_GENERICCONTROLSIGNAL, QX_CONTROLPORT, qx::EndMarking::NotExported> {
 public:
  explicit QX_GENERICCONTROLSIGNAL(bool construct = true);
  ~QX_GENERICCONTROLSIGNAL() override;
  QX_GENERICCONTROLSIGNAL& operator=(const QX_GENERICCONTROLSIGNAL& other);
  static const char* QX_ContainerId();
  void Construct();
};

class QXLIB_API QX_GENERICCONNECTION
    : public qx::TwoEndedModel<QX_GENERICCONNECTION, QX_CONNECTIONPORT, qx::EndMarking::ConnectionHost> {
 public:
  explicit QX_GENERICCONNECTION(bool construct = true);
  ~QX_GENERICCONNECTION() override;
  QX_GENERICCONNECTION& operator=(const QX_GENERICCONNECTION& other);
  static const char* QX_ContainerId();
  void Construct();
};

// The derived pair: an identity of their own over the generic types, whose
// properties they declare through the base's Construct.
class QXLIB_API QX_CONTROLSIGNAL : public qx::TypeFrame<QX_CONTROLSIGNAL, QX_GENERICCONTROLSIGNAL> {
 public:
  explicit QX_CONTROLSIGNAL(bool construct = true);
  ~QX_CONTROLSIGNAL() override;
  QX_CONTROLSIGNAL& operator=(const QX_CONTROLSIGNAL& other);
  static const char* QX_ContainerId();
  void Construct();
};

class QXLIB_API QX_CONNECTION : public qx::TypeFrame<QX_CONNECTION, QX_GENERICCONNECTION> {
 public:
  explicit QX_CONNECTION(bool construct = true);
  ~QX_CONNECTION() override;
  QX_CONNECTION& operator=(const QX_CONNECTION& other);
  static const char* QX_ContainerId();
  void Construct();
};
