// Element stores: the grid's storage, the places taken, and the stores by
// address so that delete can tell their storage from the heap's.
#include "qxbase/runtime/element_store.h"

#include <sys/mman.h>

#include <cstdlib>
#include <iterator>
#include <map>
#include <new>

#include "qxbase/runtime/allocation.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QX_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QX_ADDRESS_SANITIZER 1
#endif
#ifdef QX_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
// Free places read as freed memory, so that a use after delete is caught as
// it is for heap objects.
#define QX_POISON(address, bytes) ASAN_POISON_MEMORY_REGION(address, bytes)
#define QX_UNPOISON(address, bytes) ASAN_UNPOISON_MEMORY_REGION(address, bytes)
#else
#define QX_POISON(address, bytes) ((void)(address), (void)(bytes))
#define QX_UNPOISON(address, bytes) ((void)(address), (void)(bytes))
#endif

namespace qx_detail {

namespace {

// Grids beyond these get no store; their elements come from the heap.
constexpr std::int64_t kMaxPlaces = std::int64_t(1) << 26;
constexpr std::size_t kMaxBytes = std::size_t(1) << 34;
// From this size on, storage is mapped rather than taken from the heap.
constexpr std::size_t kMapFrom = std::size_t(1) << 18;
constexpr std::size_t kAlignment = alignof(std::max_align_t);

// Stores holding storage, by the address where it starts: made with the
// first store's storage, so that giving storage back (in operator delete,
// which may not throw) never has to make it. Never destroyed: elements that
// outlive static destruction still give their storage back.
using StoreMap = std::map<const char*, ElementStore*>;
StoreMap* g_stores = nullptr;
StoreMap& StoresToAddTo() {
  if (!g_stores) g_stores = new StoreMap;
  return *g_stores;
}

}  // namespace

namespace {
std::size_t g_mappedBytesInUse = 0;
}  // namespace

std::size_t MappedBytesInUse() { return g_mappedBytesInUse; }

PendingPlace& NextPlace() {
  static PendingPlace next;
  return next;
}

ElementStore* ElementStore::Make(int indices, const std::int64_t* sizes) {
  if (indices < 1 || indices > kMaxIndices) return nullptr;
  std::int64_t places = 1;
  for (int k = 0; k < indices; ++k) {
    if (sizes[k] < 1 || sizes[k] > kMaxPlaces) return nullptr;
    places *= sizes[k];
    if (places > kMaxPlaces) return nullptr;
  }
  auto* store = new ElementStore;
  store->m_indices = indices;
  for (int k = 0; k < indices; ++k) store->m_sizes[k] = sizes[k];
  store->m_places = places;
  return store;
}

void ElementStore::Detach(ElementStore* store) {
  if (!store) return;
  store->m_detached = true;
  if (store->m_live == 0) delete store;
}

ElementStore::~ElementStore() {
  if (!m_storage) return;
  g_stores->erase(m_storage);
  QX_UNPOISON(m_storage, m_bytes);
  if (m_mapped) munmap(m_storage, m_bytes);
  else std::free(m_storage);
}

bool ElementStore::Fits(int indices, const std::int64_t* sizes) const {
  if (indices != m_indices) return false;
  for (int k = 0; k < indices; ++k) {
    if (sizes[k] != m_sizes[k]) return false;
  }
  return true;
}

// Storage for every place of the grid, at `slot` bytes a place, with its
// record of places taken and its entry among the stores; all or nothing.
bool ElementStore::Reserve(std::size_t slot) noexcept {
  const std::size_t bytes = static_cast<std::size_t>(m_places) * slot;
  const bool mapped = bytes >= kMapFrom;
  char* storage;
  if (mapped) {
    void* map = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (map == MAP_FAILED) return false;
    storage = static_cast<char*>(map);
  } else {
    storage = static_cast<char*>(std::aligned_alloc(kAlignment, bytes));
    if (!storage) return false;
  }
  try {
    m_taken.assign(static_cast<std::size_t>((m_places + 63) / 64), 0);
    StoresToAddTo().emplace(storage, this);
  } catch (const std::bad_alloc&) {
    std::vector<std::uint64_t>().swap(m_taken);
    if (mapped) munmap(storage, bytes);
    else std::free(storage);
    return false;
  }
  m_storage = storage;
  m_mapped = mapped;
  m_bytes = bytes;
  m_slot = slot;
  QX_POISON(m_storage, m_bytes);
  return true;
}

ElementStore::Placement ElementStore::PlaceFor(std::int64_t place, std::size_t size) noexcept {
  if (place < 0 || place >= m_places || size == 0) return Placement::kElsewhere;
  const std::size_t slot = (size + kAlignment - 1) / kAlignment * kAlignment;
  if (!m_storage) {
    if (static_cast<std::size_t>(m_places) > kMaxBytes / slot) return Placement::kElsewhere;
    if (!Reserve(slot)) return Placement::kNowhere;
  } else if (slot != m_slot) {
    return Placement::kElsewhere;
  }
  const bool free = (m_taken[static_cast<std::size_t>(place / 64)] >> (place % 64) & 1) == 0;
  return free ? Placement::kHere : Placement::kElsewhere;
}

void* ElementStore::Place(std::int64_t place) {
  m_taken[static_cast<std::size_t>(place / 64)] |= std::uint64_t(1) << (place % 64);
  ++m_live;
  if (m_mapped) g_mappedBytesInUse += m_slot;
  tevexp::allocation::Made();
  char* storage = m_storage + static_cast<std::size_t>(place) * m_slot;
  QX_UNPOISON(storage, m_slot);
  return storage;
}

void ElementStore::Free(std::int64_t place) {
  m_taken[static_cast<std::size_t>(place / 64)] &= ~(std::uint64_t(1) << (place % 64));
  QX_POISON(m_storage + static_cast<std::size_t>(place) * m_slot, m_slot);
  tevexp::allocation::GivenBack();
  if (m_mapped) g_mappedBytesInUse -= m_slot;
  if (--m_live == 0 && m_detached) delete this;
}

bool ElementStore::GiveBack(void* storage) {
  if (!storage || !g_stores || g_stores->empty()) return false;
  const StoreMap& stores = *g_stores;
  const char* address = static_cast<const char*>(storage);
  auto after = stores.upper_bound(address);
  if (after == stores.begin()) return false;
  ElementStore* store = std::prev(after)->second;
  if (address >= store->m_storage + store->m_bytes) return false;
  store->Free(static_cast<std::int64_t>(static_cast<std::size_t>(address - store->m_storage) / store->m_slot));
  return true;
}

}  // namespace qx_detail
