// Host values and sets: integer and string sets, set values, assignment values
// and set iterators.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qxbase/host/qx_api.h"

namespace qx_detail {

// Ascending, disjoint, non-adjacent runs of integers. Ranges and most index sets
// are one run, so the first two runs live inline and copying a range allocates
// nothing.
class TEVEXP_API IntRuns {
 public:
  struct Run {
    int lo;
    int hi;  // inclusive
  };

  IntRuns() = default;
  IntRuns(const IntRuns& other);
  IntRuns& operator=(const IntRuns& other);
  IntRuns(IntRuns&& other) noexcept;
  IntRuns& operator=(IntRuns&& other) noexcept;
  ~IntRuns();

  int RunCount() const { return m_count; }
  const Run& RunAt(int r) const { return Data()[r]; }
  std::int64_t Size() const;
  bool Empty() const { return m_count == 0; }

  // Position of x among the members, or where x would go; true when present.
  bool Find(int x, std::int64_t& position) const {
    if (m_count == 1) {
      const Run& run = m_runs[0];
      if (x < run.lo) { position = 0; return false; }
      if (x > run.hi) { position = std::int64_t(run.hi) - run.lo + 1; return false; }
      position = std::int64_t(x) - run.lo;
      return true;
    }
    return FindSlow(x, position);
  }
  // Position of x among the members, or -1 when x is none of them. Element
  // lookups ask this for every operand: a set of one run answers with one
  // comparison.
  [[gnu::always_inline]] std::int64_t IndexOf(int x) const {
    if (m_count == 1) [[likely]] {
      const Run run = m_runs[0];
      const std::uint32_t offset = static_cast<std::uint32_t>(x) - static_cast<std::uint32_t>(run.lo);
      const std::uint32_t last = static_cast<std::uint32_t>(run.hi) - static_cast<std::uint32_t>(run.lo);
      return offset <= last ? std::int64_t(offset) : -1;
    }
    return IndexOfSlow(x);
  }
  int MemberAt(std::int64_t position) const;
  void Insert(int x);
  // Takes x out. A member just inserted is taken out without allocating: the
  // storage the insertion made is still there.
  void Erase(int x);
  void AddRange(int lo, int hi);
  void Clear();
  void UniteWith(const IntRuns& other);
  void IntersectWith(const IntRuns& other);

 private:
  static constexpr int kInline = 2;
  Run* Data() { return m_runs; }
  const Run* Data() const { return m_runs; }
  bool FindSlow(int x, std::int64_t& position) const;
  std::int64_t IndexOfSlow(int x) const;
  void Reserve(int capacity);
  void InsertRunAt(int r, Run run);
  void EraseRunAt(int r);
  std::int64_t CountBefore(int r) const;
  void InvalidatePrefix() const { m_prefixValid = 0; }

  Run m_inline[kInline] = {};
  Run* m_heap = nullptr;
  Run* m_runs = m_inline;  // the heap's runs when there are, the inline ones otherwise
  int m_count = 0;
  int m_capacity = kInline;
  // Members before run r, for the first m_prefixValid runs.
  mutable std::vector<std::int64_t> m_prefix;
  mutable int m_prefixValid = 0;
  // The run of the last lookup among several runs (checked against the runs
  // before use, so no change of the set invalidates it).
  mutable int m_hint = 0;
};

}  // namespace qx_detail

// Set type codes.
enum QX_SetTypeCode { QX_SET_GENERIC = 8, QX_SET_INTEGER = 10, QX_SET_STRING = 13 };

// The host's value with set operations. Integer members are kept ascending;
// string members ascending by byte order.
class TEVEXP_API SUValue {
 public:
  SUValue();
  virtual ~SUValue();
  SUValue(const SUValue&) = default;
  SUValue& operator=(const SUValue&) = default;

  void ResetType(int typeCode);
  int Type() const { return m_type; }

  // Nonzero when the set holds the value; position receives where it is or
  // where it is to be inserted.
  int SetContains(int value, int& position) const;
  int SetContains(const char* value, int& position) const;
  // Inserts a value at its place; the position argument is where SetContains
  // said it goes.
  void SetAddAtOffset(int value, int position);
  void SetAddAtOffset(const char* value, int position);
  // Takes a value out again; one just added goes without allocating.
  void SetRemove(int value);
  void SetRemove(const char* value);
  int SetSize() const;
  void SetClear();

