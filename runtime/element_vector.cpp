// The element vector: slots row-major over the index values, kept as a grid
// with room to spare along each index while the index sets grow, or sparse
// while the grid would far outgrow its elements.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "qxbase/host/qx_matrix.h"
#include "qxbase/runtime/sparse_slots.h"

namespace {

// A grid of this much storage is always kept: small arrays stay dense.
constexpr std::int64_t kDenseFloor = 4096;
// Nor is a grid given up within this much storage per place the container
// expects to fill: room to spare along two indices.
constexpr std::int64_t kStoragePerExpectedPlace = 4;
// A growing grid goes sparse beyond this much storage per element held...
constexpr std::int64_t kMostStoragePerElement = 16;
// ...or sooner, past this many slots per element, when the slots opened since
// its room last grew drew almost no elements (fewer than one in
// kMostStoragePerElement): its index sets have turned to grow along an index
// whose new positions the elements leave empty.
constexpr std::int64_t kMostSlotsPerElement = 8;
// A sparse grid is packed again once it has this few slots per element: well
// below the two above, so that a fresh grid whose first walk leaves most
// slots empty for a while (one row, then the rest) ends dense, and a grid
// does not go back and forth.
constexpr std::int64_t kFewestSlotsPerElement = 4;

}  // namespace

void QX_LongPtrVectorOwnsData::Grid::Restride() {
  std::int64_t inner = 1;
  for (int d = dimensions - 1; d >= 0; --d) {
    stride[d] = inner;
    inner *= room[d];
  }
}

QX_LongPtrVectorOwnsData::Grid QX_LongPtrVectorOwnsData::Grid::Packed() const {
  Grid packed = *this;
  for (int d = 0; d < packed.dimensions; ++d) packed.room[d] = packed.size[d];
  packed.Restride();
  return packed;
}

bool QX_LongPtrVectorOwnsData::Grid::Spread() const {
  for (int d = 1; d < dimensions; ++d) {
    if (room[d] != size[d]) return true;
  }
  return false;
}

namespace {

// Walks the positions of the first `dimensions` dimensions of a grid in slot
// order, keeping the storage offset of the current one.
template <class Grid, int kMaxDimensions>
class GridCursor {
 public:
  GridCursor(const Grid& grid, int dimensions) : m_grid(grid), m_dimensions(dimensions) {}
  std::int64_t At() const { return m_at; }
  void Next() {
    for (int d = m_dimensions - 1; d >= 0; --d) {
      if (++m_position[d] < m_grid.size[d]) {
        m_at += m_grid.stride[d];
        return;
      }
      m_at -= (m_grid.size[d] - 1) * m_grid.stride[d];
      m_position[d] = 0;
    }
  }

 private:
  const Grid& m_grid;
  int m_dimensions;
  std::int64_t m_position[kMaxDimensions] = {};
  std::int64_t m_at = 0;
};

}  // namespace

QX_LongPtrVectorOwnsData::QX_LongPtrVectorOwnsData() = default;
QX_LongPtrVectorOwnsData::~QX_LongPtrVectorOwnsData() { Clear(); }

// Allocates nothing: it runs in destructors.
void QX_LongPtrVectorOwnsData::Clear() {
  for (QX_Type*& element : m_slots) {
    delete element;
    element = nullptr;
  }
  m_slots.clear();
  if (m_sparse) {
    m_sparse->VisitElements([](QX_Type* element) { delete element; });
    m_sparse.reset();
  }
  m_grid = Grid{};
  m_lookupsSinceGrowth = 0;
  m_count = 0;
  m_held = 0;
  m_placesExpected = 0;
  MarkGrowth();
  SetSpread(false);
}

std::int64_t QX_LongPtrVectorOwnsData::StoredSlots() const {
  return m_sparse ? m_sparse->StoredSlots() : static_cast<std::int64_t>(m_slots.capacity());
}

std::int64_t QX_LongPtrVectorOwnsData::HeldBytes() const {
  const auto grid = static_cast<std::int64_t>(m_slots.capacity() * sizeof(QX_Type*));
  return m_sparse ? grid + m_sparse->HeldBytes() : grid;
}

