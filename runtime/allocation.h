// The host allocator's accounting, shared with the element stores, which hand
// out storage of their own: every element they place counts as an
// allocation, and obeys the switch that lets tests make allocation fail.
#pragma once

namespace tevexp::allocation {

// Whether the next allocation may succeed (the switch's allowance is used up
// by asking).
bool Allowed();
// One allocation made, or given back.
void Made();
void GivenBack();

}  // namespace tevexp::allocation
