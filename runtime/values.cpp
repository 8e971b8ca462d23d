// Integer runs, set values, assignment values and iterators.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <strings.h>

#include "qxbase/host/qx_values.h"

namespace qx_detail {

// Starts from the default members and copies through the assignment below.
IntRuns::IntRuns(const IntRuns& other) { *this = other; }

IntRuns& IntRuns::operator=(const IntRuns& other) {
  if (this == &other) return *this;
  // The count is zeroed first so that Reserve, if it grows the storage, copies none of the old
  // runs.
  m_count = 0;
  Reserve(other.m_count);
  std::copy(other.Data(), other.Data() + other.m_count, Data());
  m_count = other.m_count;
  // The cached counts before each run describe the old runs, so they are dropped.
  InvalidatePrefix();
  return *this;
}

IntRuns::IntRuns(IntRuns&& other) noexcept { *this = std::move(other); }

// Takes the other's heap block when it has one; runs held inline cannot be taken, so they are
// copied.
IntRuns& IntRuns::operator=(IntRuns&& other) noexcept {
  if (this == &other) return *this;
  delete[] m_heap;
  m_heap = other.m_heap;
  m_capacity = other.m_capacity;
  m_count = other.m_count;
  // The whole inline array is copied whether or not it is in use, since the other's runs may live
  // there.
  std::copy(other.m_inline, other.m_inline + kInline, m_inline);
  // Points at this object's own storage, never at the other's inline array.
  m_runs = m_heap ? m_heap : m_inline;
  m_prefix = std::move(other.m_prefix);
  m_prefixValid = other.m_prefixValid;
  // The other is left empty on its inline storage, so its destructor frees nothing.
  other.m_heap = nullptr;
  other.m_runs = other.m_inline;
  other.m_capacity = kInline;
  other.m_count = 0;
  other.m_prefixValid = 0;
  return *this;
}

IntRuns::~IntRuns() { delete[] m_heap; }

// Grows to at least double the current capacity, so that appending one run at a time costs
// amortised constant time: a capacity of 4 asked for 5 becomes 8. Only the first m_count runs are
// copied.
void IntRuns::Reserve(int capacity) {
  if (capacity <= m_capacity) return;
  int grown = std::max(capacity, m_capacity * 2);
  Run* bigger = new Run[static_cast<std::size_t>(grown)];
  std::copy(Data(), Data() + m_count, bigger);
  delete[] m_heap;
  m_heap = bigger;
  m_runs = m_heap;
  m_capacity = grown;
}

// Computed in 64 bits so that a run from INT_MIN to INT_MAX counts 2^32 members without overflow;
// the run [3, 5] counts 3.
static std::int64_t RunSize(const IntRuns::Run& run) {
  return std::int64_t(run.hi) - run.lo + 1;
}

// The number of members in runs 0 to r-1. Entries of m_prefix below m_prefixValid are valid and
// are extended only as far as r. For runs [1,3], [7,7], [10,12] the entries are 0, 3, 4, so
// CountBefore(2) is 4. Callers pass r below m_count, which is what the cache is sized for.
std::int64_t IntRuns::CountBefore(int r) const {
  if (r <= 0) return 0;
  if (r < m_prefixValid) return m_prefix[static_cast<std::size_t>(r)];
  const Run* runs = Data();
  if (m_prefix.size() < static_cast<std::size_t>(m_count)) {
    try {
      m_prefix.resize(m_count);
    } catch (const std::bad_alloc&) {
      // A lookup does not fail for want of its cache: the runs are counted.
      std::int64_t before = 0;
      for (int i = 0; i < r; ++i) before += RunSize(runs[i]);
      return before;
    }
  }
  // Seeds the first entry, which every later entry builds on.
  if (m_prefixValid == 0) {
    m_prefix[0] = 0;
    m_prefixValid = 1;
  }
  // Extends the cache from its first invalid entry up to r.
  for (int i = m_prefixValid; i <= r; ++i) m_prefix[i] = m_prefix[i - 1] + RunSize(runs[i - 1]);
  m_prefixValid = r + 1;
  return m_prefix[static_cast<std::size_t>(r)];
}

// The count before the last run plus that run's size; this also fills the whole cache.
std::int64_t IntRuns::Size() const {
  if (m_count == 0) return 0;
  return CountBefore(m_count - 1) + RunSize(Data()[m_count - 1]);
}

// First run whose upper end is at least x, or m_count.
static int FirstRunReaching(const IntRuns::Run* runs, int count, int x) {
  const IntRuns::Run* found =
      std::lower_bound(runs, runs + count, x, [](const IntRuns::Run& run, int v) { return run.hi < v; });
  return static_cast<int>(found - runs);
}

// True with the member's position when x is a member; otherwise false, with the number of members
// below x, which is where x would go. In the runs above, x = 5 reaches run 1 whose lower end is 7,
// so the position is 3.
bool IntRuns::FindSlow(int x, std::int64_t& position) const {
  if (m_count == 0) {
    position = 0;
    return false;
  }
  // Walks look members up in ascending order: the run of the last lookup, or
  // the one after it, holds the answer without a search.
  const Run* runs = Data();
  int r;
  if (m_hint < m_count && runs[m_hint].lo <= x && x <= runs[m_hint].hi) {
    r = m_hint;
  } else if (m_hint + 1 < m_count && runs[m_hint].hi < x && x <= runs[m_hint + 1].hi) {
    r = m_hint + 1;
  } else {
    r = FirstRunReaching(runs, m_count, x);
  }
  // x lies above every member, so it would go after all of them.
  if (r == m_count) {
    position = Size();
    return false;
  }
  m_hint = r;
  const Run& run = runs[r];
  if (run.lo <= x) {
    position = CountBefore(r) + (std::int64_t(x) - run.lo);
    return true;
  }
  position = CountBefore(r);
  return false;
}

std::int64_t IntRuns::IndexOfSlow(int x) const {
  std::int64_t position;
  return FindSlow(x, position) ? position : -1;
}

// Returns 0 when empty or when the position is negative. Integer checks the upper bound before
// calling.
int IntRuns::MemberAt(std::int64_t position) const {
  if (m_count == 0 || position < 0) return 0;
  if (m_count == 1) return static_cast<int>(Data()[0].lo + position);
  // The last run with no more members before it than the position.
  CountBefore(m_count - 1);
  int first = 0;
  int last = m_count - 1;
  while (first < last) {
    // Rounds the middle up so that setting first = middle always moves. Position 3 in the runs
    // above finds counts 0, 3, 4, picks run 1, and returns 7.
    const int middle = first + (last - first + 1) / 2;
    if (CountBefore(middle) <= position) first = middle;
    else last = middle - 1;
  }
  return static_cast<int>(Data()[first].lo + (position - CountBefore(first)));
}

void IntRuns::InsertRunAt(int r, Run run) {
  // Grows first, so that a failed allocation leaves the runs as they were.
  Reserve(m_count + 1);
  Run* runs = Data();
  std::copy_backward(runs + r, runs + m_count, runs + m_count + 1);
  runs[r] = run;
  ++m_count;
  // Counts before runs 0 to r do not change; later ones shift.
  m_prefixValid = std::min(m_prefixValid, r + 1);
}

void IntRuns::EraseRunAt(int r) {
  Run* runs = Data();
  std::copy(runs + r + 1, runs + m_count, runs + r);
  --m_count;
  m_prefixValid = std::min(m_prefixValid, r);
}

// r is the first run reaching x; if that run starts at or below x, x is already a member.
// Otherwise x lies in the gap before run r. The sums are taken in 64 bits so that INT_MAX + 1
// cannot overflow.
void IntRuns::Insert(int x) {
  int r = FirstRunReaching(Data(), m_count, x);
  Run* runs = Data();
  if (r < m_count && runs[r].lo <= x) return;
  bool joinsPrevious = r > 0 && std::int64_t(runs[r - 1].hi) + 1 == x;
  bool joinsNext = r < m_count && std::int64_t(x) + 1 == runs[r].lo;
  // Fills a one-wide gap: [1,3] and [5,6] with 4 become [1,6].
  if (joinsPrevious && joinsNext) {
    runs[r - 1].hi = runs[r].hi;
    EraseRunAt(r);
    // Run r-1 grew, so the count before run r is the first one that changes.
    m_prefixValid = std::min(m_prefixValid, r);
  } else if (joinsPrevious) {
    runs[r - 1].hi = x;
    m_prefixValid = std::min(m_prefixValid, r);
  } else if (joinsNext) {
    runs[r].lo = x;
    m_prefixValid = std::min(m_prefixValid, r + 1);
  } else {
    InsertRunAt(r, Run{x, x});
  }
}

// A value that is not a member changes nothing.
void IntRuns::Erase(int x) {
  const int r = FirstRunReaching(Data(), m_count, x);
  if (r == m_count || Data()[r].lo > x) return;
  Run& run = Data()[r];
  if (run.lo == run.hi) {
    EraseRunAt(r);
    return;
  }
  if (x == run.lo) {
    run.lo = x + 1;
  } else if (x == run.hi) {
    run.hi = x - 1;
  } else {
    // Split in two; the new run is inserted before anything changes.
    const Run upper{x + 1, run.hi};
    InsertRunAt(r + 1, upper);
    // Reached again through Data() for that same reason.
    Data()[r].hi = x - 1;
  }
  // Run r shrank, so the count before run r+1 is the first one that changes.
  m_prefixValid = std::min(m_prefixValid, r + 1);
}

// An empty range is ignored. A range added to a set that already has members goes through
// UniteWith, so that it merges with any runs it overlaps or touches.
void IntRuns::AddRange(int lo, int hi) {
  if (hi < lo) return;
  if (m_count == 0) {
    InsertRunAt(0, Run{lo, hi});
    return;
  }
  IntRuns one;
  one.InsertRunAt(0, Run{lo, hi});
  UniteWith(one);
}

void IntRuns::Clear() {
  m_count = 0;
  InvalidatePrefix();
}

void IntRuns::UniteWith(const IntRuns& other) {
  if (other.m_count == 0) return;
  if (m_count > 0 && other.Data()[0].lo > Data()[m_count - 1].hi) {
    // Every run of other lies above this set's last run (a set built up in
    // ascending order): append in place instead of merging into a copy.
    const int before = m_count;
    Reserve(m_count + other.m_count);
    Run* runs = Data();
    const Run* b = other.Data();
    int j = 0;
    // Joins the first appended run when it touches the last one: [1,3] with [4,6], [9,9] gives
    // [1,6], [9,9].
    if (std::int64_t(runs[m_count - 1].hi) + 1 == b[0].lo) runs[m_count - 1].hi = b[j++].hi;
    for (; j < other.m_count; ++j) runs[m_count++] = b[j];
    m_prefixValid = std::min(m_prefixValid, before);
    return;
  }
  // Merges both lists in order of lower end, folding each run into the last one when they overlap
  // or touch: [1,3] with [2,5], [6,6] gives [1,6].
  IntRuns merged;
  // The result never has more runs than both lists together, so the loop writes without growing.
  merged.Reserve(m_count + other.m_count);
  const Run* a = Data();
  const Run* b = other.Data();
  int i = 0, j = 0;
  while (i < m_count || j < other.m_count) {
    Run next;
    if (j >= other.m_count || (i < m_count && a[i].lo <= b[j].lo)) next = a[i++];
    else next = b[j++];
    if (merged.m_count > 0) {
      Run& last = merged.Data()[merged.m_count - 1];
      if (std::int64_t(last.hi) + 1 >= next.lo) {
        last.hi = std::max(last.hi, next.hi);
        continue;
      }
    }
    merged.Data()[merged.m_count++] = next;
  }
  *this = std::move(merged);
}

// Walks both lists together and moves past whichever run ends first, since it cannot meet any
// later run of the other list: [1,5], [8,9] with [3,9] gives [3,5], [8,9].
void IntRuns::IntersectWith(const IntRuns& other) {
  IntRuns common;
  const Run* a = Data();
  const Run* b = other.Data();
  int i = 0, j = 0;
  while (i < m_count && j < other.m_count) {
    int lo = std::max(a[i].lo, b[j].lo);
    int hi = std::min(a[i].hi, b[j].hi);
    if (lo <= hi) common.InsertRunAt(common.m_count, Run{lo, hi});
    if (a[i].hi < b[j].hi) ++i;
    else ++j;
  }
  *this = std::move(common);
}

}  // namespace qx_detail

