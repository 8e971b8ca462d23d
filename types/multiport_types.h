// The nine multiport types: three per port type, alike in everything but
// their names ("MI", "MO", "MIO" say nothing to the library; a multiport has
// whatever direction the host sets on it).
#pragma once

#include "qxbase/framework/multiport.h"
#include "qxbase/types/ports.h"

// The port arrays and multiport templates over the three port types live in
// the library, exported (declared here, before any use instantiates them).
extern template class QX_ARRAY_S<QX_CONTROLPORT, QX_CONTROLPORT>;
extern template class QX_ARRAY_S<QX_GENERICPORT, QX_GENERICPORT>;
extern template class QX_ARRAY_S<QX_CONNECTIONPORT, QX_CONNECTIONPORT>;
extern template class QX_MULTIPORT<QX_CONTROLPORT>;
extern template class QX_MULTIPORT<QX_GENERICPORT>;
extern template class QX_MULTIPORT<QX_CONNECTIONPORT>;

// A multiport type adds only its own name to its template instance. Its
// members are declared here and defined in the library, so that a caller
// compiled apart links to the library's.
#define QX_MULTIPORT_TYPE(NAME, PORT)                \
  class QXLIB_API NAME : public QX_MULTIPORT<PORT> { \
   public:                                           \
    NAME();                                          \
    ~NAME() override;                                \
    NAME& operator=(const NAME& other);              \
    NAME& operator*();                               \
  }

QX_MULTIPORT_TYPE(QX_QX_MICONTROLPORT, QX_CONTROLPORT);
QX_MULTIPORT_TYPE(QX_QX_MOCONTROLPORT, QX_CONTROLPORT);
QX_MULTIPORT_TYPE(QX_QX_MIOCONTROLPORT, QX_CONTROLPORT);
QX_MULTIPORT_TYPE(QX_QX_MIGENERICPORT, QX_GENERICPORT);
QX_MULTIPORT_TYPE(QX_QX_MOGENERICPORT, QX_GENERICPORT);
QX_MULTIPORT_TYPE(QX_QX_MIOGENERICPORT, QX_GENERICPORT);
QX_MULTIPORT_TYPE(QX_QX_MICONNECTIONPORT, QX_CONNECTIONPORT);
QX_MULTIPORT_TYPE(QX_QX_MOCONNECTIONPORT, QX_CONNECTIONPORT);
QX_MULTIPORT_TYPE(QX_QX_MIOCONNECTIONPORT, QX_CONNECTIONPORT);

#undef QX_MULTIPORT_TYPE
