// Where the host base operations keep what tests steer and count: beside the
// containers, not in them, so that the interface the library is written
// against carries none of it.
#pragma once

#include "qxbase/runtime/host_driver.h"

namespace tevexp::base_state {

// The container's state; the defaults when it has none.
const HostBaseState& Read(const QX_Container& container);
// The container's state, made on first use.
HostBaseState& Write(const QX_Container& container);
// Drops the container's state (it is being destroyed).
void Forget(const QX_Container& container);

}  // namespace tevexp::base_state
