// Makes an allocation of the test program's standard heap fail: storage the
// runtime takes for itself (std::vector and the like), which the host
// allocator's switch does not reach.
#pragma once

#include <cstddef>

namespace testing_heap {

// While it lives, the next allocation of at least `bytes` throws
// std::bad_alloc.
class FailingAllocation {
 public:
  explicit FailingAllocation(std::size_t bytes);
  ~FailingAllocation();
  FailingAllocation(const FailingAllocation&) = delete;
  FailingAllocation& operator=(const FailingAllocation&) = delete;
  // Whether that allocation was asked for, and failed.
  bool Failed() const;
};

}  // namespace testing_heap