bool QX_LongPtrVectorOwnsData::AddNullEntries(int p, int m, int s) {
  if (s <= 0) return false;
  if (m_count == 0) {
    const std::int64_t slots = s;
    return m == 0 && SizeEmpty(1, &slots);
  }
  if (m <= 0 || m_count % (std::int64_t(m) * s) != 0) return false;  // not a run layout: refuse
  if (m_count + m_count / m > INT32_MAX) return false;
  // Each step either completes or leaves the same slots in the same order
  // (a reshaped or sparse grid of them): a failure opens nothing.
  try {
    OpenPosition(DimensionFor(m, s), std::clamp(p, 0, m));
  } catch (const std::bad_alloc&) {
    return false;
  }
  m_lookupsSinceGrowth = 0;
  return true;
}

// Slots for index values taken before any element (a copy's, say): as many
// slots as the grid the container expects to fill, or sparse.
bool QX_LongPtrVectorOwnsData::SizeEmpty(int dimensions, const std::int64_t* sizes) {
  if (m_count != 0 || dimensions < 1 || dimensions > kMaxDimensions) return false;
  Grid grid;
  grid.dimensions = dimensions;
  std::int64_t slots = 1;
  for (int d = 0; d < dimensions; ++d) {
    if (sizes[d] < 1) return false;
    slots *= sizes[d];
    if (slots > INT32_MAX) return false;
    grid.size[d] = grid.room[d] = sizes[d];
  }
  grid.Restride();
  try {
    if (DenseCanHold(slots, slots)) m_slots.assign(static_cast<std::size_t>(slots), nullptr);
    else m_sparse = std::make_unique<qx_detail::SparseSlots>(grid.dimensions, grid.size);
  } catch (const std::bad_alloc&) {
    return false;
  }
  m_grid = grid;
  m_count = slots;
  MarkGrowth();
  SetSpread(false);
  return true;
}

// The dimension whose positions are runs of s slots and which has m of them.
// When the grid has none, it is reshaped (its slots in the same order) with
// such a dimension, keeping the other boundaries between dimensions that
// nest with the new ones.
int QX_LongPtrVectorOwnsData::DimensionFor(std::int64_t m, std::int64_t s) {
  std::int64_t slotsBelow[kMaxDimensions + 1];  // slots per position of each dimension
  slotsBelow[m_grid.dimensions] = 1;
  for (int d = m_grid.dimensions - 1; d >= 0; --d) {
    if (m_grid.size[d] == m && slotsBelow[d + 1] == s) return d;
    slotsBelow[d] = slotsBelow[d + 1] * m_grid.size[d];
  }
  const std::int64_t run = m * s;
  // Slots per position, outermost first, ending with 1.
  std::vector<std::int64_t> bounds{m_count};
  for (int d = 1; d < m_grid.dimensions; ++d) {
    const std::int64_t u = slotsBelow[d];
    if (u > run && u % run == 0 && u < bounds.back()) bounds.push_back(u);
  }
  if (run < bounds.back()) bounds.push_back(run);
  int dimension = static_cast<int>(bounds.size()) - 1;
  bounds.push_back(s);  // the same as run when m is 1: a dimension of one position
  for (int d = 1; d < m_grid.dimensions; ++d) {
    const std::int64_t u = slotsBelow[d];
    if (u < s && u > 1 && s % u == 0 && u < bounds.back()) bounds.push_back(u);
  }
  if (bounds.back() != 1) bounds.push_back(1);
  if (static_cast<int>(bounds.size()) - 1 > kMaxDimensions) {
    bounds.clear();
    if (run < m_count) bounds.push_back(m_count);
    dimension = static_cast<int>(bounds.size());
    bounds.push_back(run);
    bounds.push_back(s);
    if (s != 1) bounds.push_back(1);
  }
  Grid reshaped;
  reshaped.dimensions = static_cast<int>(bounds.size()) - 1;
  for (int d = 0; d < reshaped.dimensions; ++d) reshaped.size[d] = reshaped.room[d] = bounds[d] / bounds[d + 1];
  reshaped.Restride();
  if (m_sparse) {
    m_sparse->Reshape(reshaped.dimensions, reshaped.size);
    m_grid = reshaped;
  } else if (DenseCanHold(reshaped.Storage(), m_count)) {
    Relayout(reshaped);
  } else {
    MakeSparse(reshaped);
  }
  return dimension;
}

