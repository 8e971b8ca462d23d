// The host base state of every container that has one, by address.
#include "qxbase/runtime/base_state.h"

#include <unordered_map>

namespace tevexp {

namespace {
using StateMap = std::unordered_map<const QX_Container*, HostBaseState>;
// Made with the first state written, so that a container going (a destructor,
// which may not throw) never has to make it. Never destroyed: containers that
// outlive static destruction still forget their state.
StateMap* g_states = nullptr;
}  // namespace

const HostBaseState& base_state::Read(const QX_Container& container) {
  static const HostBaseState defaults;
  if (!g_states) return defaults;
  auto found = g_states->find(&container);
  return found == g_states->end() ? defaults : found->second;
}

HostBaseState& base_state::Write(const QX_Container& container) {
  if (!g_states) g_states = new StateMap;
  return (*g_states)[&container];
}

void base_state::Forget(const QX_Container& container) {
  if (g_states) g_states->erase(&container);
}

HostBaseState& HostState(const QX_Container& container) { return base_state::Write(container); }

}  // namespace tevexp
