// Host element containers: the owning element vector, the matrix base and the
// one-index containers QX_BASE_I and QX_BASE_S.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "qxbase/host/qx_properties.h"

namespace qx_detail {
class ElementStore;
class SparseSlots;
struct PendingPlace;
}

// Element pointers, one slot per combination of index values; null until the
// element exists. Owns its elements.
//
// Slots are numbered row-major over the index values, and a value new to an
// index opens empty slots in every run (AddNullEntries). So that this does not
// move every slot each time, the vector keeps its slots as a grid with room to
// spare along each index, learned from the runs it is asked to open; the
// slots of a value added after the others then take no move at all. Lookups
// by slot number go through the grid while it has spare room, and once
// lookups outnumber the slots since the last growth the grid is packed again,
// so a vector that has stopped growing reads one slot per lookup.
//
// Index values are never taken away, so index sets that take many values
// along one index and then many along another (a model re-run on grids of
// other shapes) make far more slots than elements. A grid whose storage would
// outgrow both its elements and the grid its container expects to fill many
// times over keeps only the slots that hold one (SparseSlots, looked up out
// of line), and is a packed grid again once its elements fill a quarter of
// its slots. A vector sized at once for index values taken before any
// element (a copy's, whose original grew over other shapes) follows the same
// rule from the start.
class TEVEXP_API QX_LongPtrVectorOwnsData {
 public:
  QX_LongPtrVectorOwnsData();
  QX_LongPtrVectorOwnsData(const QX_LongPtrVectorOwnsData&) = delete;
  QX_LongPtrVectorOwnsData& operator=(const QX_LongPtrVectorOwnsData&) = delete;
  ~QX_LongPtrVectorOwnsData();

  int Elements() const { return static_cast<int>(m_count); }
  // The slot, to be given an element when it is empty. The reference holds
  // until the next call that changes the slots.
  QX_Type*& operator[](int slot) {
    if (m_sparse) return SparseSlot(slot);
    QX_Type*& at = m_slots[static_cast<std::size_t>(m_spread ? Spread(slot) : slot)];
    if (!at) ++m_held;
    return at;
  }
  [[gnu::always_inline]] QX_Type* At(std::int64_t slot) const {
    if (static_cast<std::uint64_t>(slot) < static_cast<std::uint64_t>(m_direct)) [[likely]] return m_slots.data()[slot];
    return AtOther(slot);
  }
  // Taking the vector as runs of m*s slots, inserts s empty slots at p*s within
  // every run; on an empty vector (0, 0, t) makes t empty slots. Returns
  // whether it did: refused, with the slots as they were, when the slots
  // would outnumber a 32-bit slot number or their storage cannot be had.
  bool AddNullEntries(int p, int m, int s);
  // On an empty vector: empty slots for every combination of positions of a
  // grid of these sizes (each at least 1), row-major. A container sizes its
  // vector over its own indices, so that sparse slots cost what its index
  // values do, not what their combinations do. Refused like AddNullEntries.
  bool SizeEmpty(int dimensions, const std::int64_t* sizes);
  // Destroys every element and empties the vector; allocates nothing.
  void Clear();

  // Calls visit(element) for the elements in slot order until it returns
  // true; returns whether it did. Costs what the elements do, not the slots.
  template <class Visit>
  bool VisitElements(Visit&& visit) const {
    if (!m_sparse) {
      for (std::int64_t slot = 0; slot < m_count; ++slot) {
        if (QX_Type* element = At(slot); element && visit(element)) return true;
      }
      return false;
    }
    for (QX_Type* element : SparseElementsInSlotOrder()) {
      if (visit(element)) return true;
    }
    return false;
  }
  // The places of the grid of the container's declared sets, which its
  // elements are to fill: a grid of storage in proportion is kept, however
  // few elements it holds yet (a fresh grid whose walk makes its edges first).
  void ExpectPlaces(std::int64_t places) { m_placesExpected = places; }
  // Slots the vector keeps storage for: the grid's, or the sparse table's.
  std::int64_t StoredSlots() const;
  // Bytes of storage the vector holds beside itself: the grid's slots, or the
  // sparse table with its labels. The elements are not counted.
  std::int64_t HeldBytes() const;
  bool Sparse() const { return m_sparse != nullptr; }