// Opens empty slots at `position` of a dimension in every run of it. The
// outermost dimension grows the storage; an inner one moves only the
// positions from `position` on, into its spare room, which it doubles when
// there is none left.
void QX_LongPtrVectorOwnsData::OpenPosition(int dimension, std::int64_t position) {
  const std::int64_t before = m_grid.size[dimension];
  if (m_sparse) {
    m_sparse->Open(dimension, position);
    m_grid.room[dimension] = ++m_grid.size[dimension];
    m_count = m_count / before * (before + 1);
    return;
  }
  if (dimension == 0) {
    const std::int64_t block = m_grid.stride[0];
    if (!DenseCanHold(m_grid.Storage() + block, m_count + m_count / before)) {
      MakeSparse(m_grid);
      OpenPosition(dimension, position);
      return;
    }
    m_slots.insert(m_slots.begin() + position * block, static_cast<std::size_t>(block), nullptr);
    m_grid.room[0] = ++m_grid.size[0];
  } else {
    if (before == m_grid.room[dimension]) {
      Grid wider = m_grid;
      wider.room[dimension] = std::max<std::int64_t>(2 * before, 4);
      wider.Restride();
      if (!DenseCanHold(wider.Storage(), m_count + m_count / before)) {
        MakeSparse(m_grid);
        OpenPosition(dimension, position);
        return;
      }
      Relayout(wider);
    }
    if (position < before) {
      const std::int64_t block = m_grid.stride[dimension];
      const std::size_t moved = static_cast<std::size_t>((before - position) * block);
      std::int64_t runs = 1;
      for (int d = 0; d < dimension; ++d) runs *= m_grid.size[d];
      GridCursor<Grid, kMaxDimensions> run(m_grid, dimension);
      for (; runs > 0; --runs, run.Next()) {
        QX_Type** at = m_slots.data() + run.At() + position * block;
        std::memmove(at + block, at, moved * sizeof(QX_Type*));
        std::fill(at, at + block, nullptr);
      }
    }
    ++m_grid.size[dimension];
  }
  m_count = m_count / before * (before + 1);
  SetSpread(m_grid.Spread());
}

// Moves every slot to its place in `grid`, which holds the same slots.
void QX_LongPtrVectorOwnsData::Relayout(const Grid& grid) const {
  std::vector<QX_Type*> moved(static_cast<std::size_t>(grid.Storage()), nullptr);
  GridCursor<Grid, kMaxDimensions> from(m_grid, m_grid.dimensions);
  GridCursor<Grid, kMaxDimensions> to(grid, grid.dimensions);
  for (std::int64_t slot = 0; slot < m_count; ++slot, from.Next(), to.Next()) {
    moved[static_cast<std::size_t>(to.At())] = m_slots[static_cast<std::size_t>(from.At())];
  }
  m_slots.swap(moved);
  m_grid = grid;
  MarkGrowth();
  SetSpread(grid.Spread());
}

void QX_LongPtrVectorOwnsData::Pack() const { Relayout(m_grid.Packed()); }

std::int64_t QX_LongPtrVectorOwnsData::Spread(std::int64_t slot) const {
  std::int64_t at = 0;
  for (int d = m_grid.dimensions - 1; d > 0; --d) {
    at += slot % m_grid.size[d] * m_grid.stride[d];
    slot /= m_grid.size[d];
  }
  return at + slot * m_grid.stride[0];
}

void QX_LongPtrVectorOwnsData::SetSpread(bool spread) const {
  m_spread = spread;
  m_direct = spread || m_sparse ? 0 : m_count;
}

