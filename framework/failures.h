// The negative results the library's own operations give. The host treats any
// negative result as a failure; the codes tell a reader of a log why.
#pragma once

namespace qx {

// An equation walk met more or fewer equation instances or pattern entries
// than were registered (the values it reads changed since), or the host
// refused a write.
constexpr int kWalkMismatch = -1;
// An object could not be made during the operation (it met a stand-in), or
// the standard heap had no storage for it.
constexpr int kObjectsMissing = -2;
// A layout, or a loop of an equation walk, beyond the limits a domain lays out.
constexpr int kBeyondLayoutLimits = -3;
// Nothing registered to work to: the set-up (or, for the Jacobian, the
// pattern) failed or has not run.
constexpr int kNothingRegistered = -4;

}  // namespace qx
