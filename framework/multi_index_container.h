// Element containers over two, three or four index sets: one template, with
// the 28 names the library exports as aliases of it.
#pragma once

#include <cstdint>
#include <new>

#include "qxbase/host/tevexp.h"

namespace qx {

enum class IndexKind { Integer, String };

// One index value as a container receives it.
struct IndexArg {
  int integer = 0;
  const char* text = nullptr;
};
inline IndexArg MakeIndexArg(int value) { return IndexArg{value, nullptr}; }
inline IndexArg MakeIndexArg(const char* value) { return IndexArg{0, value ? value : ""}; }

template <IndexKind Kind>
struct IndexTraits;
template <>
struct IndexTraits<IndexKind::Integer> {
  using Arg = int;
  static constexpr int kSetType = QX_SET_INTEGER;
};
template <>
struct IndexTraits<IndexKind::String> {
  using Arg = const char*;
  static constexpr int kSetType = QX_SET_STRING;
};

template <IndexKind... Kinds>
class QXLIB_API QX_BASE_N : public QX_Matrix {
 public:
  static constexpr int kIndices = sizeof...(Kinds);
  static_assert(kIndices >= 2 && kIndices <= 4, "containers hold two to four indices");

  QX_BASE_N() : QX_Matrix(kIndices, m_indexValues) {
    for (int k = 0; k < kIndices; ++k) m_indexValues[k].ResetType(kSetTypes[k]);
  }
  QX_BASE_N(const QX_BASE_N& other) : QX_Matrix(other) {
    for (int k = 0; k < kIndices; ++k) m_indexValues[k] = other.m_indexValues[k];
    CountIndexValues();
  }
  ~QX_BASE_N() override {}
  // Where the standard heap runs out part-way, std::bad_alloc reaches the
  // caller with the container holding no element and the index values it
  // copied so far, in step with its sizes.
  QX_BASE_N& operator=(const QX_BASE_N& other) {
    if (this == &other) return *this;
    QX_Matrix::operator=(other);
    try {
      for (int k = 0; k < kIndices; ++k) m_indexValues[k] = other.m_indexValues[k];
    } catch (...) {
      CountIndexValues();
      throw;
    }
    CountIndexValues();
    return *this;
  }

  // Binds the container to its declared sets, in index order.
  template <class... Sets>
    requires(sizeof...(Sets) == kIndices)
  void SetDim(Sets&... sets) {
    CancelDependenceOnDeclaredSets();
    int k = 0;
    (DeclareSet(k++, static_cast<QX_Set&>(sets)), ...);
  }

  // The element for these index values, created when missing. Values new to an
  // index open a run of empty slots at their position for every combination of
  // the earlier indices; existing elements move with their slots.
  //
  // Every equation reads its operands through here, so the common case (an
  // existing element, each integer value found in a set of one run) is forced
  // inline: a few loads per index and no call. Anything else takes FindArgs.
  [[gnu::always_inline]] QX_Type* Find(typename IndexTraits<Kinds>::Arg... values) {
    std::int64_t offset = 0;
    int k = 0;
    if ((FoundAt(k++, values, offset) && ...)) {
      m_currentElementOffset = static_cast<int>(offset);
      if (QX_Type* element = m_elements.At(offset)) return element;
    }
    return FindOrMake(values...);
  }

  void BuildIndexString(typename IndexTraits<Kinds>::Arg... values) {
    const IndexArg args[kIndices] = {MakeIndexArg(values)...};
    BuildIndexStringArgs(args);
  }

  // Creates every element whose slot is empty, from the last slot to the
  // first. Where the standard heap runs out, the slots left stay empty.
  int NewElements() override {
    std::int64_t slots = 1;
    for (int size : m_sizes) slots *= size;
    if (m_elements.Elements() == 0) SizeEmptySlots(kIndices, m_sizes);
    if (m_elements.Elements() != slots) return 0;  // not one slot per combination
    int created = 0;
    try {
      for (std::int64_t slot = slots - 1; slot >= 0; --slot) {
        if (m_elements.At(slot)) continue;
        m_currentElementOffset = static_cast<int>(slot);
        IndexArg args[kIndices];
        std::int64_t rest = slot;
        for (int k = kIndices - 1; k >= 0; --k) {
          const int size = m_sizes[k];
          const int position = static_cast<int>(rest % size);
          rest /= size;
          args[k] = kKinds[k] == IndexKind::Integer ? MakeIndexArg(m_indexValues[k].Integer(position))
                                                     : MakeIndexArg(m_indexValues[k].String(position));
        }
        BuildIndexStringArgs(args);
        if (AddElement()) ++created;
      }
    } catch (const std::bad_alloc&) {
      // The slots not reached stay empty.
    }
    return created;
  }

