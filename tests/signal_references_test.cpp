// External references and virtual properties over the signal, connection,
// port-array and multiport types: the type name they report, bound or not.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "qxbase/framework/references.h"
#include "qxbase/runtime/host_driver.h"
#include "qxbase/types/multiport_types.h"
#include "qxbase/types/signal_types.h"

namespace {

// The two names one type reports: one through an external reference and one through a virtual
// property.
struct Reported {
  std::string external;
  std::string virtualBase;
};

// Both references are default-built and never bound, so the names come from the type parameter
// alone.
template <class T>
Reported NamesOf() {
  QX_External<T> external;
  QX_Virtual<T> property;
  return {external.ExternalTypeName(), property.VirtualBaseType()};
}

// Signals and connections report their own description string. Each port array reports the
// QX_Matrix container id, and each multiport reports the multiport base id.
TEST(SignalReferences, ExternalAndVirtualReportTheSameTypeName) {
  const std::string matrix = QX_Matrix::QX_ContainerId();
  const std::string multiport = QX_MULTIPORT_BaseType::QX_ContainerId();
  const std::vector<std::pair<Reported, std::string>> cases = {
      {NamesOf<QX_GENERICCONTROLSIGNAL>(), "Model GENERICCONTROLSIGNAL\t2006.5"},
      {NamesOf<QX_CONTROLSIGNAL>(), "Model CONTROLSIGNAL\t2006.5"},
      {NamesOf<QX_GENERICCONNECTION>(), "Model GENERICCONNECTION\t2006.5"},
      {NamesOf<QX_CONNECTION>(), "Model CONNECTION\t2006.5"},
      {NamesOf<QX_ARRAY_S<QX_CONTROLPORT, QX_CONTROLPORT>>(), matrix},
      {NamesOf<QX_ARRAY_S<QX_GENERICPORT, QX_GENERICPORT>>(), matrix},
      {NamesOf<QX_ARRAY_S<QX_CONNECTIONPORT, QX_CONNECTIONPORT>>(), matrix},
      {NamesOf<QX_QX_MICONTROLPORT>(), multiport},
      {NamesOf<QX_QX_MOCONTROLPORT>(), multiport},
      {NamesOf<QX_QX_MIOCONTROLPORT>(), multiport},
      {NamesOf<QX_QX_MIGENERICPORT>(), multiport},
      {NamesOf<QX_QX_MOGENERICPORT>(), multiport},
      {NamesOf<QX_QX_MIOGENERICPORT>(), multiport},
      {NamesOf<QX_QX_MICONNECTIONPORT>(), multiport},
      {NamesOf<QX_QX_MOCONNECTIONPORT>(), multiport},
      {NamesOf<QX_QX_MIOCONNECTIONPORT>(), multiport},
  };
  // SCOPED_TRACE labels any failure with the expected name, since the cases hold no type name of
  // their own.
  for (const auto& [reported, expected] : cases) {
    SCOPED_TRACE(expected);
    EXPECT_EQ(reported.external, expected);
    EXPECT_EQ(reported.virtualBase, expected);
  }
}

// Bind returns false for a control signal and true for a connection. After that, dereferencing the
// reference yields the bound object itself.
TEST(SignalReferences, AConnectionReferenceAcceptsOnlyConnections) {
  QX_External<QX_GENERICCONNECTION> reference;
  QX_CONNECTION connection;
  QX_CONTROLSIGNAL signal;
  EXPECT_FALSE(tevexp::Bind(reference, &signal));
  ASSERT_TRUE(tevexp::Bind(reference, &connection));
  EXPECT_EQ(&*reference, &connection);
}

// NewDefaultVirtual hands back a new object that the caller deletes. The signal comes with a
// reference count of 0 and its three declared properties, and the port array starts with no ports.
TEST(SignalReferences, AVirtualDefaultSignalHasItsEndsDeclared) {
  QX_Virtual<QX_CONTROLSIGNAL> property;
  QX_Type* made = property.NewDefaultVirtual();
  auto* signal = dynamic_cast<QX_CONTROLSIGNAL*>(made);
  ASSERT_NE(signal, nullptr);
  EXPECT_EQ(signal->RefCount(), 0u);
  EXPECT_EQ(signal->Properties().size(), 3u);
  delete made;

  QX_Virtual<QX_ARRAY_S<QX_CONNECTIONPORT, QX_CONNECTIONPORT>> ports;
  QX_Type* array = ports.NewDefaultVirtual();
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(array->PortCount(false), 0);
  delete array;
}

}  // namespace
