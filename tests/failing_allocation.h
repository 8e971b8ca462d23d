// Makes an allocation of the test program's standard heap fail: storage the
// runtime takes for itself (std::vector and the like), which the host
// allocator's switch does not reach.
#pragma once

#include <cstddef>

namespace testing_heap {

// While it lives, one allocation of the standard heap throws std::bad_alloc:
// the next one of at least `bytes`, or the one `skipped` allocations on.
class FailingAllocation {
 public:
  explicit FailingAllocation(std::size_t bytes);
  struct After {
    long skipped;
  };
  explicit FailingAllocation(After after);
  ~FailingAllocation();
  FailingAllocation(const FailingAllocation&) = delete;
  FailingAllocation& operator=(const FailingAllocation&) = delete;
  // Whether that allocation was asked for, and failed.
  bool Failed() const;
};

// Allocations of the standard heap so far: how many a step takes, so that a
// sweep knows where to stop.
long Allocations();

// The next allocation a sweep makes fail: every one up to the 16th, then in
// steps of an eighth. A set-up or a series of lookups makes hundreds or
// thousands, and failing at each one would take minutes (under the
// sanitizers) while the steps still fail in every stretch of it.
inline long NextToFail(long skipped) { return skipped < 16 ? skipped + 1 : skipped + skipped / 8; }

}  // namespace testing_heap
