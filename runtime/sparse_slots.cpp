// Sparse slots: positions to labels, labels to 64-bit keys, keys to elements
// in an open-addressing table (elements are never removed one by one, so no
// tombstones).
#include "qxbase/runtime/sparse_slots.h"

#include <algorithm>
#include <bit>
#include <new>
#include <numeric>

namespace qx_detail {

namespace {

// Labels are consecutive integers: mixed, so that keys spread over the table.
std::uint64_t Mix(std::uint64_t key) {
  key += 0x9e3779b97f4a7c15u;
  key = (key ^ (key >> 30)) * 0xbf58476d1ce4e5b9u;
  key = (key ^ (key >> 27)) * 0x94d049bb133111ebu;
  return key ^ (key >> 31);
}

// Keys that differ in the two low bits of the last dimension's label (four
// neighbours along it, when their positions were opened in order) share a
// run of four cells, so that a walk along that dimension reads a few cache
// lines rather than one per slot.
constexpr int kNeighbourBits = 2;

}  // namespace

SparseSlots::SparseSlots(int dimensions, const std::int64_t* sizes, std::int64_t expected) {
  Reshape(dimensions, sizes);
  if (expected > 0) Rehash(std::bit_ceil(static_cast<std::size_t>(2 * expected + 2)));
}

// Slots and sizes are below 2^31: 32-bit division, the cheaper.
std::uint64_t SparseSlots::KeyOf(std::int64_t slot) const {
  auto rest = static_cast<std::uint32_t>(slot);
  std::uint64_t key = 0;
  for (int d = m_dimensions - 1; d > 0; --d) {
    const auto size = static_cast<std::uint32_t>(m_labels[d].size());
    key |= std::uint64_t(m_labels[d][rest % size]) << m_shift[d];
    rest /= size;
  }
  return key | std::uint64_t(m_labels[0][rest]) << m_shift[0];
}

std::vector<std::vector<std::uint32_t>> SparseSlots::PositionsOfLabels() const {
  std::vector<std::vector<std::uint32_t>> positionOf(static_cast<std::size_t>(m_dimensions));
  for (int d = 0; d < m_dimensions; ++d) {
    positionOf[d].resize(m_labels[d].size());
    for (std::size_t p = 0; p < m_labels[d].size(); ++p) positionOf[d][m_labels[d][p]] = static_cast<std::uint32_t>(p);
  }
  return positionOf;
}

std::int64_t SparseSlots::SlotOf(std::uint64_t key, const std::vector<std::vector<std::uint32_t>>& positionOf) const {
  std::int64_t slot = 0;
  for (int d = 0; d < m_dimensions; ++d) {
    const std::uint64_t label = key >> m_shift[d] & ((std::uint64_t(1) << m_width[d]) - 1);
    slot = slot * Size(d) + positionOf[d][label];
  }
  return slot;
}

// Each label takes the bits of its dimension's size and two more, so that the
// dimension grows fourfold before the keys are rebuilt: a rebuild costs what
// the entries do, and comes once per fourfold growth. The product of the
// sizes is below 2^31, so the widths leave the top bit of a key clear.
void SparseSlots::FitWidths() {
  int shift = 0;
  for (int d = m_dimensions - 1; d >= 0; --d) {
    m_width[d] = std::bit_width(static_cast<std::uint64_t>(Size(d))) + 2;
    m_shift[d] = shift;
    shift += m_width[d];
  }
}

// Every entry is keyed again, with the positions as labels. What needs
// storage is made first; the table keeps its cells.
void SparseSlots::Reshape(int dimensions, const std::int64_t* sizes) {
  const std::vector<std::pair<std::int64_t, QX_Type*>> entries = Entries();
  const int kept = std::clamp(dimensions, 0, kMaxDimensions);
  std::vector<std::uint32_t> labels[kMaxDimensions];
  for (int d = 0; d < kept; ++d) {
    labels[d].resize(static_cast<std::size_t>(sizes[d]));
    std::iota(labels[d].begin(), labels[d].end(), 0u);
  }
  m_dimensions = kept;
  for (int d = 0; d < kMaxDimensions; ++d) m_labels[d].swap(labels[d]);
  FitWidths();
  std::fill(m_table.begin(), m_table.end(), Cell{kNoKey, nullptr});
  m_used = 0;
  for (const auto& [slot, element] : entries) Insert(KeyOf(slot), element);
}

void SparseSlots::Open(int dimension, std::int64_t position) {
  std::vector<std::uint32_t>& labels = m_labels[dimension];
  const auto label = static_cast<std::uint32_t>(labels.size());
  labels.insert(labels.begin() + position, label);
  if (std::uint64_t(label) >> m_width[dimension] == 0) return;
  // The label outgrew its bits: the same grid, keyed again with wider ones.
  std::int64_t sizes[kMaxDimensions];
  for (int d = 0; d < m_dimensions; ++d) sizes[d] = Size(d);
  try {
    Reshape(m_dimensions, sizes);
  } catch (const std::bad_alloc&) {
    labels.erase(labels.begin() + position);
    throw;
  }
}

std::vector<std::pair<std::int64_t, QX_Type*>> SparseSlots::Entries() const {
  std::vector<std::pair<std::int64_t, QX_Type*>> entries;
  if (m_used == 0) return entries;
  const std::vector<std::vector<std::uint32_t>> positionOf = PositionsOfLabels();
  entries.reserve(m_used);
  for (const Cell& cell : m_table) {
    if (cell.key != kNoKey && cell.element) entries.emplace_back(SlotOf(cell.key, positionOf), cell.element);
  }
  return entries;
}

std::int64_t SparseSlots::HeldBytes() const {
  std::size_t bytes = sizeof(*this) + m_table.capacity() * sizeof(Cell);
  for (const std::vector<std::uint32_t>& labels : m_labels) bytes += labels.capacity() * sizeof(std::uint32_t);
  return static_cast<std::int64_t>(bytes);
}

std::size_t SparseSlots::CellOf(std::uint64_t key) const {
  const std::uint64_t neighbours = (std::uint64_t(1) << kNeighbourBits) - 1;
  return ((Mix(key >> kNeighbourBits) << kNeighbourBits) | (key & neighbours)) & (m_table.size() - 1);
}

std::size_t SparseSlots::Probe(std::uint64_t key) const {
  std::size_t c = CellOf(key);
  while (m_table[c].key != key && m_table[c].key != kNoKey) c = (c + 1) & (m_table.size() - 1);
  return c;
}

QX_Type* SparseSlots::Find(std::int64_t slot) const {
  // An empty cell holds no element.
  return m_table.empty() ? nullptr : m_table[Probe(KeyOf(slot))].element;
}

QX_Type*& SparseSlots::Entry(std::int64_t slot) {
  const std::uint64_t key = KeyOf(slot);
  if (!m_table.empty()) {
    if (Cell& cell = m_table[Probe(key)]; cell.key == key) return cell.element;
  }
  // At most half the cells in use: probes for missing slots, which a growing
  // grid asks for as often as for present ones, stay short.
  if (2 * (m_used + 1) > m_table.size()) Rehash(std::max<std::size_t>(16, 2 * m_table.size()));
  return Insert(key, nullptr).element;
}

SparseSlots::Cell& SparseSlots::Insert(std::uint64_t key, QX_Type* element) {
  Cell& cell = m_table[Probe(key)];
  cell = Cell{key, element};
  ++m_used;
  return cell;
}

void SparseSlots::Rehash(std::size_t cells) {
  std::vector<Cell> old(cells, Cell{kNoKey, nullptr});
  old.swap(m_table);
  m_used = 0;
  for (const Cell& cell : old) {
    if (cell.key != kNoKey) Insert(cell.key, cell.element);
  }
}

}  // namespace qx_detail
