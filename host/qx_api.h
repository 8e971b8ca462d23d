// Export conventions and the host allocator.
#pragma once

#include <cstddef>

#define QX_VISIBLE __attribute__((visibility("default")))

// Classes and functions of the host runtime.
#define TEVEXP_API QX_VISIBLE
// Classes and functions of the model library.
#define QXLIB_API QX_VISIBLE

extern "C" {
// The host allocator: storage or null.
TEVEXP_API void* MyAllocate(std::size_t size);
// Gives storage from MyAllocate back; null is ignored.
TEVEXP_API void MyFree(void* pointer);
}
