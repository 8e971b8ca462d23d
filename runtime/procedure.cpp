// Procedures: argument buffer, element list, derivatives, packers, the record
// of the last call, constant arguments and equation objects.
#include <climits>
#include <cmath>
#include <cstring>

#include "qxbase/host/qx_procedure.h"

QX_UpdateController::~QX_UpdateController() = default;

// Constant arguments ------------------------------------------------------

void ConstProcValue::Set(int value) {
  m_kind = Integer;
  m_int = value;
  // The real copy lets RealValue answer for an integer constant too.
  m_real = value;
  m_text.clear();
}

void ConstProcValue::Set(double value) {
  m_kind = Real;
  m_real = value;
  // Truncated toward zero when the value fits an int, else 0, NaN included since its comparisons
  // fail: 2.9 gives 2, -2.9 gives -2, 3e9 gives 0.
  m_int = (value > INT_MIN - 1.0 && value < INT_MAX + 1.0) ? static_cast<int>(value) : 0;
  m_text.clear();
}

void ConstProcValue::Set(const char* value) {
  m_kind = Text;
  m_int = 0;
  m_real = 0.0;
  // A null text is kept as empty.
  m_text = value ? value : "";
}

int ConstProcValue::IntegerValue() const { return m_int; }
double ConstProcValue::RealValue() const { return m_real; }
const char* ConstProcValue::TextValue() const { return m_text.c_str(); }

// The procedure base --------------------------------------------------------

namespace {
// Process-wide switches shared by every procedure: a setter below changes them for all.
bool g_alwaysCall = false;
bool g_postsetInputs = true;
}  // namespace

QX_ProcedureType::~QX_ProcedureType() = default;

QX_COMPONENTLISTNAME* QX_ProcedureType::ComponentListName() { return m_componentList; }
int QX_ProcedureType::Precall(bool) { return 0; }
void QX_ProcedureType::InitializeCStrings() {}

void QX_ProcedureType::SetMode(bool flag, int mode) {
  m_modeFlag = flag;
  m_mode = mode;
}

bool QX_ProcedureType::AlwaysCall() { return g_alwaysCall; }
bool QX_ProcedureType::PostsetInputs() { return g_postsetInputs; }
void QX_ProcedureType::SetAlwaysCall(bool always) { g_alwaysCall = always; }
void QX_ProcedureType::SetPostsetInputs(bool postset) { g_postsetInputs = postset; }

QX_ProcedureFunction QX_ProcedureType::GetProcedureAddress(void* function) {
  // Each request is counted; the address comes back as the same pointer, only retyped.
  ++m_routineCalls;
  return reinterpret_cast<QX_ProcedureFunction>(function);
}

// Procedures with C conventions -------------------------------------------

namespace {
constexpr int kStringField = 40;

// The product of the sizes, a size of zero or less counting as 0; no dimensions give 1. Sizes {3,
// 4} give 12, {3, 0} give 0.
long long ElementCount(int dimensionCount, const int* sizes) {
  // Capped well below overflow; packing stops at the end of the buffer anyway.
  constexpr long long kCap = 1LL << 40;
  long long count = 1;
  for (int d = 0; d < dimensionCount; ++d) {
    count *= sizes[d] > 0 ? sizes[d] : 0;
    if (count > kCap) count = kCap;
  }
  return count;
}
}  // namespace

QX_ProcedureType_C::QX_ProcedureType_C() = default;

// The base is copied first, then the assignment below gives this object its own storage and
// pointers.
QX_ProcedureType_C::QX_ProcedureType_C(const QX_ProcedureType_C& other)
    : QX_ProcedureType(other) {
  *this = other;
}

// A copy has its own buffer, element list and derivatives, with the cursor at
// the same place.
QX_ProcedureType_C& QX_ProcedureType_C::operator=(const QX_ProcedureType_C& other) {
  if (this == &other) return *this;
  QX_ProcedureType::operator=(other);
  m_SolverInputCount = other.m_SolverInputCount;
  m_InputElementCount = other.m_InputElementCount;
  m_OutputElementCount = other.m_OutputElementCount;
  m_InputValueCount = other.m_InputValueCount;
  m_OutputsSeen = other.m_OutputsSeen;
  m_InputsChanged = other.m_InputsChanged;
  m_WorkInt = other.m_WorkInt;
  m_argStorage = other.m_argStorage;
  m_derivativeStorage = other.m_derivativeStorage;
  m_preCallStorage = other.m_preCallStorage;
  m_elementStorage = other.m_elementStorage;
  m_firstOutputSlot = other.m_firstOutputSlot;
  // Pointers into the source's storage cannot be copied: the cursor travels as an offset and
  // PointIntoStorage rebuilds every pointer into this object's own vectors.
  const std::ptrdiff_t cursor = other.m_ElementCursor ? other.m_ElementCursor - other.m_Elements : 0;
  PointIntoStorage(cursor);
  // A source without a derivative pointer gives a copy without one too, even when derivative
  // storage was copied.
  if (!other.m_Derivatives) {
    m_Derivatives = nullptr;
    m_WorkReals = nullptr;
    m_WorkCount = 0;
  }
  return *this;
}