 private:
  // The grid: a run of m*s slots is a range of positions of one dimension
  // whose inner dimensions hold s slots. More than a few dimensions are only
  // met with runs that do not nest; they are folded into fewer.
  static constexpr int kMaxDimensions = 8;
  struct Grid {
    int dimensions = 0;
    std::int64_t size[kMaxDimensions] = {};    // positions in use
    std::int64_t room[kMaxDimensions] = {};    // positions there is storage for
    std::int64_t stride[kMaxDimensions] = {};  // storage between two positions
    // Strides from the room of the inner dimensions.
    void Restride();
    // Storage for every position of the outermost dimension.
    std::int64_t Storage() const { return dimensions == 0 ? 0 : size[0] * stride[0]; }
    // Whether some dimension has more room than positions.
    bool Spread() const;
    // The same positions with no room to spare.
    Grid Packed() const;
  };

  std::int64_t Spread(std::int64_t slot) const;
  QX_Type* AtOther(std::int64_t slot) const;
  void SetSpread(bool spread) const;
  int DimensionFor(std::int64_t m, std::int64_t s);
  void OpenPosition(int dimension, std::int64_t position);
  void Relayout(const Grid& grid) const;
  void Pack() const;
  // Whether a grid of this much storage for this many slots is worth keeping
  // for the elements held.
  bool DenseCanHold(std::int64_t storage, std::int64_t slots) const;
  // The grid's room changed or it was made: growth from here on is recent.
  void MarkGrowth() const;
  void MakeSparse(const Grid& grid);
  void MakeDense();
  QX_Type*& SparseSlot(std::int64_t slot);
  std::vector<QX_Type*> SparseElementsInSlotOrder() const;

  // First, so that the members a lookup reads (m_slots, and m_direct last)
  // keep their places next to the containers' own, which it reads with them.
  std::unique_ptr<qx_detail::SparseSlots> m_sparse;  // the slots, while sparse
  // Elements held: slots that operator[] handed out empty, which the caller
  // fills; counted again exactly whenever the representation changes.
  std::int64_t m_held = 0;
  mutable std::int64_t m_slotsAtGrowth = 0;  // slots and elements held when the room last changed
  mutable std::int64_t m_heldAtGrowth = 0;
  std::int64_t m_placesExpected = 0;
  // Slots in storage order; with spare room, runs of empty storage lie
  // between them. Mutable because a lookup may pack the grid. Empty while
  // the slots are sparse.
  mutable std::vector<QX_Type*> m_slots;
  mutable Grid m_grid;
  mutable bool m_spread = false;                // storage order differs from slot order
  mutable std::int64_t m_lookupsSinceGrowth = 0;
  std::int64_t m_count = 0;                     // slots
  mutable std::int64_t m_direct = 0;            // slots read straight from storage: all or none
};

// Base of every element container.
class TEVEXP_API QX_Matrix : public QX_Type {
 public:
  QX_Matrix(int indexCount, QX_SetValue* indexValues);
  QX_Matrix(const QX_Matrix& other);
  // An assigned container drops its own elements; the index values that its
  // owner assigns next describe an empty element vector again.
  QX_Matrix& operator=(const QX_Matrix& other);
  ~QX_Matrix() override;

  static const char* QX_ContainerId();
  const char* QX_DefaultDESCRIPTION() const override;
  const char* KindName() const override { return "array"; }
  bool IsAnArray() override { return true; }
  int PortCount(bool flag) override;
  QX_PortType* GetPort(int& counter, bool flag) override;

  virtual QX_Type* NewElement() = 0;
  virtual int NewElements() = 0;
  virtual void CreateMissingArrayElement(const char* text) = 0;
  // Whether a lookup may add an index value the container lacks. Asked only
  // for a value that is new, so that finding one costs nothing more. A
  // container that takes none finds what it holds and answers null for the
  // rest, as when an element cannot be made.
  virtual bool TakesNewIndexValues() { return true; }

  // Host side.
  int IndexCount() const { return m_indexCount; }
  QX_Set* DeclaredSet(int index) const { return m_declaredSets[index]; }
  // Called by a declared set as it goes.
  void ForgetDeclaredSet(const QX_Set* set);
  QX_LongPtrVectorOwnsData& ElementVector() { return m_elements; }
  const QX_LongPtrVectorOwnsData& ElementVector() const { return m_elements; }
  int CurrentElementOffset() const { return m_currentElementOffset; }

