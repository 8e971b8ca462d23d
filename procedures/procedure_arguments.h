// The wrapper's arguments: construction, the two declaration passes, the
// buffer layout and packing. Included by procedures/procedure_template.h.
#pragma once

#include <cmath>
#include <cstring>

#include "qxbase/procedures/procedure_template.h"

// The template head and class name shared by every out-of-line member below; both are undefined
// again at the end of the file.
#define QX_PROCEDURE_TEMPLATE \
  template <class Procedure, int In, int Out, int TotalDims, class Base, int Version>
#define QX_PROCEDURE_CLASS QX_ProcedureTemplate<Procedure, In, Out, TotalDims, Base, Version>

// Construction --------------------------------------------------------------

QX_PROCEDURE_TEMPLATE
QX_PROCEDURE_CLASS::QX_ProcedureTemplate() = default;

// A copy keeps its own saved outputs: it starts without them and saves its
// own when it first needs them, so no buffer ever has two owners.
QX_PROCEDURE_TEMPLATE
QX_PROCEDURE_CLASS::QX_ProcedureTemplate(const QX_ProcedureTemplate& other) : Base(other) {
  *this = other;
}

QX_PROCEDURE_TEMPLATE
QX_PROCEDURE_CLASS& QX_PROCEDURE_CLASS::operator=(const QX_ProcedureTemplate& other) {
  // Self-assignment returns at once; past here memcpy would copy arrays onto themselves.
  if (this == &other) return *this;
  Base::operator=(other);
  m_ElementProduct = other.m_ElementProduct;
  m_DimsLeft = other.m_DimsLeft;
  m_DimsRecorded = other.m_DimsRecorded;
  m_FirstOutputDim = other.m_FirstOutputDim;
  std::memcpy(m_DimSizes, other.m_DimSizes, sizeof m_DimSizes);
  m_CurrentArg = other.m_CurrentArg;
  m_SlotCount = other.m_SlotCount;
  std::memcpy(m_Offsets, other.m_Offsets, sizeof m_Offsets);
  // Frees this wrapper's own saved outputs instead of taking the other's pointer;
  // FiniteDifferenceJacobian allocates them again when it next needs them.
  MyFree(m_SavedOutputs);
  m_SavedOutputs = nullptr;
  m_Constructing = other.m_Constructing;
  std::memcpy(m_ByReference, other.m_ByReference, sizeof m_ByReference);
  for (int a = 0; a < kTotalArgs; ++a) m_ConstArgs[a] = other.m_ConstArgs[a];
  // The string address table must point into this wrapper's own buffer.
  if (!m_Constructing) InitializeCStrings();
  return *this;
}

QX_PROCEDURE_TEMPLATE
QX_PROCEDURE_CLASS::~QX_ProcedureTemplate() { MyFree(m_SavedOutputs); }

// Declaration -----------------------------------------------------------------

QX_PROCEDURE_TEMPLATE
void QX_PROCEDURE_CLASS::SetArg(bool byReference) {
  // Each pass advances the argument counter, which LastArgument leaves at -1 so the first argument
  // is 0, and records how the argument is passed; only the constructing pass lays out slots.
  ++m_CurrentArg;
  m_ByReference[m_CurrentArg] = byReference;
  if (!m_Constructing) return;
  SetOffset(m_SlotCount);
  // A scalar takes its slots at once; an array waits for its sizes in SetDimensionSize, which
  // multiplies them into the element product reset here.
  m_DimsLeft = Dimensions(m_CurrentArg);
  if (m_DimsLeft == 0) {
    TakeSlots(1u, Base::TypeSize(Type(m_CurrentArg)));
  } else {
    m_ElementProduct = 1;
  }
  // When the counter reaches In the first output starts, so the count of sizes recorded so far is
  // where the outputs' sizes begin.
  if (m_CurrentArg == In) m_FirstOutputDim = m_DimsRecorded;
}

// (values x bytes each + 7) / 8 slots, in unsigned arithmetic.
QX_PROCEDURE_TEMPLATE
void QX_PROCEDURE_CLASS::TakeSlots(unsigned values, int bytesEach) {
  // Slots are 8 bytes: three 4-byte integers take (12 + 7) / 8 = 2 slots, one real takes 1.
  const unsigned slots = (values * static_cast<unsigned>(bytesEach) + 7u) / 8u;
  m_SlotCount = static_cast<int>(static_cast<unsigned>(m_SlotCount) + slots);
}