QX_ProcedureType_C::~QX_ProcedureType_C() = default;

// Must follow any resizing of the vectors, since a reallocation moves their data; an empty vector
// gives a null pointer and a count of 0.
void QX_ProcedureType_C::PointIntoStorage(std::ptrdiff_t cursor) {
  m_ArgBuffer = m_argStorage.empty() ? nullptr : m_argStorage.data();
  m_Elements = m_elementStorage.empty() ? nullptr : m_elementStorage.data();
  m_ElementCursor = m_Elements ? m_Elements + cursor : nullptr;
  m_Derivatives = m_derivativeStorage.empty() ? nullptr : m_derivativeStorage.data();
  m_WorkReals = m_Derivatives;
  m_WorkCount = static_cast<int>(m_derivativeStorage.size());
  m_PreCallReals = m_preCallStorage.empty() ? nullptr : m_preCallStorage.data();
  m_PreCallRealCount = static_cast<int>(m_preCallStorage.size());
}

// Field width in bytes per type code: 2 and 3 take 4, 5 takes a string field of 40, any other code
// 8.
int QX_ProcedureType_C::TypeSize(int type) {
  switch (type) {
    case 2:
    case 3:
      return 4;
    case 5:
      return kStringField;
    default:
      return 8;
  }
}

// Sizes the buffer, the element list (inputs plus the outputs seen so far) and the pre-call
// scratch, fixes the output count, then puts the cursor at the first element; negative counts give
// empty storage.
void QX_ProcedureType_C::FinalizeConstruction(int firstOutputSlot, int slotCount) {
  m_firstOutputSlot = firstOutputSlot;
  m_argStorage.assign(static_cast<std::size_t>(slotCount > 0 ? slotCount : 0), 0.0);
  const int elements = m_InputElementCount + m_OutputsSeen;
  m_elementStorage.assign(static_cast<std::size_t>(elements > 0 ? elements : 0), nullptr);
  m_OutputElementCount = m_OutputsSeen;
  // One scratch value per output element for the routine's pre-call.
  m_preCallStorage.assign(static_cast<std::size_t>(m_OutputElementCount), 0.0);
  PointIntoStorage(0);
  InitializeCStrings();
}

void QX_ProcedureType_C::HandleDerivatives(bool negate) {
  // Negating flips every entry in place and keeps the size, so the pointers stay valid; otherwise
  // the matrix is rebuilt zeroed at outputs times input values, 3 outputs and 4 inputs giving 12
  // entries.
  if (negate) {
    for (double& entry : m_derivativeStorage) entry = -entry;
    return;
  }
  const long long count = static_cast<long long>(m_OutputsSeen) * m_InputValueCount;
  m_derivativeStorage.assign(static_cast<std::size_t>(count > 0 ? count : 0), 0.0);
  m_Derivatives = m_derivativeStorage.empty() ? nullptr : m_derivativeStorage.data();
  m_WorkReals = m_Derivatives;
  m_WorkCount = static_cast<int>(m_derivativeStorage.size());
}

// Only a slot inside the buffer answers; its byte offset is its index times sizeof(double), slot 3
// giving byte 24 with 8-byte doubles.
bool QX_ProcedureType_C::ByteOfSlot(const double* slot, std::size_t& byte) const {
  if (!m_ArgBuffer || !slot || slot < m_ArgBuffer || slot >= m_ArgBuffer + m_argStorage.size())
    return false;
  byte = static_cast<std::size_t>(slot - m_ArgBuffer) * sizeof(double);
  return true;
}

// Packing stays inside the buffer and the element list whatever the sizes say.
template <class Pack>
void QX_ProcedureType_C::PackElements(std::size_t byte, long long count, int bytesEach, Pack pack) {
  const std::size_t bufferBytes = m_argStorage.size() * sizeof(double);
  auto* bytes = reinterpret_cast<unsigned char*>(m_ArgBuffer);
  const std::ptrdiff_t elements = static_cast<std::ptrdiff_t>(m_elementStorage.size());
  // Stops at the first of: count elements packed, the element list used up, or a field that would
  // pass the buffer's end. The cursor is a member, so successive pack calls take successive
  // elements, and a null element still uses up its field and its place.
  for (long long i = 0; i < count; ++i, byte += static_cast<std::size_t>(bytesEach)) {
    if (!m_ElementCursor || m_ElementCursor - m_Elements >= elements) return;
    if (byte + static_cast<std::size_t>(bytesEach) > bufferBytes) return;
    QX_VarParam* element = *m_ElementCursor++;
    if (element) pack(bytes + byte, *element);
  }
}

