// The wrapper through which equations call a routine of a sibling library.
//
// A model declares the arguments twice: a layout pass that sizes the argument
// buffer (every argument in order, inputs then outputs, each a constant, a
// variable, or an array with its dimension sizes and elements), then a binding
// pass with the same calls that records the variables. From then on the
// wrapper packs the inputs, calls the routine when they changed, and turns its
// outputs and derivatives into one equation per output element: the residual
// is the output variable minus the computed value, the Jacobian row 1.0 for the
// output followed by one entry per input element that is a solver variable.
//
// Procedure supplies the per-argument tables (nDims, iTypes, bIsVar), the
// names, ReturnsDerivatives and the derivative hooks CreateDerivatives and
// NegateDerivatives.
#pragma once

#include "qxbase/host/tevexp.h"

template <class Procedure, int In, int Out, int TotalDims, class Base, int Version>
class QXLIB_API QX_ProcedureTemplate : public Base {
 public:
  static int InputArgs() { return In; }
  static int OutputArgs() { return Out; }
  static int TotalArgs() { return In + Out; }
  static int Dimensions(int argument) { return Procedure::nDims[argument]; }
  static int Type(int argument) { return Procedure::iTypes[argument]; }
  static bool IsVariableInput(int argument) { return Procedure::bIsVar[argument]; }

  QX_ProcedureTemplate();
  QX_ProcedureTemplate(const QX_ProcedureTemplate& other);
  QX_ProcedureTemplate& operator=(const QX_ProcedureTemplate& other);
  ~QX_ProcedureTemplate() override;

  Procedure& P() { return static_cast<Procedure&>(*this); }
  const Procedure& P() const { return static_cast<const Procedure&>(*this); }

  // Declaration, in both passes.
  void Argument(const char* value);
  void Argument(QX_StringSetIter& value);
  void Argument(int value);
  void Argument(QX_IntegerSetIter& value);
  void Argument(double value);
  void Argument(QX_VarParam& variable);
  void Argument();  // an array: dimension sizes and elements follow
  void SetDimensionSize(int size);
  void Element(QX_VarParam& variable);
  void LastArgument();

  void SetArg(bool byReference);
  void SetOffset(int slot);
  int GetOffset(int argument) const;
  int* GetOffsets(int argument);
  int GetIntegerArg(int argument) const;
  double GetRealArg(int argument) const;
  const char* GetStringArg(int argument) const;
  bool ByReference(int argument) const;

  // Packing; each returns the inputs-changed flag.
  bool PackInputVars();
  void PackOutputVars();
  void UnpackInputVars();
  bool PackVal(int value);
  bool PackVal(double value);
  bool PackVal(const char* value);
  bool PackVarInteger();
  bool PackVarReal();
  bool PackVarString();
  bool PackArrayArgument(bool (Base::*pack)(double*, int, const int*));
  void InitializeCStrings() override;

  // Calls the routine when the request needs it: 0 or more on success (0 also
  // when no call was needed), a negative failure otherwise.
  int CallFn(CallType kind, bool flag);
  int Residuals(double* values, int& position) override;
  int Jacobian(double* values, int& position) override;

  // From the using model's SetUpEquations: the pattern entries of the
  // wrapper's equations, whose count is added to count.
  int NZAndEqnContribution(QX_ModelTypeEx* model, int group, int& count);
  // From the using model's JacPattern: registers the equations with their
  // expressions and pattern entries, and hands the wrapper to the model (a
  // wrapper without output elements deletes itself instead).
  void CreateEquationsAndSetGroup(int group, int b, int*& rows, int*& cols, int& count,
                                  QX_ModelTypeEx* model, const char* text, int c);

  int m_ElementProduct = 0;
  int m_DimsLeft = 0;
  int m_DimsRecorded = 0;
  int m_FirstOutputDim = 0;
  int m_DimSizes[TotalDims + 1] = {};
  int m_CurrentArg = -1;
  int m_SlotCount = 0;
  int m_Offsets[In + Out] = {};
  double* m_SavedOutputs = nullptr;
  bool m_Constructing = true;
  bool m_ByReference[In + Out] = {};
  ConstProcValue m_ConstArgs[In + Out];

 private:
  static constexpr int kTotalArgs = In + Out;
  // Elements of an argument: the product of its dimension sizes, read from
  // m_DimSizes at dim (which moves past them); 1 for a scalar.
  long long ElementsOf(int argument, int& dim) const;
  void TakeSlots(unsigned values, int bytesEach);
  double* Slot(int argument) { return this->m_ArgBuffer + GetOffset(argument); }
  // The first output slot; without output arguments, where the slots end.
  int FirstOutputOffset() const { return Out > 0 ? GetOffset(In) : m_SlotCount; }
  double* OutputSlots() { return this->m_ArgBuffer + FirstOutputOffset(); }
  void WriteBack(QX_VarParam& element, double value, QX_Value& reusable);
  int AnalyticJacobian(double* values, int& position, int result);
  int FiniteDifferenceJacobian(double* values, int& position, int result);
};

// The members' definitions; each of the two also includes this header, so
// that any of the three may be included first.
#include "qxbase/procedures/procedure_arguments.h"
#include "qxbase/procedures/procedure_calls.h"