 protected:
  // Position 0 starts the index text afresh, whatever a lookup that failed
  // part-way left of it.
  void AddIndexToString(int value, int position);
  void AddIndexToString(const char* value, int position);
  // Makes the element through NewElement, names it with the index text and
  // stores it at the current element offset. Elements whose integer index
  // values all lie in the declared sets are made side by side, in the order of
  // their places in the grid of those sets. Null when the element cannot be
  // made, or named and stored (std::bad_alloc): nothing is then left of it.
  QX_Type* AddElement();
  // Reads one index value ending at the delimiter and moves past it; false when
  // the text does not parse. A string value longer than 127 characters is
  // refused; the buffer holds 128 characters.
  static bool ReadIndex(const char*& cursor, int& value, char delimiter);
  static bool ReadIndex(const char*& cursor, char* buffer, char delimiter);
  void CancelDependenceOnDeclaredSets();
  void DeclareSet(int index, QX_Set& set);
  // Creates the element of every empty slot of a one-index container; 0 on
  // a container of more indices.
  int FillEmptySlots(const QX_SetValue& values);
  // Sizes the empty element vector at once over index values taken before any
  // element, `sizes` of them along each of `indices` indices: dense where the
  // declared sets expect it to fill them, sparse where the slots far
  // outnumber them. Returns whether it did: refused for sizes of another
  // number of indices than the container has, and as SizeEmpty refuses.
  bool SizeEmptySlots(int indices, const int* sizes);
  // Adds a value a one-index container lacks (opening its slot) and sizes a
  // vector that is still empty; returns the value's position. -1, with the
  // container as it was, when the container has more indices, takes no new
  // value, or the slot cannot be opened. The value is added first and taken
  // out again when its slot cannot be opened; that takes no storage. When
  // the value itself cannot be stored, std::bad_alloc reaches the caller,
  // the container as it was.
  template <class Value>
  int TakeIndexValue(QX_SetValue& values, Value value) {
    if (IndexCount() != 1) return -1;
    int position = 0;
    if (!values.SetContains(value, position)) {
      if (!TakesNewIndexValues()) return -1;
      values.SetAddAtOffset(value, position);
      if (m_elements.Elements() != 0 && !m_elements.AddNullEntries(position, values.SetSize() - 1, 1)) {
        values.SetRemove(value);
        return -1;
      }
    }
    if (m_elements.Elements() == 0) {
      const int size = values.SetSize();
      if (!SizeEmptySlots(1, &size)) return -1;
    }
    return position;
  }
  // The element of a one-index container for a value, made when missing (the
  // value taken as TakeIndexValue takes it). Where the standard heap runs
  // out, null, with the container as it was.
  template <class Value>
  QX_Type* FindOrMakeByOneIndex(QX_SetValue& values, Value value) {
    try {
      const int position = TakeIndexValue(values, value);
      if (position < 0) return nullptr;
      m_currentElementOffset = position;
      if (QX_Type* element = m_elements.At(position)) return element;
      AddIndexToString(value, 0);
      return AddElement();
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }

  QX_LongPtrVectorOwnsData m_elements;
  int m_currentElementOffset = 0;

 private:
  int m_indexCount;
  [[maybe_unused]] QX_SetValue* m_indexValues;
  qx_detail::PendingPlace PlaceOfNewElement();
  // The places of the grid of the declared sets; 0 when an index has none.
  std::int64_t DeclaredPlaces() const;

  QX_Set* m_declaredSets[4] = {nullptr, nullptr, nullptr, nullptr};
  std::string m_indexText;
  // The integer index values of the element about to be made, by position.
  int m_indexGiven[4] = {0, 0, 0, 0};
  unsigned m_indexGivenMask = 0;
  qx_detail::ElementStore* m_store = nullptr;  // made with the first element placed
};

// One integer index.
class TEVEXP_API QX_BASE_I : public QX_Matrix {
 public:
  QX_BASE_I();
  QX_BASE_I(const QX_BASE_I& other);
  QX_BASE_I& operator=(const QX_BASE_I& other);

  void SetDim(QX_Set& set);
  // Every equation reads its operands through here: forced inline, so the
  // common case (an existing element of a one-run index set) costs a few
  // loads and no call.
  [[gnu::always_inline]] QX_Type* Find(int index) {
    const std::int64_t position = m_indexValues.IntegerMembers().IndexOf(index);
    if (position >= 0) [[likely]] {
      m_currentElementOffset = static_cast<int>(position);
      if (QX_Type* element = m_elements.At(position)) [[likely]] return element;
    }
    return FindSlow(index);
  }
  int NewElements() override;
  void CreateMissingArrayElement(const char* text) override;
  const QX_SetValue& IndexValues() const { return m_indexValues; }

 private:
  QX_Type* FindSlow(int index);
  QX_SetValue m_indexValues;
};

// One string index.
class TEVEXP_API QX_BASE_S : public QX_Matrix {
 public:
  QX_BASE_S();
  QX_BASE_S(const QX_BASE_S& other);
  QX_BASE_S& operator=(const QX_BASE_S& other);

  void SetDim(QX_Set& set);
  QX_Type* Find(const char* index);
  int NewElements() override;
  void CreateMissingArrayElement(const char* text) override;
  const QX_SetValue& IndexValues() const { return m_indexValues; }

 private:
  QX_SetValue m_indexValues;
};