// SUValue ------------------------------------------------------------------

SUValue::SUValue() : m_type(QX_SET_GENERIC) {}
SUValue::~SUValue() = default;

void SUValue::ResetType(int typeCode) { m_type = typeCode; }

// Null text is treated as the empty string throughout.
static const char* OrEmpty(const char* text) { return text ? text : ""; }

// Byte order through strcmp. m_strings is kept sorted in this order, which every lower_bound below
// relies on.
static bool TextLess(const std::string& a, const char* b) { return std::strcmp(a.c_str(), b) < 0; }

// Sets position to where the value is or would go, capped at INT_MAX because positions are counted
// in 64 bits.
int SUValue::SetContains(int value, int& position) const {
  std::int64_t at = 0;
  bool found = m_ints.Find(value, at);
  position = static_cast<int>(std::min<std::int64_t>(at, INT_MAX));
  return found ? 1 : 0;
}

// Sets position to the string's index or its insertion point in sorted order.
int SUValue::SetContains(const char* value, int& position) const {
  const char* text = OrEmpty(value);
  auto it = std::lower_bound(m_strings.begin(), m_strings.end(), text, TextLess);
  position = static_cast<int>(it - m_strings.begin());
  return (it != m_strings.end() && *it == text) ? 1 : 0;
}

