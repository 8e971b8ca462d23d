// The host base state of every container that has one, by address.
#include "qxbase/runtime/base_state.h"

#include <unordered_map>

namespace tevexp {

namespace {
std::unordered_map<const QX_Container*, HostBaseState>& States() {
  // Never destroyed: containers that outlive static destruction still forget
  // their state.
  static auto* states = new std::unordered_map<const QX_Container*, HostBaseState>;
  return *states;
}
}  // namespace

const HostBaseState& base_state::Read(const QX_Container& container) {
  static const HostBaseState defaults;
  auto& states = States();
  auto found = states.find(&container);
  return found == states.end() ? defaults : found->second;
}

HostBaseState& base_state::Write(const QX_Container& container) { return States()[&container]; }

void base_state::Forget(const QX_Container& container) { States().erase(&container); }

HostBaseState& HostState(const QX_Container& container) { return base_state::Write(container); }

}  // namespace tevexp