QX_PROCEDURE_TEMPLATE
void QX_PROCEDURE_CLASS::SetOffset(int slot) {
  // Offsets are kept with the language base index added, as the routine reads them; GetOffset
  // takes it off again, so with a base index of 1 slot 3 is stored as 4.
  m_Offsets[m_CurrentArg] = slot + Base::LanguageBaseIndex();
}

QX_PROCEDURE_TEMPLATE
int QX_PROCEDURE_CLASS::GetOffset(int argument) const {
  return m_Offsets[argument] - Base::LanguageBaseIndex();
}

QX_PROCEDURE_TEMPLATE
int* QX_PROCEDURE_CLASS::GetOffsets(int argument) { return m_Offsets + argument; }

QX_PROCEDURE_TEMPLATE
int QX_PROCEDURE_CLASS::GetIntegerArg(int argument) const { return m_ConstArgs[argument].IntegerValue(); }

QX_PROCEDURE_TEMPLATE
double QX_PROCEDURE_CLASS::GetRealArg(int argument) const { return m_ConstArgs[argument].RealValue(); }

QX_PROCEDURE_TEMPLATE
const char* QX_PROCEDURE_CLASS::GetStringArg(int argument) const { return m_ConstArgs[argument].TextValue(); }

QX_PROCEDURE_TEMPLATE
bool QX_PROCEDURE_CLASS::ByReference(int argument) const { return m_ByReference[argument]; }

QX_PROCEDURE_TEMPLATE
void QX_PROCEDURE_CLASS::Argument(const char* value) {
  // A constant is passed by value, counted as one input value and kept for PackVal to pack on each
  // call.
  SetArg(false);
  ++this->m_InputValueCount;
  m_ConstArgs[m_CurrentArg].Set(value);
}

QX_PROCEDURE_TEMPLATE
void QX_PROCEDURE_CLASS::Argument(QX_StringSetIter& value) { Argument(value.String()); }

QX_PROCEDURE_TEMPLATE
void QX_PROCEDURE_CLASS::Argument(int value) {
  SetArg(false);
  ++this->m_InputValueCount;
  m_ConstArgs[m_CurrentArg].Set(value);
}

QX_PROCEDURE_TEMPLATE
void QX_PROCEDURE_CLASS::Argument(QX_IntegerSetIter& value) { Argument(value.Integer()); }

QX_PROCEDURE_TEMPLATE
void QX_PROCEDURE_CLASS::Argument(double value) {
  SetArg(false);
  ++this->m_InputValueCount;
  m_ConstArgs[m_CurrentArg].Set(value);
}

QX_PROCEDURE_TEMPLATE
void QX_PROCEDURE_CLASS::Argument(QX_VarParam& variable) {
  // A variable goes by reference, and Element records it as an input or an output.
  SetArg(true);
  Element(variable);
}

QX_PROCEDURE_TEMPLATE
void QX_PROCEDURE_CLASS::Argument() { SetArg(true); }

QX_PROCEDURE_TEMPLATE
void QX_PROCEDURE_CLASS::SetDimensionSize(int size) {
  // Sizes are recorded only while constructing; later passes find them already in m_DimSizes.
  if (!m_Constructing) return;
  m_DimSizes[m_DimsRecorded] = size;
  ++m_DimsRecorded;
  // Unsigned arithmetic, as the host's sizes are: no overflow trap.
  if (m_DimsLeft != 0) m_ElementProduct = static_cast<int>(static_cast<unsigned>(m_ElementProduct) * static_cast<unsigned>(size));
  --m_DimsLeft;
  // For a 3 by 4 array the first size leaves product 3 with one size left and returns; the second
  // makes 12 and takes the slots.
  if (m_DimsLeft > 0) return;
  // The last size is in: the array takes its slots.
  const int type = Type(m_CurrentArg);
  const unsigned elements = static_cast<unsigned>(m_ElementProduct);
  // A string array outside Fortran takes an address table of one address per element before its
  // text fields; InitializeCStrings fills it.
  if (type == 5 && !Base::IsFortran()) TakeSlots(elements, Base::kStringAddressSize);
  TakeSlots(elements, Base::TypeSize(type));
}

