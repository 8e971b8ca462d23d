// Where the host gives nothing (an unbound reference, an element that could
// not be allocated), the library reads a detached default object instead of
// following a null pointer.
#pragma once

#include <type_traits>

namespace qx {

template <class T>
T& Detached() {
  if constexpr (std::is_constructible_v<T, bool>) {
    static T instance(true);
    return instance;
  } else {
    static T instance;
    return instance;
  }
}

// A new T from the host allocator: built with the construct flag on when the
// type takes one, otherwise by its constructor without arguments. Null, with
// nothing constructed, when there is no storage.
template <class T>
T* MakeInstance() {
  if constexpr (std::is_constructible_v<T, bool>) {
    return new T(true);
  } else {
    return new T();
  }
}

}  // namespace qx
