// The matrix base and the one-index containers.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "qxbase/host/qx_matrix.h"
#include "qxbase/runtime/element_store.h"

// Matrix ------------------------------------------------------------------

QX_Matrix::QX_Matrix(int indexCount, QX_SetValue* indexValues)
    : m_indexCount(indexCount < 1 ? 1 : (indexCount > 4 ? 4 : indexCount)), m_indexValues(indexValues) {}

// A copy starts without elements and undimensioned; the container copies its
// index values, which describe an empty element vector.
QX_Matrix::QX_Matrix(const QX_Matrix& other)
    : QX_Type(other), m_indexCount(other.m_indexCount), m_indexValues(nullptr) {}

QX_Matrix::~QX_Matrix() {
  CancelDependenceOnDeclaredSets();
  m_elements.Clear();
  qx_detail::ElementStore::Detach(m_store);
}

QX_Matrix& QX_Matrix::operator=(const QX_Matrix& other) {
  if (this != &other) {
    QX_Type::operator=(other);
    m_elements.Clear();
    m_indexText.clear();
  }
  return *this;
}

const char* QX_Matrix::QX_ContainerId() { return "Matrix\t2006.5"; }
const char* QX_Matrix::QX_DefaultDESCRIPTION() const { return QX_ContainerId(); }

int QX_Matrix::PortCount(bool flag) {
  int count = 0;
  m_elements.VisitElements([&](QX_Type* element) {
    count += element->PortCount(flag);
    return false;
  });
  return count;
}

QX_PortType* QX_Matrix::GetPort(int& counter, bool flag) {
  QX_PortType* port = nullptr;
  m_elements.VisitElements([&](QX_Type* element) { return (port = element->GetPort(counter, flag)) != nullptr; });
  return port;
}

void QX_Matrix::AddIndexToString(int value, int position) {
  if (position == 0) {
    m_indexText.clear();
    m_indexGivenMask = 0;
  }
  if (position >= 0 && position < 4) {
    m_indexGiven[position] = value;
    m_indexGivenMask |= 1u << position;
  }
  m_indexText += position == 0 ? "(" : ",";
  m_indexText += std::to_string(value);
}

void QX_Matrix::AddIndexToString(const char* value, int position) {
  if (position == 0) {
    m_indexText.clear();
    m_indexGivenMask = 0;
  }
  m_indexText += position == 0 ? "(" : ",";
  m_indexText += '"';
  m_indexText += value ? value : "";
  m_indexText += '"';
}

// The place in the store of the grid of the declared sets for the element
// whose index values were just given; no store when one of them is not an
// integer in its declared set.
qx_detail::PendingPlace QX_Matrix::PlaceOfNewElement() {
  const unsigned given = m_indexGivenMask;
  m_indexGivenMask = 0;
  if (given != (1u << m_indexCount) - 1) return {};
  std::int64_t sizes[4];
  std::int64_t place = 0;
  for (int k = 0; k < m_indexCount; ++k) {
    if (!m_declaredSets[k]) return {};
    const qx_detail::IntRuns& members = m_declaredSets[k]->fv().IntegerMembers();
    std::int64_t position;
    if (!members.Find(m_indexGiven[k], position)) return {};
    sizes[k] = members.Size();
    place = place * sizes[k] + position;
  }
  m_elements.ExpectPlaces(DeclaredPlaces());
  if (!m_store || !m_store->Fits(m_indexCount, sizes)) {
    // Elements placed for the grid before stay where they are.
    qx_detail::ElementStore::Detach(m_store);
    m_store = qx_detail::ElementStore::Make(m_indexCount, sizes);
    if (!m_store) return {};
  }
  return {m_store, place};
}

QX_Type* QX_Matrix::AddElement() {
  std::string name;
  name.swap(m_indexText);
  const qx_detail::PendingPlace place = PlaceOfNewElement();
  if (m_currentElementOffset < 0 || m_currentElementOffset >= m_elements.Elements()) return nullptr;
  if (QX_Type* existing = m_elements.At(m_currentElementOffset)) return existing;
  qx_detail::PendingPlace& next = qx_detail::NextPlace();
  const qx_detail::PendingPlace outer = next;
  QX_Type* element = nullptr;
  // Making the element, naming it and storing it (a sparse vector may go
  // dense) can each need storage of the standard heap. Without it the element
  // is not made: the vector keeps every element it held, and one made
  // already is released.
  try {
    name += ")";
    next = place;
    element = NewElement();
    next = outer;
    if (!element) return nullptr;
    element->SetName(name.c_str());
    element->SetOwner(this);
    m_elements[m_currentElementOffset] = element;
  } catch (const std::bad_alloc&) {
    next = outer;
    delete element;
    return nullptr;
  }
  return element;
}

static void SkipBlanks(const char*& c) {
  while (*c == ' ' || *c == '\t') ++c;
}

bool QX_Matrix::ReadIndex(const char*& cursor, int& value, char delimiter) {
  if (!cursor) return false;
  const char* c = cursor;
  SkipBlanks(c);
  if (*c == '(') ++c;
  SkipBlanks(c);
  errno = 0;
  char* end = nullptr;
  long read = std::strtol(c, &end, 10);
  if (end == c || errno == ERANGE || read < INT_MIN || read > INT_MAX) return false;
  c = end;
  SkipBlanks(c);
  if (*c != delimiter) return false;
  value = static_cast<int>(read);
  cursor = c + 1;
  return true;
}