// The offset is ignored, because members keep their own sorted order.
void SUValue::SetAddAtOffset(int value, int) { m_ints.Insert(value); }

void SUValue::SetAddAtOffset(const char* value, int) { *this += value; }

void SUValue::SetRemove(int value) { m_ints.Erase(value); }

void SUValue::SetRemove(const char* value) {
  int position = 0;
  if (SetContains(value, position)) m_strings.erase(m_strings.begin() + position);
}

// The integer and string members together, capped at INT_MAX.
int SUValue::SetSize() const {
  std::int64_t size = m_ints.Size() + static_cast<std::int64_t>(m_strings.size());
  return static_cast<int>(std::min<std::int64_t>(size, INT_MAX));
}

void SUValue::SetClear() {
  m_ints.Clear();
  m_strings.clear();
}

SUValue& SUValue::operator+=(int member) {
  m_ints.Insert(member);
  return *this;
}

// Inserts at the sorted place, and only if the string is absent, so the list holds no duplicates.
SUValue& SUValue::operator+=(const char* member) {
  const char* text = OrEmpty(member);
  auto it = std::lower_bound(m_strings.begin(), m_strings.end(), text, TextLess);
  if (it == m_strings.end() || *it != text) m_strings.insert(it, text);
  return *this;
}

// set_union of two sorted lists keeps one copy of each string the two lists share.
SUValue& SUValue::operator+=(const SUValue& other) {
  if (this == &other) return *this;
  m_ints.UniteWith(other.m_ints);
  if (!other.m_strings.empty()) {
    std::vector<std::string> merged;
    merged.reserve(m_strings.size() + other.m_strings.size());
    std::set_union(m_strings.begin(), m_strings.end(), other.m_strings.begin(), other.m_strings.end(),
                   std::back_inserter(merged));
    m_strings.swap(merged);
  }
  return *this;
}