QX_PROCEDURE_TEMPLATE
void QX_PROCEDURE_CLASS::Element(QX_VarParam& variable) {
  // Arguments before In are inputs. Constructing only counts the solver-variable inputs, which set
  // each Jacobian row's length; later passes store the element pointers.
  if (m_CurrentArg < In) {
    if (m_Constructing) {
      if (variable.IsSolverVariable()) ++this->m_SolverInputCount;
    } else {
      this->m_Elements[this->m_InputElementCount] = &variable;
    }
    // Both passes count, and LastArgument clears the counters between them so the recording pass
    // indexes from zero.
    ++this->m_InputElementCount;
    ++this->m_InputValueCount;
  } else {
    if (!m_Constructing) this->m_Elements[this->m_InputElementCount + this->m_OutputsSeen] = &variable;
    ++this->m_OutputsSeen;
  }
}

QX_PROCEDURE_TEMPLATE
void QX_PROCEDURE_CLASS::LastArgument() {
  // Ends the constructing pass: derivative storage is created, the layout is finalised with the
  // first output's offset and the total slot count, and the counters restart for the recording
  // pass.
  if (!m_Constructing) return;
  P().CreateDerivatives();
  this->FinalizeConstruction(FirstOutputOffset(), m_SlotCount);
  this->m_InputElementCount = 0;
  this->m_OutputsSeen = 0;
  this->m_InputValueCount = 0;
  m_CurrentArg = -1;
  m_Constructing = false;
}

QX_PROCEDURE_TEMPLATE
long long QX_PROCEDURE_CLASS::ElementsOf(int argument, int& dim) const {
  // Multiplies the argument's dimension sizes, moving dim past them; a scalar gives 1 and leaves
  // dim alone, so sizes {5} at dim 0 give 5 and leave dim at 1.
  long long count = 1;
  for (int d = 0; d < Dimensions(argument); ++d) count *= m_DimSizes[dim++];
  return count;
}

// Fills each input string array's address table with the addresses of its
// strings, which follow the table one field apart.
QX_PROCEDURE_TEMPLATE
void QX_PROCEDURE_CLASS::InitializeCStrings() {
  // Fortran strings need no address table, and without a buffer there is nothing to point into.
  if (Base::IsFortran() || !this->m_ArgBuffer) return;
  int dim = 0;
  for (int a = 0; a < In; ++a) {
    if (Dimensions(a) == 0) continue;
    // Counted before the type test so dim moves past every array's sizes, not just those of string
    // arrays.
    const long long count = ElementsOf(a, dim);
    if (Type(a) != 5) continue;
    auto* table = reinterpret_cast<unsigned char*>(Slot(a));
    // The table's slots round up as in TakeSlots; the text fields start right after them.
    const long long tableSlots = (count * Base::kStringAddressSize + 7) / 8;
    char* text = reinterpret_cast<char*>(Slot(a) + tableSlots);
    for (long long i = 0; i < count; ++i) {
      char* address = text + i * Base::TypeSize(5);
      std::memcpy(table + i * Base::kStringAddressSize, &address, sizeof address);
    }
  }
}

// Packing ---------------------------------------------------------------------

QX_PROCEDURE_TEMPLATE
bool QX_PROCEDURE_CLASS::PackInputVars() {
  // Inputs are packed in declaration order from the first element and dimension size;
  // m_InputsChanged is left as CallFn set it and is only raised by the packing.
  m_DimsRecorded = 0;
  m_CurrentArg = 0;
  this->m_ElementCursor = this->m_Elements;
  for (int a = 0; a < In; ++a) {
    switch (Type(a)) {
      case 2:
      case 3:
        if (ByReference(a)) PackVarInteger();
        else PackVal(GetIntegerArg(a));
        break;
      case 4:
        if (ByReference(a)) PackVarReal();
        else PackVal(GetRealArg(a));
        break;
      case 5:
        if (ByReference(a)) PackVarString();
        else PackVal(GetStringArg(a));
        break;
      default:
        ++m_CurrentArg;
        break;
    }
  }
  return this->m_InputsChanged;
}

QX_PROCEDURE_TEMPLATE
bool QX_PROCEDURE_CLASS::PackVal(int value) {
  double* slot = Slot(m_CurrentArg++);
  int current;
  // An integer sits in the slot's first 4 bytes; memcpy reads it without treating the slot as an
  // int.
  std::memcpy(&current, slot, sizeof current);
  if (current != value) {
    std::memcpy(slot, &value, sizeof value);
    this->m_InputsChanged = true;
  }
  return this->m_InputsChanged;
}

QX_PROCEDURE_TEMPLATE
bool QX_PROCEDURE_CLASS::PackVal(double value) {
  double* slot = Slot(m_CurrentArg++);
  if (*slot != value) {  // a NaN on either side differs
    *slot = value;
    this->m_InputsChanged = true;
  }
  return this->m_InputsChanged;
}

