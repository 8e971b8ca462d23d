// Storage for the elements of one array, side by side in the order of their
// places in the grid of the array's declared sets: a walk over neighbouring
// index values reads neighbouring memory, whatever order the elements were
// made in. The storage of the whole grid is reserved with the first element;
// a large grid is mapped, so the pages of places never used cost nothing.
//
// Placement is the runtime's own business: an element placed here is an
// object like any other, made by the array's NewElement and destroyed with
// delete. The allocation of its object is the first one after the array
// names its place (NextPlace), and delete hands its storage back here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qx_detail {

class ElementStore {
 public:
  static constexpr int kMaxIndices = 4;

  // A store for a grid of these sizes; null when the grid is too large to
  // reserve.
  static ElementStore* Make(int indices, const std::int64_t* sizes);
  // The array is done with the store: it goes once its last element has.
  static void Detach(ElementStore* store);
  // Takes storage back when it is a store's; false when it is not.
  static bool GiveBack(void* storage);

  // Whether the store is for a grid of these sizes.
  bool Fits(int indices, const std::int64_t* sizes) const;
  // Where an object of `size` bytes for `place` goes: the store, when the
  // place is in the grid and free and the object is the size of those placed
  // before; nowhere, when the store's storage cannot be had; elsewhere (the
  // heap) otherwise. Allocates nothing but the store's storage, and throws
  // nothing: it runs inside an allocation function that may not.
  enum class Placement { kHere, kNowhere, kElsewhere };
  Placement PlaceFor(std::int64_t place, std::size_t size) noexcept;
  // The storage at a place that PlaceFor gave to the store.
  void* Place(std::int64_t place);

 private:
  ElementStore() = default;
  ~ElementStore();
  // Storage for every place; false when it cannot be had.
  bool Reserve(std::size_t slot) noexcept;
  void Free(std::int64_t place);

  int m_indices = 0;
  std::int64_t m_sizes[kMaxIndices] = {};
  std::int64_t m_places = 0;
  std::size_t m_slot = 0;  // bytes per place, once the first element is placed
  char* m_storage = nullptr;
  std::size_t m_bytes = 0;
  bool m_mapped = false;
  std::vector<std::uint64_t> m_taken;  // one bit per place
  std::int64_t m_live = 0;
  bool m_detached = false;
};

// Where the next element object is to be placed; no store when it is not.
struct PendingPlace {
  ElementStore* store = nullptr;
  std::int64_t place = 0;
};
PendingPlace& NextPlace();
// Bytes of the objects placed in mapped stores.
std::size_t MappedBytesInUse();

}  // namespace qx_detail