// A lookup outside the slots, or while the grid has spare room. Once lookups
// outnumber the slots since the last growth, the vector has stopped growing
// for now: packing it costs no more than those lookups did, and makes the
// next ones direct.
QX_Type* QX_LongPtrVectorOwnsData::AtOther(std::int64_t slot) const {
  if (slot < 0 || slot >= m_count) return nullptr;
  if (m_sparse) return m_sparse->Find(slot);
  if (++m_lookupsSinceGrowth > m_count) {
    // Without storage to pack into, the grid stays spread until the next try.
    try {
      Pack();
      return m_slots[static_cast<std::size_t>(slot)];
    } catch (const std::bad_alloc&) {
      m_lookupsSinceGrowth = 0;
    }
  }
  return m_slots[static_cast<std::size_t>(Spread(slot))];
}

// Asked where the grid grows, before it moves or adds storage: the count of
// elements held is all it takes, so the decision costs less than the growth.
// `storage` and `slots` are what the grid would have after it.
bool QX_LongPtrVectorOwnsData::DenseCanHold(std::int64_t storage, std::int64_t slots) const {
  if (storage <= std::max(kDenseFloor, kStoragePerExpectedPlace * m_placesExpected)) return true;
  if (storage > kMostStoragePerElement * m_held) return false;
  const bool mostlyEmpty = slots > kMostSlotsPerElement * m_held;
  const bool grewEmpty = kMostStoragePerElement * (m_held - m_heldAtGrowth) < slots - m_slotsAtGrowth;
  return !(mostlyEmpty && grewEmpty);
}

void QX_LongPtrVectorOwnsData::MarkGrowth() const {
  m_slotsAtGrowth = m_count;
  m_heldAtGrowth = m_held;
}

// The slots sparse from now on, over `grid`: the grid in use, or one that
// numbers the same slots with other dimensions.
void QX_LongPtrVectorOwnsData::MakeSparse(const Grid& grid) {
  auto sparse = std::make_unique<qx_detail::SparseSlots>(grid.dimensions, grid.size, m_held);
  GridCursor<Grid, kMaxDimensions> from(m_grid, m_grid.dimensions);
  m_held = 0;
  for (std::int64_t slot = 0; slot < m_count; ++slot, from.Next()) {
    if (QX_Type* element = m_slots[static_cast<std::size_t>(from.At())]) {
      sparse->Entry(slot) = element;
      ++m_held;
    }
  }
  std::vector<QX_Type*>().swap(m_slots);
  m_sparse = std::move(sparse);
  m_grid = grid.Packed();
  MarkGrowth();
  SetSpread(false);
}

// A packed grid again. Its storage is made before the table goes: an
// allocation that fails (std::bad_alloc) leaves every element where it was.
void QX_LongPtrVectorOwnsData::MakeDense() {
  std::vector<QX_Type*> dense(static_cast<std::size_t>(m_count), nullptr);
  const std::vector<std::pair<std::int64_t, QX_Type*>> entries = m_sparse->Entries();
  for (const auto& [slot, element] : entries) dense[static_cast<std::size_t>(slot)] = element;
  m_slots.swap(dense);
  m_sparse.reset();
  m_held = static_cast<std::int64_t>(entries.size());
  m_grid = m_grid.Packed();
  m_lookupsSinceGrowth = 0;
  MarkGrowth();
  SetSpread(false);
}

QX_Type*& QX_LongPtrVectorOwnsData::SparseSlot(std::int64_t slot) {
  if (kFewestSlotsPerElement * (m_held + 1) >= m_count && !m_sparse->Find(slot)) {
    MakeDense();
    return (*this)[static_cast<int>(slot)];
  }
  QX_Type*& entry = m_sparse->Entry(slot);
  if (!entry) ++m_held;
  return entry;
}

std::vector<QX_Type*> QX_LongPtrVectorOwnsData::SparseElementsInSlotOrder() const {
  std::vector<std::pair<std::int64_t, QX_Type*>> entries = m_sparse->Entries();
  std::sort(entries.begin(), entries.end());
  std::vector<QX_Type*> elements;
  elements.reserve(entries.size());
  for (const auto& entry : entries) elements.push_back(entry.second);
  return elements;
}