SUValue& SUValue::operator*=(const SUValue& other) {
  if (this == &other) return *this;
  m_ints.IntersectWith(other.m_ints);
  std::vector<std::string> common;
  std::set_intersection(m_strings.begin(), m_strings.end(), other.m_strings.begin(),
                        other.m_strings.end(), std::back_inserter(common));
  m_strings.swap(common);
  return *this;
}

// A membership test: 1 when the name is a string member, else 0.
int SUValue::operator>=(const char* name) const {
  int position = 0;
  return SetContains(name, position);
}

// Compares the string lists, then the integer runs bound by bound.
bool SUValue::operator==(const SUValue& other) const {
  if (m_strings != other.m_strings || m_ints.RunCount() != other.m_ints.RunCount()) return false;
  for (int r = 0; r < m_ints.RunCount(); ++r) {
    if (m_ints.RunAt(r).lo != other.m_ints.RunAt(r).lo || m_ints.RunAt(r).hi != other.m_ints.RunAt(r).hi)
      return false;
  }
  return true;
}

// Case-insensitive comparison, with null read as empty.
int SUValue::CompareCI(const char* a, const char* b) { return strcasecmp(OrEmpty(a), OrEmpty(b)); }

// Members in ascending order: for runs [1,3], [7,7], position 3 is 7. Out of range gives 0.
int QX_SetValue::Integer(int position) const {
  if (position < 0 || position >= m_ints.Size()) return 0;
  return m_ints.MemberAt(position);
}

const char* QX_SetValue::String(int position) const {
  if (position < 0 || static_cast<std::size_t>(position) >= m_strings.size()) return "";
  return m_strings[static_cast<std::size_t>(position)].c_str();
}

// hi equal to INT_MIN means the single value lo; otherwise the range lo to hi, which is empty when
// hi < lo.
QX_IntSetValue::QX_IntSetValue(int lo, int hi) {
  ResetType(QX_SET_INTEGER);
  if (hi == INT_MIN) m_ints.Insert(lo);
  else m_ints.AddRange(lo, hi);
}

