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

}  // namespace testing_heap