// Stores a number in its field when it differs from the one there (a NaN on
// either side differs), raising the inputs-changed flag.
template <class Number>
void QX_ProcedureType_C::StoreIfChanged(unsigned char* field, Number value) {
  Number current;
  // memcpy reads and writes the field whatever its alignment in the byte buffer.
  std::memcpy(&current, field, sizeof current);
  if (current == value) return;
  std::memcpy(field, &value, sizeof value);
  m_InputsChanged = true;
}

bool QX_ProcedureType_C::PackIntegerArray(double* slot, int dimensionCount, const int* sizes) {
  std::size_t byte = 0;
  // The answer is the flag as it stands, raised by this or any earlier store; nothing here lowers
  // it, and a slot outside the buffer packs nothing.
  if (!ByteOfSlot(slot, byte)) return m_InputsChanged;
  PackElements(byte, ElementCount(dimensionCount, sizes), TypeSize(2),
               [this](unsigned char* field, QX_VarParam& element) { StoreIfChanged(field, element.Integer()); });
  return m_InputsChanged;
}

// Eight-byte fields, the width TypeSize gives code 4.
bool QX_ProcedureType_C::PackRealArray(double* slot, int dimensionCount, const int* sizes) {
  std::size_t byte = 0;
  if (!ByteOfSlot(slot, byte)) return m_InputsChanged;
  PackElements(byte, ElementCount(dimensionCount, sizes), TypeSize(4),
               [this](unsigned char* field, QX_VarParam& element) { StoreIfChanged(field, element.Real()); });
  return m_InputsChanged;
}

namespace {
// Copies text into a field of kStringField bytes, cut to fit and NUL-padded;
// true when the field changed.
bool StoreText(unsigned char* field, const char* text) {
  char value[kStringField] = {};
  // At most 39 characters are copied, so the field ends in NUL; all 40 bytes, padding included,
  // are compared, so "abc" stored over "abcd" counts as a change.
  if (text) std::strncpy(value, text, kStringField - 1);
  if (std::memcmp(field, value, kStringField) == 0) return false;
  std::memcpy(field, value, kStringField);
  return true;
}
}  // namespace

bool QX_ProcedureType_C::PackStringArray(double* slot, int dimensionCount, const int* sizes) {
  std::size_t byte = 0;
  if (!ByteOfSlot(slot, byte)) return m_InputsChanged;
  const long long count = ElementCount(dimensionCount, sizes);
  // Under C conventions the address table comes first.
  if (!IsFortran()) byte += static_cast<std::size_t>((count * kStringAddressSize + 7) / 8) * sizeof(double);
  PackElements(byte, count, kStringField, [this](unsigned char* field, QX_VarParam& element) {
    if (StoreText(field, element.String())) m_InputsChanged = true;
  });
  return m_InputsChanged;
}

bool QX_ProcedureType_C::PackStr(double* slot, const char* text) {
  std::size_t byte = 0;
  if (!ByteOfSlot(slot, byte)) return m_InputsChanged;
  // The whole 40-byte field must fit in the buffer, else nothing is stored.
  if (byte + kStringField > m_argStorage.size() * sizeof(double)) return m_InputsChanged;
  if (StoreText(reinterpret_cast<unsigned char*>(m_ArgBuffer) + byte, text)) m_InputsChanged = true;
  return m_InputsChanged;
}

int QX_ProcedureType_C::CheckIFailAndOutputs(int ifail, CallType kind, bool) {
  // Any nonzero ifail fails the call and forgets the last one.
  if (ifail != 0) {
    RecordCall(CallNone);
    return QX_ProcedureRoutineFailed;
  }
  for (int k = 0; k < m_OutputElementCount; ++k) {
    const long long slot = static_cast<long long>(m_firstOutputSlot) + k;
    // An output slot outside the buffer ends the check, leaving later slots unchecked; a NaN or
    // infinite output fails the call like a nonzero ifail.
    if (slot < 0 || slot >= static_cast<long long>(m_argStorage.size())) break;
    if (!std::isfinite(m_argStorage[static_cast<std::size_t>(slot)])) {
      RecordCall(CallNone);
      return QX_ProcedureBadOutputs;
    }
  }
  // Only a call that passes both checks is recorded, as the kind given.
  RecordCall(kind);
  return 0;
}

// Equation objects --------------------------------------------------------

QX_ProcedureEquationType::QX_ProcedureEquationType(QX_ProcedureType* procedure, int number, int b,
                                                   QX_ModelTypeEx* model, const char* text,
                                                   int equationIndex, int c, const char* name)
    : m_procedure(procedure),
      m_number(number),
      m_b(b),
      m_model(model),
      m_text(text ? text : ""),
      m_equationIndex(equationIndex),
      m_c(c),
      m_name(name ? name : "") {}

QX_ProcedureEquationType::~QX_ProcedureEquationType() = default;