QX_IntSetValue::QX_IntSetValue(const char* text) {
  ResetType(QX_SET_INTEGER);
  if (!text) return;
  // A list of integers separated by anything else.
  const char* c = text;
  while (*c) {
    char* end = nullptr;
    long value = std::strtol(c, &end, 10);
    // Nothing parses here, so the character is skipped: "7,x,2" gives {2, 7}.
    if (end == c) {
      ++c;
      continue;
    }
    // Values beyond the int range are dropped.
    if (value >= INT_MIN && value <= INT_MAX) m_ints.Insert(static_cast<int>(value));
    c = end;
  }
}

QX_IntSetValue::QX_IntSetValue(const QX_SetValue& other) : QX_SetValue(other) {}

// Double quotes separate members and empty pieces are dropped: "b""a" (with its quotes) gives
// {"a", "b"}.
QX_StrSetValue::QX_StrSetValue(const char* listText) {
  ResetType(QX_SET_STRING);
  if (!listText) return;
  std::string member;
  for (const char* c = listText;; ++c) {
    if (*c == '"' || *c == '\0') {
      if (!member.empty()) *this += member.c_str();
      member.clear();
      if (*c == '\0') break;
    } else {
      member += *c;
    }
  }
}

QX_StrSetValue::QX_StrSetValue(const QX_SetValue& other) : QX_SetValue(other) {}

// QX_Value -----------------------------------------------------------------

QX_Value::QX_Value() : m_kind(None) {}

// The integer is also kept as a real, as ResetValue(int) does.
QX_Value::QX_Value(int value, int b, int a, int statement)
    : m_kind(Integer), m_int(value), m_real(value), m_b(b), m_a(a), m_statement(statement) {}

QX_Value::QX_Value(double value, int b, int a, int statement)
    : m_kind(Real), m_real(value), m_b(b), m_a(a), m_statement(statement) {}

QX_Value::QX_Value(const char* value, int b, int a, int statement)
    : m_kind(Text), m_text(OrEmpty(value)), m_b(b), m_a(a), m_statement(statement) {}

QX_Value::QX_Value(const QX_SetValue& value, int b, int a, int statement)
    : m_kind(Set), m_set(value), m_b(b), m_a(a), m_statement(statement) {}

QX_Value::QX_Value(int value, unsigned attributes)
    : m_kind(Integer), m_int(value), m_real(value), m_attributes(attributes) {}

QX_Value::QX_Value(double value, unsigned attributes)
    : m_kind(Real), m_real(value), m_attributes(attributes) {}

QX_Value::QX_Value(const char* value, unsigned attributes)
    : m_kind(Text), m_text(OrEmpty(value)), m_attributes(attributes) {}

QX_Value::QX_Value(const QX_SetValue& value, unsigned attributes)
    : m_kind(Set), m_set(value), m_attributes(attributes) {}

void QX_Value::ResetValue(double value) {
  m_kind = Real;
  m_real = value;
}

void QX_Value::ResetValue(int value) {
  m_kind = Integer;
  m_int = value;
  m_real = value;
}

// Iterators ----------------------------------------------------------------

QX_SetIter::QX_SetIter(const QX_SetValue& set) : m_set(set) {}
QX_SetIter::~QX_SetIter() = default;

// Integer members come first, run by run in ascending order; once m_run reaches the run count,
// m_at indexes the strings. For {2, 3, "a"} it visits 2, 3, then "a", then returns false.
bool QX_SetIter::Next() {
  const qx_detail::IntRuns& runs = m_set.IntegerMembers();
  const auto& strings = m_set.StringMembers();
  if (!m_started) {
    m_started = true;
    m_run = 0;
    if (runs.RunCount() > 0) {
      m_at = runs.RunAt(0).lo;
      return m_valid = true;
    }
    m_run = runs.RunCount();
    m_at = 0;
    return m_valid = !strings.empty();
  }
  // Once it has returned false, it keeps returning false.
  if (!m_valid) return false;
  if (m_run < runs.RunCount()) {
    if (m_at < runs.RunAt(m_run).hi) {
      ++m_at;
      return true;
    }
    if (++m_run < runs.RunCount()) {
      m_at = runs.RunAt(m_run).lo;
      return true;
    }
    m_at = 0;
    return m_valid = !strings.empty();
  }
  ++m_at;
  return m_valid = m_at < static_cast<std::int64_t>(strings.size());
}

// Gives "" unless the current item is a string member.
const char* QX_StringSetIter::String() const {
  const auto& strings = m_set.StringMembers();
  bool inStrings = m_run >= m_set.IntegerMembers().RunCount();
  if (!m_valid || !inStrings || m_at < 0 || m_at >= static_cast<std::int64_t>(strings.size())) return "";
  return strings[static_cast<std::size_t>(m_at)].c_str();
}