  // Creates the element that an index text such as (1,"a") names, when the
  // text parses; nothing otherwise.
  void CreateMissingArrayElement(const char* text) override {
    const char* cursor = text;
    IndexArg args[kIndices];
    char buffers[kIndices][128];
    for (int k = 0; k < kIndices; ++k) {
      const char delimiter = k + 1 < kIndices ? ',' : ')';
      bool read = kKinds[k] == IndexKind::Integer ? ReadIndex(cursor, args[k].integer, delimiter)
                                                  : ReadIndex(cursor, buffers[k], delimiter);
      if (!read) return;
      if (kKinds[k] == IndexKind::String) args[k].text = buffers[k];
    }
    FindArgs(args);
  }

  // Host side and tests: the values each index has seen.
  const QX_SetValue& IndexValues(int index) const { return m_indexValues[index]; }

 private:
  static constexpr IndexKind kKinds[kIndices] = {Kinds...};
  static constexpr int kSetTypes[kIndices] = {IndexTraits<Kinds>::kSetType...};

  // Whether index k holds the value; when it does, the row-major offset of
  // the indices so far takes in its position. An integer value is looked up
  // inline while its set is one run.
  [[gnu::always_inline]] bool FoundAt(int k, int value, std::int64_t& offset) const {
    const std::int64_t position = m_indexValues[k].IntegerMembers().IndexOf(value);
    if (position < 0) return false;
    offset = offset * m_sizes[k] + position;
    return true;
  }
  bool FoundAt(int k, const char* value, std::int64_t& offset) const {
    int position = 0;
    if (!m_indexValues[k].SetContains(value ? value : "", position)) return false;
    offset = offset * m_sizes[k] + position;
    return true;
  }

  // Slots once index k has one more value.
  std::int64_t SlotsWithOneMore(int k) const {
    std::int64_t slots = 1;
    for (int l = 0; l < kIndices; ++l) slots *= m_sizes[l] + (l == k ? 1 : 0);
    return slots;
  }

  // The sizes of the index sets, which only this container changes.
  void CountIndexValues() {
    for (int k = 0; k < kIndices; ++k) m_sizes[k] = m_indexValues[k].SetSize();
  }

  int Contains(int k, const IndexArg& value, int& position) const {
    return kKinds[k] == IndexKind::Integer ? m_indexValues[k].SetContains(value.integer, position)
                                           : m_indexValues[k].SetContains(value.text, position);
  }
  void Insert(int k, const IndexArg& value, int position) {
    if (kKinds[k] == IndexKind::Integer) m_indexValues[k].SetAddAtOffset(value.integer, position);
    else m_indexValues[k].SetAddAtOffset(value.text, position);
    m_sizes[k] = m_indexValues[k].SetSize();
  }
  // Takes out a value just inserted; allocates nothing.
  void Remove(int k, const IndexArg& value) {
    if (kKinds[k] == IndexKind::Integer) m_indexValues[k].SetRemove(value.integer);
    else m_indexValues[k].SetRemove(value.text);
    m_sizes[k] = m_indexValues[k].SetSize();
  }

  [[gnu::noinline]] QX_Type* FindOrMake(typename IndexTraits<Kinds>::Arg... values) {
    const IndexArg args[kIndices] = {MakeIndexArg(values)...};
    return FindArgs(args);
  }