QX_PROCEDURE_TEMPLATE
bool QX_PROCEDURE_CLASS::PackVal(const char* value) {
  return this->PackStr(Slot(m_CurrentArg++), value);
}

// An array argument: the host's packer for its type takes the elements from
// the cursor; then past the argument and its dimension sizes.
QX_PROCEDURE_TEMPLATE
bool QX_PROCEDURE_CLASS::PackArrayArgument(bool (Base::*pack)(double*, int, const int*)) {
  (this->*pack)(Slot(m_CurrentArg), Dimensions(m_CurrentArg), m_DimSizes + m_DimsRecorded);
  // Moves m_DimsRecorded past this argument's sizes so the next array packs with its own.
  m_DimsRecorded += Dimensions(m_CurrentArg);
  ++m_CurrentArg;
  return this->m_InputsChanged;
}

QX_PROCEDURE_TEMPLATE
bool QX_PROCEDURE_CLASS::PackVarInteger() {
  // A scalar variable takes the next element from the cursor.
  if (Dimensions(m_CurrentArg) == 0) return PackVal((*this->m_ElementCursor++)->Integer());
  return PackArrayArgument(&Base::PackIntegerArray);
}

QX_PROCEDURE_TEMPLATE
bool QX_PROCEDURE_CLASS::PackVarReal() {
  if (Dimensions(m_CurrentArg) == 0) return PackVal((*this->m_ElementCursor++)->Real());
  return PackArrayArgument(&Base::PackRealArray);
}

QX_PROCEDURE_TEMPLATE
bool QX_PROCEDURE_CLASS::PackVarString() {
  if (Dimensions(m_CurrentArg) == 0) return PackVal((*this->m_ElementCursor++)->String());
  return PackArrayArgument(&Base::PackStringArray);
}

// The outputs' current values, from where packing the inputs left the cursor.
QX_PROCEDURE_TEMPLATE
void QX_PROCEDURE_CLASS::PackOutputVars() {
  double* slot = OutputSlots();
  for (int k = 0; k < this->m_OutputElementCount; ++k) slot[k] = (*this->m_ElementCursor++)->Real();
}

QX_PROCEDURE_TEMPLATE
void QX_PROCEDURE_CLASS::WriteBack(QX_VarParam& element, double value, QX_Value& reusable) {
  // Elements with a default assignment take the value through Assign and the reused QX_Value,
  // others get it set directly; either way any update controller hears of the change.
  if (element.IsDefaultAssignment()) {
    reusable.ResetValue(value);
    element.Assign(reusable);
  } else {
    element.SetCurrentValue(value);
  }
  if (QX_UpdateController* controller = this->UpdateController()) controller->ValueChanged(element);
}

// Inputs marked as variable inputs take back the values the routine left in
// their slots. Only arguments given by reference have elements; a constant
// moves nothing. String inputs are not written back.
QX_PROCEDURE_TEMPLATE
void QX_PROCEDURE_CLASS::UnpackInputVars() {
  m_DimsRecorded = 0;
  this->m_ElementCursor = this->m_Elements;
  QX_Value reusable(0.0, 0x3E800000u);
  for (int a = 0; a < In; ++a) {
    // Counted before the by-reference test so m_DimsRecorded passes every argument's sizes.
    const long long count = ElementsOf(a, m_DimsRecorded);
    if (!ByReference(a)) continue;
    const int type = Type(a);
    const bool numeric = type == 2 || type == 3 || type == 4;
    if (!IsVariableInput(a) || !numeric) {
      // The cursor still skips these elements so later arguments meet their own.
      this->m_ElementCursor += count;
      continue;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(Slot(a));
    for (long long i = 0; i < count; ++i) {
      QX_VarParam& element = **this->m_ElementCursor++;
      if (!element.IsSolverVariable()) continue;
      if (type == 4) {
        double value;
        // Reals lie 8 bytes apart and integers 4 apart from the argument's first slot.
        std::memcpy(&value, bytes + i * 8, sizeof value);
        // Only a changed value is written back, so unchanged elements cause no assignment or
        // notification.
        if (element.Real() != value) WriteBack(element, value, reusable);
      } else {
        int value;
        std::memcpy(&value, bytes + i * 4, sizeof value);
        if (element.Integer() != value) WriteBack(element, value, reusable);
      }
    }
  }
  m_DimsRecorded = 0;
  m_CurrentArg = 0;
}

#undef QX_PROCEDURE_TEMPLATE
#undef QX_PROCEDURE_CLASS
