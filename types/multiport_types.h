// The nine multiport types: three per port type, alike in everything but
// their names ("MI", "MO", "MIO" say nothing to the library; a multiport has
// whatever direction the host sets on it).
#pragma once

#include "framework/multiport.h"
#include "types/ports.h"

// The port arrays and multiport templates over the three port types live in
// the library, exported (declared here, before any use instantiates them).
extern template class QX_ARRAY_S<QX_CONTROLPORT, QX_CONTROLPORT>;
extern template class QX_ARRAY_S<QX_GENERICPORT, QX_GENERICPORT>;
extern template class QX_ARRAY_S<QX_CONNECTIONPORT, QX_CONNECTIONPORT>;
extern template class QX_MULTIPORT<QX_CONTROLPORT>;
extern template class QX_MULTIPORT<QX_GENERICPORT>;
extern template class QX_MULTIPORT<QX_CONNECTIONPORT>;

namespace qx {

// A multiport type adds only its own name to its template instance.
template <class Self, class Port>
class QXLIB_API NamedMultiport : public QX_MULTIPORT<Port> {
 public:
  Self& operator*() { return static_cast<Self&>(*this); }
};

}  // namespace qx

class QXLIB_API QX_QX_MICONTROLPORT : public qx::NamedMultiport<QX_QX_MICONTROLPORT, QX_CONTROLPORT> {};
class QXLIB_API QX_QX_MOCONTROLPORT : public qx::NamedMultiport<QX_QX_MOCONTROLPORT, QX_CONTROLPORT> {};
class QXLIB_API QX_QX_MIOCONTROLPORT : public qx::NamedMultiport<QX_QX_MIOCONTROLPORT, QX_CONTROLPORT> {};
class QXLIB_API QX_QX_MIGENERICPORT : public qx::NamedMultiport<QX_QX_MIGENERICPORT, QX_GENERICPORT> {};
class QXLIB_API QX_QX_MOGENERICPORT : public qx::NamedMultiport<QX_QX_MOGENERICPORT, QX_GENERICPORT> {};
class QXLIB_API QX_QX_MIOGENERICPORT : public qx::NamedMultiport<QX_QX_MIOGENERICPORT, QX_GENERICPORT> {};
class QXLIB_API QX_QX_MICONNECTIONPORT
    : public qx::NamedMultiport<QX_QX_MICONNECTIONPORT, QX_CONNECTIONPORT> {};
class QXLIB_API QX_QX_MOCONNECTIONPORT
    : public qx::NamedMultiport<QX_QX_MOCONNECTIONPORT, QX_CONNECTIONPORT> {};
class QXLIB_API QX_QX_MIOCONNECTIONPORT
    : public qx::NamedMultiport<QX_QX_MIOCONNECTIONPORT, QX_CONNECTIONPORT> {};
