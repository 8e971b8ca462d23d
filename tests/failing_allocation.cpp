// The test program's replacement of the global allocation functions: the
// standard heap, unless a FailingAllocation is waiting for its allocation.
// Kept in a file of its own, so that no caller sees through them.
#include "tests/failing_allocation.h"

#include <cstdlib>
#include <new>

namespace {
std::size_t g_failFrom = 0;  // the next allocation of at least this many bytes fails; 0: none
long g_failAfter = -1;       // the allocation after this many more fails; negative: none
bool g_failed = false;
long g_allocations = 0;

bool FailsNow(std::size_t size) {
  if (g_failFrom != 0 && size >= g_failFrom) {
    g_failFrom = 0;
    return true;
  }
  if (g_failAfter >= 0 && g_failAfter-- == 0) return true;
  return false;
}
}  // namespace

void* operator new(std::size_t size) {
  ++g_allocations;
  if (FailsNow(size)) {
    g_failed = true;
    throw std::bad_alloc();
  }
  if (void* storage = std::malloc(size == 0 ? 1 : size)) return storage;
  throw std::bad_alloc();
}
void operator delete(void* storage) noexcept { std::free(storage); }
void operator delete(void* storage, std::size_t) noexcept { std::free(storage); }

namespace testing_heap {

FailingAllocation::FailingAllocation(std::size_t bytes) {
  g_failed = false;
  g_failFrom = bytes;
}
FailingAllocation::FailingAllocation(After after) {
  g_failed = false;
  g_failAfter = after.skipped;
}
FailingAllocation::~FailingAllocation() {
  g_failFrom = 0;
  g_failAfter = -1;
}
bool FailingAllocation::Failed() const { return g_failed; }
long Allocations() { return g_allocations; }

}  // namespace testing_heap