  // Each index that lacks its value takes it and opens its slots, or, where
  // that cannot be done, gives it back: the index values and the slots stay
  // in step whatever fails. Where the standard heap runs out, null; the
  // values taken by the indices before stay, with their slots.
  QX_Type* FindArgs(const IndexArg* values) {
    try {
      const int slotsAtEntry = m_elements.Elements();
      std::int64_t stride = 1;
      std::int64_t offset = 0;
      for (int k = kIndices - 1; k >= 0; --k) {
        int position = 0;
        if (!Contains(k, values[k], position)) {
          if (!TakesNewIndexValues()) return nullptr;
          // Slot numbers are 32-bit: a value that would need more slots is not taken.
          if (slotsAtEntry != 0 && SlotsWithOneMore(k) > INT32_MAX) return nullptr;
          Insert(k, values[k], position);
          if (slotsAtEntry != 0 && !m_elements.AddNullEntries(position, m_sizes[k] - 1, static_cast<int>(stride))) {
            Remove(k, values[k]);
            return nullptr;
          }
        }
        offset += position * stride;
        stride *= m_sizes[k];
      }
      if (slotsAtEntry == 0 && !SizeEmptySlots(kIndices, m_sizes)) return nullptr;
      m_currentElementOffset = static_cast<int>(offset);
      if (QX_Type* element = m_elements.At(offset)) return element;
      BuildIndexStringArgs(values);
      return AddElement();
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }

  void BuildIndexStringArgs(const IndexArg* values) {
    for (int k = 0; k < kIndices; ++k) {
      if (kKinds[k] == IndexKind::Integer) AddIndexToString(values[k].integer, k);
      else AddIndexToString(values[k].text, k);
    }
  }

  QX_SetValue m_indexValues[kIndices];
  int m_sizes[kIndices] = {};
};

namespace kinds {
constexpr IndexKind I = IndexKind::Integer;
constexpr IndexKind S = IndexKind::String;
}  // namespace kinds

}  // namespace qx

// The 28 containers, named by the kinds of their indices from left to right.
// Each is instantiated once, in the library, and exported from there: every
// user sees the declaration, since an instantiation of its own would carry
// hidden visibility and take the export away when the library is linked.
#define QX_CONTAINER(NAME, ...)                          \
  using QX_BASE_##NAME = qx::QX_BASE_N<__VA_ARGS__>; \
  extern template class QXLIB_API qx::QX_BASE_N<__VA_ARGS__>;
#define QX_I qx::kinds::I
#define QX_S qx::kinds::S
QX_CONTAINER(II, QX_I, QX_I)
QX_CONTAINER(IS, QX_I, QX_S)
QX_CONTAINER(SI, QX_S, QX_I)
QX_CONTAINER(SS, QX_S, QX_S)
QX_CONTAINER(III, QX_I, QX_I, QX_I)
QX_CONTAINER(IIS, QX_I, QX_I, QX_S)
QX_CONTAINER(ISI, QX_I, QX_S, QX_I)
QX_CONTAINER(ISS, QX_I, QX_S, QX_S)
QX_CONTAINER(SII, QX_S, QX_I, QX_I)
QX_CONTAINER(SIS, QX_S, QX_I, QX_S)
QX_CONTAINER(SSI, QX_S, QX_S, QX_I)
QX_CONTAINER(SSS, QX_S, QX_S, QX_S)
QX_CONTAINER(IIII, QX_I, QX_I, QX_I, QX_I)
QX_CONTAINER(IIIS, QX_I, QX_I, QX_I, QX_S)
QX_CONTAINER(IISI, QX_I, QX_I, QX_S, QX_I)
QX_CONTAINER(IISS, QX_I, QX_I, QX_S, QX_S)
QX_CONTAINER(ISII, QX_I, QX_S, QX_I, QX_I)
QX_CONTAINER(ISIS, QX_I, QX_S, QX_I, QX_S)
QX_CONTAINER(ISSI, QX_I, QX_S, QX_S, QX_I)
QX_CONTAINER(ISSS, QX_I, QX_S, QX_S, QX_S)
QX_CONTAINER(SIII, QX_S, QX_I, QX_I, QX_I)
QX_CONTAINER(SIIS, QX_S, QX_I, QX_I, QX_S)
QX_CONTAINER(SISI, QX_S, QX_I, QX_S, QX_I)
QX_CONTAINER(SISS, QX_S, QX_I, QX_S, QX_S)
QX_CONTAINER(SSII, QX_S, QX_S, QX_I, QX_I)
QX_CONTAINER(SSIS, QX_S, QX_S, QX_I, QX_S)
QX_CONTAINER(SSSI, QX_S, QX_S, QX_S, QX_I)
QX_CONTAINER(SSSS, QX_S, QX_S, QX_S, QX_S)
#undef QX_I
#undef QX_S
#undef QX_CONTAINER