  SUValue& operator+=(int member);
  SUValue& operator+=(const char* member);
  SUValue& operator+=(const SUValue& other);  // union
  SUValue& operator*=(const SUValue& other);  // intersection
  // 1 when a string set holds the name, else 0.
  int operator>=(const char* name) const;
  bool operator==(const SUValue& other) const;

  // 0 when the texts are equal without regard to case; null reads as "".
  static int CompareCI(const char* a, const char* b);

  const qx_detail::IntRuns& IntegerMembers() const { return m_ints; }
  const std::vector<std::string>& StringMembers() const { return m_strings; }

 protected:
  int m_type;
  qx_detail::IntRuns m_ints;
  std::vector<std::string> m_strings;
};

class TEVEXP_API QX_SetValue : public SUValue {
 public:
  QX_SetValue() = default;
  int Integer(int position) const;
  const char* String(int position) const;
};

// Integer set values.
class TEVEXP_API QX_IntSetValue : public QX_SetValue {
 public:
  // [lo : hi], inclusive; empty when hi < lo, except that hi equal to
  // -2147483648 stands for the one-element set {lo}.
  QX_IntSetValue(int lo, int hi);
  // From a null text: the empty set.
  explicit QX_IntSetValue(const char* text);
  explicit QX_IntSetValue(const QX_SetValue& other);
};

// String set values, from a list text of members each followed by a double quote.
class TEVEXP_API QX_StrSetValue : public QX_SetValue {
 public:
  explicit QX_StrSetValue(const char* listText = nullptr);
  explicit QX_StrSetValue(const QX_SetValue& other);
};

// A value handed to Assign or InitialiseInternalIndexSet, stamped with the two
// arguments of ExecuteAssignments and the statement number.
class TEVEXP_API QX_Value {
 public:
  enum Kind { None, Integer, Real, Text, Set };

  QX_Value();
  QX_Value(int value, int b, int a, int statement);
  QX_Value(double value, int b, int a, int statement);
  QX_Value(const char* value, int b, int a, int statement);
  QX_Value(const QX_SetValue& value, int b, int a, int statement);
  // Host-made values with one unsigned attribute word.
  QX_Value(int value, unsigned attributes);
  QX_Value(double value, unsigned attributes);
  QX_Value(const char* value, unsigned attributes);
  QX_Value(const QX_SetValue& value, unsigned attributes);

  void ResetValue(double value);
  void ResetValue(int value);

  Kind GetKind() const { return m_kind; }
  int IntegerValue() const { return m_int; }
  double RealValue() const { return m_real; }
  const char* TextValue() const { return m_text.c_str(); }
  const QX_SetValue& SetValue() const { return m_set; }
  int StampB() const { return m_b; }
  int StampA() const { return m_a; }
  int Statement() const { return m_statement; }
  unsigned Attributes() const { return m_attributes; }

 private:
  Kind m_kind;
  int m_int = 0;
  double m_real = 0.0;
  std::string m_text;
  QX_SetValue m_set;
  int m_b = 0;
  int m_a = 0;
  int m_statement = 0;
  unsigned m_attributes = 0;
};

// Iterators walk their own copy of a set.
class TEVEXP_API QX_SetIter {
 public:
  explicit QX_SetIter(const QX_SetValue& set);
  virtual ~QX_SetIter();
  // Moves to the next member; false after the last.
  bool Next();

 protected:
  QX_SetValue m_set;
  int m_run = 0;          // integer run of the current member
  std::int64_t m_at = 0;  // current integer member, or string position
  bool m_started = false;
  bool m_valid = false;
};

class TEVEXP_API QX_IntegerSetIter : public QX_SetIter {
 public:
  explicit QX_IntegerSetIter(const QX_SetValue& set) : QX_SetIter(set) {}
  int v() const { return static_cast<int>(m_at); }
  int fv() const { return static_cast<int>(m_at); }
  int Integer() const { return static_cast<int>(m_at); }
};

class TEVEXP_API QX_StringSetIter : public QX_SetIter {
 public:
  explicit QX_StringSetIter(const QX_SetValue& set) : QX_SetIter(set) {}
  const char* String() const;
};
