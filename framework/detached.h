// What the library reads where the host gives it nothing, so that it never
// follows a null pointer:
//
// - Detached<T>(): the default T read through an unbound reference. Reading
//   it is part of the model's normal behaviour.
// - StandIn<T>(): the object handed out for one that could not be made (an
//   element or an instance whose storage failed). It takes no value, makes
//   nothing and is never dimensioned, and every hand-out is counted, so that
//   the operation that met it reports a failure instead of a result built on
//   it.
//
// An operation watches the count with MissingObjectWatch:
//
//   qx::MissingObjectWatch watch;
//   ... walk, read, assign ...
//   if (watch.Failed()) return qx::kObjectsMissing;
#pragma once

#include <atomic>
#include <type_traits>

#include "qxbase/framework/failures.h"
#include "qxbase/host/tevexp.h"

namespace qx {

// Counts the objects the library could not make: every failed instance and
// every stand-in handed out.
class QXLIB_API MissingObjects {
 public:
  static void Note() { s_count.fetch_add(1, std::memory_order_relaxed); }
  static unsigned long Count() { return s_count.load(std::memory_order_relaxed); }

 private:
  static std::atomic<unsigned long> s_count;
};

// Whether an object could not be made since the watch began.
class MissingObjectWatch {
 public:
  MissingObjectWatch() : m_start(MissingObjects::Count()) {}
  bool Failed() const { return MissingObjects::Count() != m_start; }

 private:
  unsigned long m_start;
};

// Whether the object is a stand-in or part of one (one of its members, an
// array element or a virtual's instance below it), or a stand-in is being
// built: nothing is to be made there.
QXLIB_API bool InsideStandIn(const QX_Containable* object);

namespace standin {
// The owner every stand-in hangs from: it marks the stand-ins.
QXLIB_API QX_Containable& Mark();
// Stand-ins being built just now (their members must make nothing).
QXLIB_API int& Building();

// T that refuses every value: assignments and values from outside alike.
template <class T, bool IsVarParam = std::is_base_of_v<QX_VarParam, T>>
class ReadOnly final : public T {
 public:
  ReadOnly() requires std::is_constructible_v<T, bool> : T(true) {}
  ReadOnly() requires(!std::is_constructible_v<T, bool>) : T() {}

 protected:
  bool TakeValue(const QX_Value&) override { return false; }
};
template <class T>
class ReadOnly<T, true> final : public T {
 public:
  ReadOnly() requires std::is_constructible_v<T, bool> : T(true) {}
  ReadOnly() requires(!std::is_constructible_v<T, bool>) : T() {}
  void SetCurrentValue(double) override {}

 protected:
  bool TakeValue(const QX_Value&) override { return false; }
};

// One stand-in per type, built on first need: its members make nothing while
// it is built, and it hangs from the mark afterwards.
template <class T>
struct Storage {
  struct Building {
    Building() { ++standin::Building(); }
  } building;
  ReadOnly<T> object;
  Storage() {
    --standin::Building();
    object.SetOwner(&Mark());
  }
};
}  // namespace standin

template <class T>
[[gnu::noinline]] T& Detached() {
  if constexpr (std::is_constructible_v<T, bool>) {
    static T instance(true);
    return instance;
  } else {
    static T instance;
    return instance;
  }
}

// The stand-in T for an object that could not be made; counted. Kept out of
// the lookups that fall back on it.
template <class T>
[[gnu::noinline, gnu::cold]] T& StandIn() {
  static standin::Storage<T> storage;
  MissingObjects::Note();
  return storage.object;
}

// A new T from the host allocator: built with the construct flag on when the
// type takes one, otherwise by its constructor without arguments. Null, with
// nothing constructed, when there is no storage; the failure is counted.
template <class T>
T* MakeInstance() {
  T* instance;
  if constexpr (std::is_constructible_v<T, bool>) {
    instance = new T(true);
  } else {
    instance = new T();
  }
  if (!instance) MissingObjects::Note();
  return instance;
}

// A new T for `owner` (an array making an element, a virtual its instance):
// null, counted, when the owner is part of a stand-in, which makes nothing.
template <class T>
T* MakeInstanceFor(const QX_Containable* owner) {
  if (InsideStandIn(owner)) {
    MissingObjects::Note();
    return nullptr;
  }
  return MakeInstance<T>();
}

}  // namespace qx
