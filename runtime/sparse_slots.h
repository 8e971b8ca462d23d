// The slots of an element vector kept only where an element is: for a grid
// whose slots far outnumber its elements, as when index sets that took many
// values along one index then take many along another.
//
// Each position of a grid dimension carries a label that stays with it while
// positions are opened before it, so that opening a position moves nothing.
// An element is keyed by the labels of its positions, packed into 64 bits,
// in a hash table of its own.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

class QX_Type;

namespace qx_detail {

class SparseSlots {
 public:
  static constexpr int kMaxDimensions = 8;

  // No elements over a grid of these sizes (each at least 1), with room for
  // `expected` of them.
  SparseSlots(int dimensions, const std::int64_t* sizes, std::int64_t expected = 0);

  // Every change either completes or, when storage cannot be had, throws
  // std::bad_alloc with the slots as they were.

  // The element at a slot of the grid (row-major, last dimension fastest), or
  // null.
  QX_Type* Find(std::int64_t slot) const;
  // The entry of a slot, made (empty) when missing. The reference holds until
  // the next call that changes the slots.
  QX_Type*& Entry(std::int64_t slot);
  // A new position of a dimension, before the one at `position` (or after the
  // last): every run of the dimension has one more, empty.
  void Open(int dimension, std::int64_t position);
  // The same slots, in the same order, over a grid of other dimensions (or
  // the same ones).
  void Reshape(int dimensions, const std::int64_t* sizes);

  // Every entry's slot and element, in no particular order.
  std::vector<std::pair<std::int64_t, QX_Type*>> Entries() const;
  // Calls visit(element) for every element, in no particular order; allocates
  // nothing, so that the elements can be destroyed whatever the heap holds.
  template <class Visit>
  void VisitElements(Visit&& visit) const {
    for (const Cell& cell : m_table) {
      if (cell.key != kNoKey && cell.element) visit(cell.element);
    }
  }
  // Entries the table has storage for.
  std::int64_t StoredSlots() const { return static_cast<std::int64_t>(m_table.size()); }
  // Bytes of storage held: the object, the table and the labels.
  std::int64_t HeldBytes() const;

 private:
  struct Cell {
    std::uint64_t key;
    QX_Type* element;
  };
  // No key has the top bit set: the widths leave it out.
  static constexpr std::uint64_t kNoKey = ~std::uint64_t(0);

  std::int64_t Size(int d) const { return static_cast<std::int64_t>(m_labels[d].size()); }
  std::uint64_t KeyOf(std::int64_t slot) const;
  // Labels back to positions, for every dimension.
  std::vector<std::vector<std::uint32_t>> PositionsOfLabels() const;
  std::int64_t SlotOf(std::uint64_t key, const std::vector<std::vector<std::uint32_t>>& positionOf) const;
  void FitWidths();

  std::size_t CellOf(std::uint64_t key) const;
  // The cell that holds the key, or the empty cell where its probe ends.
  std::size_t Probe(std::uint64_t key) const;
  // A key not in the table, into a table with room for it; its cell.
  Cell& Insert(std::uint64_t key, QX_Type* element);
  void Rehash(std::size_t cells);

  int m_dimensions = 0;
  std::vector<std::uint32_t> m_labels[kMaxDimensions];  // the label of each position
  int m_width[kMaxDimensions] = {};                     // bits of the key for each dimension's label
  int m_shift[kMaxDimensions] = {};
  std::vector<Cell> m_table;  // open addressing, a power of two of cells
  std::size_t m_used = 0;
};

}  // namespace qx_detail
