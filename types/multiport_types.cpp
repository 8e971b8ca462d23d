// The port arrays and multiport templates over the three port types, the nine
// multiport types, and external references and virtual properties over the
// arrays and the multiport types, exported for models outside the library.
#include "qxbase/types/multiport_types.h"

#include "qxbase/framework/references.h"

// These definitions answer the extern declarations in the header: each port array is instantiated
// here, once, for each of the three port types.
template class QX_ARRAY_S<QX_CONTROLPORT, QX_CONTROLPORT>;
template class QX_ARRAY_S<QX_GENERICPORT, QX_GENERICPORT>;
template class QX_ARRAY_S<QX_CONNECTIONPORT, QX_CONNECTIONPORT>;

// The multiport templates follow the arrays, over the same three port types in the same order.
template class QX_MULTIPORT<QX_CONTROLPORT>;
template class QX_MULTIPORT<QX_GENERICPORT>;
template class QX_MULTIPORT<QX_CONNECTIONPORT>;

// The constructor builds the template instance, which declares "CONNECTION";
// destructor and assignment are the instance's.
#define QX_MULTIPORT_TYPE_MEMBERS(NAME)                    \
  NAME::NAME() = default;                                  \
  NAME::~NAME() = default;                                 \
  NAME& NAME::operator=(const NAME& other) = default;      \
  NAME& NAME::operator*() { return *this; }

// Each expansion defines one type's four members out of line, so the library holds their code.
// operator* returns the object itself: for a multiport m, both *m and **m name m, not a copy.
QX_MULTIPORT_TYPE_MEMBERS(QX_QX_MICONTROLPORT)
QX_MULTIPORT_TYPE_MEMBERS(QX_QX_MOCONTROLPORT)
QX_MULTIPORT_TYPE_MEMBERS(QX_QX_MIOCONTROLPORT)
QX_MULTIPORT_TYPE_MEMBERS(QX_QX_MIGENERICPORT)
QX_MULTIPORT_TYPE_MEMBERS(QX_QX_MOGENERICPORT)
QX_MULTIPORT_TYPE_MEMBERS(QX_QX_MIOGENERICPORT)
QX_MULTIPORT_TYPE_MEMBERS(QX_QX_MICONNECTIONPORT)
QX_MULTIPORT_TYPE_MEMBERS(QX_QX_MOCONNECTIONPORT)
QX_MULTIPORT_TYPE_MEMBERS(QX_QX_MIOCONNECTIONPORT)

template class QX_External<QX_ARRAY_S<QX_CONTROLPORT, QX_CONTROLPORT>>;
// External references over the three arrays come first, then virtual properties over the same
// three, in the port order used above.
template class QX_External<QX_ARRAY_S<QX_GENERICPORT, QX_GENERICPORT>>;
template class QX_External<QX_ARRAY_S<QX_CONNECTIONPORT, QX_CONNECTIONPORT>>;
template class QX_Virtual<QX_ARRAY_S<QX_CONTROLPORT, QX_CONTROLPORT>>;
template class QX_Virtual<QX_ARRAY_S<QX_GENERICPORT, QX_GENERICPORT>>;
template class QX_Virtual<QX_ARRAY_S<QX_CONNECTIONPORT, QX_CONNECTIONPORT>>;

// There are nine external references, one per multiport type, and below them nine virtual
// properties in the same order. A new multiport type needs a line in each run as well as a macro
// line above.
template class QX_External<QX_QX_MICONTROLPORT>;
template class QX_External<QX_QX_MOCONTROLPORT>;
template class QX_External<QX_QX_MIOCONTROLPORT>;
template class QX_External<QX_QX_MIGENERICPORT>;
template class QX_External<QX_QX_MOGENERICPORT>;
template class QX_External<QX_QX_MIOGENERICPORT>;
template class QX_External<QX_QX_MICONNECTIONPORT>;
template class QX_External<QX_QX_MOCONNECTIONPORT>;
template class QX_External<QX_QX_MIOCONNECTIONPORT>;
template class QX_Virtual<QX_QX_MICONTROLPORT>;
template class QX_Virtual<QX_QX_MOCONTROLPORT>;
template class QX_Virtual<QX_QX_MIOCONTROLPORT>;
template class QX_Virtual<QX_QX_MIGENERICPORT>;
template class QX_Virtual<QX_QX_MOGENERICPORT>;
template class QX_Virtual<QX_QX_MIOGENERICPORT>;
template class QX_Virtual<QX_QX_MICONNECTIONPORT>;
template class QX_Virtual<QX_QX_MOCONNECTIONPORT>;
template class QX_Virtual<QX_QX_MIOCONNECTIONPORT>;