bool QX_Matrix::ReadIndex(const char*& cursor, char* buffer, char delimiter) {
  constexpr int kLongest = 127;  // the buffer holds 128 characters
  if (!cursor || !buffer) return false;
  const char* c = cursor;
  SkipBlanks(c);
  if (*c == '(') ++c;
  SkipBlanks(c);
  int length = 0;
  if (*c == '"') {
    ++c;
    while (*c && *c != '"') {
      if (length == kLongest) return false;
      buffer[length++] = *c++;
    }
    if (*c != '"') return false;
    ++c;
  } else {
    while (*c && *c != delimiter) {
      if (length == kLongest) return false;
      buffer[length++] = *c++;
    }
    while (length > 0 && (buffer[length - 1] == ' ' || buffer[length - 1] == '\t')) --length;
  }
  buffer[length] = '\0';
  SkipBlanks(c);
  if (*c != delimiter) return false;
  cursor = c + 1;
  return true;
}

void QX_Matrix::CancelDependenceOnDeclaredSets() {
  for (QX_Set*& set : m_declaredSets) {
    if (set) set->RemoveDependent(this);
    set = nullptr;
  }
}

void QX_Matrix::ForgetDeclaredSet(const QX_Set* set) {
  for (QX_Set*& declared : m_declaredSets) {
    if (declared == set) declared = nullptr;
  }
}

void QX_Matrix::DeclareSet(int index, QX_Set& set) {
  if (index < 0 || index >= m_indexCount) return;
  m_declaredSets[index] = &set;
  set.AddDependent(this);
}

std::int64_t QX_Matrix::DeclaredPlaces() const {
  std::int64_t places = 1;
  for (int k = 0; k < m_indexCount; ++k) {
    if (!m_declaredSets[k]) return 0;
    places = std::min<std::int64_t>(places * m_declaredSets[k]->fv().SetSize(), INT32_MAX);
  }
  return places;
}

bool QX_Matrix::SizeEmptySlots(int indices, const int* sizes) {
  if (indices != m_indexCount) return false;
  std::int64_t grid[4];
  for (int k = 0; k < m_indexCount; ++k) grid[k] = sizes[k];
  m_elements.ExpectPlaces(DeclaredPlaces());
  return m_elements.SizeEmpty(m_indexCount, grid);
}

// Creates the element of every empty slot of a one-index container, from the
// last slot to the first; returns how many it created. Where the standard
// heap runs out, the slots left stay empty.
int QX_Matrix::FillEmptySlots(const QX_SetValue& values) {
  if (m_indexCount != 1) return 0;
  if (m_elements.Elements() == 0) {
    const int size = values.SetSize();
    if (!SizeEmptySlots(1, &size)) return 0;
  }
  int created = 0;
  try {
    for (int slot = m_elements.Elements() - 1; slot >= 0; --slot) {
      if (m_elements.At(slot)) continue;
      m_currentElementOffset = slot;
      if (values.Type() == QX_SET_STRING) AddIndexToString(values.String(slot), 0);
      else AddIndexToString(values.Integer(slot), 0);
      if (AddElement()) ++created;
    }
  } catch (const std::bad_alloc&) {
    // The slots not reached stay empty.
  }
  return created;
}

// One-index containers ----------------------------------------------------

QX_BASE_I::QX_BASE_I() : QX_Matrix(1, &m_indexValues) { m_indexValues.ResetType(QX_SET_INTEGER); }
QX_BASE_I::QX_BASE_I(const QX_BASE_I& other) : QX_Matrix(other), m_indexValues(other.m_indexValues) {}

QX_BASE_I& QX_BASE_I::operator=(const QX_BASE_I& other) {
  if (this != &other) {
    QX_Matrix::operator=(other);
    m_indexValues = other.m_indexValues;
  }
  return *this;
}

void QX_BASE_I::SetDim(QX_Set& set) {
  CancelDependenceOnDeclaredSets();
  DeclareSet(0, set);
}

// A value new to the index, or an element to make.
QX_Type* QX_BASE_I::FindSlow(int index) { return FindOrMakeByOneIndex(m_indexValues, index); }

int QX_BASE_I::NewElements() { return FillEmptySlots(m_indexValues); }

void QX_BASE_I::CreateMissingArrayElement(const char* text) {
  const char* cursor = text;
  int index = 0;
  if (!ReadIndex(cursor, index, ')')) return;
  Find(index);
}

QX_BASE_S::QX_BASE_S() : QX_Matrix(1, &m_indexValues) { m_indexValues.ResetType(QX_SET_STRING); }
QX_BASE_S::QX_BASE_S(const QX_BASE_S& other) : QX_Matrix(other), m_indexValues(other.m_indexValues) {}

QX_BASE_S& QX_BASE_S::operator=(const QX_BASE_S& other) {
  if (this != &other) {
    QX_Matrix::operator=(other);
    m_indexValues = other.m_indexValues;
  }
  return *this;
}

void QX_BASE_S::SetDim(QX_Set& set) {
  CancelDependenceOnDeclaredSets();
  DeclareSet(0, set);
}

QX_Type* QX_BASE_S::Find(const char* index) { return FindOrMakeByOneIndex(m_indexValues, index ? index : ""); }

int QX_BASE_S::NewElements() { return FillEmptySlots(m_indexValues); }

void QX_BASE_S::CreateMissingArrayElement(const char* text) {
  const char* cursor = text;
  char name[128];
  if (!ReadIndex(cursor, name, ')')) return;
  Find(name);
}
