// The host allocator, with a switch that lets tests make allocation fail.
#include <cstdlib>

#include "qxbase/host/qx_api.h"
#include "qxbase/runtime/allocation.h"
#include "qxbase/runtime/element_store.h"
#include "qxbase/runtime/host_driver.h"

namespace {
// Counts every allocation made by MyAllocate and every element placed in a store; never decreases.
long g_allocations = 0;
// Allocations not yet given back: rises with Made, falls with GivenBack.
long g_live = 0;
long g_allowedBeforeFailure = -1;  // negative: never fail
}  // namespace

namespace tevexp::allocation {
bool Allowed() {
  // Once the allowance reaches zero, every later request fails until the switch is reset or set
  // again.
  if (g_allowedBeforeFailure == 0) return false;
  if (g_allowedBeforeFailure > 0) --g_allowedBeforeFailure;
  return true;
}
void Made() {
  ++g_allocations;
  ++g_live;
}
void GivenBack() { --g_live; }
}  // namespace tevexp::allocation

extern "C" void* MyAllocate(std::size_t size) {
  if (!tevexp::allocation::Allowed()) return nullptr;
  // A zero-byte request still takes one byte, so it gets a distinct non-null pointer that is
  // counted like any other.
  void* storage = std::malloc(size == 0 ? 1 : size);
  if (storage) tevexp::allocation::Made();
  return storage;
}

extern "C" void MyFree(void* pointer) {
  if (!pointer) return;
  tevexp::allocation::GivenBack();
  std::free(pointer);
}

namespace tevexp {
// For example, with an allowance of 2, two requests succeed and the third and later fail.
void FailAllocationsAfter(long allowed) { g_allowedBeforeFailure = allowed; }
void ResetAllocationFailure() { g_allowedBeforeFailure = -1; }
long AllocationCount() { return g_allocations; }
long LiveAllocations() { return g_live; }
std::size_t MappedElementBytes() { return qx_detail::MappedBytesInUse(); }
}  // namespace tevexp
