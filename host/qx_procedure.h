// External procedures: routines in loadable modules that equations call. The
// model library's wrapper declares the arguments; the host lays out the
// argument buffer, packs arrays, loads the module, binds the routine and
// records the kind of the last call made.
#pragma once

#include <string>
#include <vector>

#include "qxbase/host/qx_model.h"

// Kinds of call. CallNone: no call made yet (or the last one failed).
enum CallType {
  CallNone = -1,
  CallResiduals = 0,
  CallPre = 1,
  CallPost = 2,
  CallJacobian = 3,
  CallDerivatives = 4,
};

// Failures of a procedure call (negative results).
enum QX_ProcedureFailure {
  QX_ProcedureRoutineFailed = -1,      // the routine left a nonzero ifail
  QX_ProcedureBadOutputs = -2,         // the routine returned a non-finite output
  QX_ProcedureModuleNameRefused = -3,  // empty, "." or "..", or holding a path separator
  QX_ProcedureModuleNotLoaded = -4,    // no loadable module of that name in the module directory
  QX_ProcedureRoutineNotFound = -5,    // the module does not export the routine
  QX_ProcedureIncompatible = -6,       // an interface version the host does not know
  QX_ProcedureNoStorage = -7,          // the host allocator had no storage
};

// Interface version 2 of a routine: fourteen pointers, no result.
using QX_ProcedureFunction = void (*)(double* inputs, int* inputDims, double* outputs, int* outputDims,
                                      int* inputOffsets, int* outputOffsets, int* ifail, int* workInt,
                                      double* workReals, int* workCount, double* preCallReals,
                                      int* outputCount, int* inputValueCount, int* callKind);

// Told about an input element whose value a call wrote back.
class TEVEXP_API QX_UpdateController {
 public:
  virtual ~QX_UpdateController();
  virtual void ValueChanged(QX_VarParam& element) = 0;
};

// A constant argument: an integer, a real or a text (kept as a copy).
class TEVEXP_API ConstProcValue {
 public:
  enum Kind { None, Integer, Real, Text };

  ConstProcValue() = default;
  void Set(int value);
  void Set(double value);
  void Set(const char* value);  // null reads as ""

  Kind GetKind() const { return m_kind; }
  // Reads in the kind asked for: an integer as a real, a real truncated to an
  // integer when it fits (0 otherwise); a number read as text is "".
  int IntegerValue() const;
  double RealValue() const;
  const char* TextValue() const;

 private:
  Kind m_kind = None;
  int m_int = 0;
  double m_real = 0.0;
  std::string m_text;
};

// What the host keeps of every procedure: its identity, the routine, and the
// record of the last call.
class TEVEXP_API QX_ProcedureType : public QX_PtrVectorObject {
 public:
  QX_ProcedureType() = default;
  QX_ProcedureType(const QX_ProcedureType& other) = default;
  QX_ProcedureType& operator=(const QX_ProcedureType& other) = default;
  ~QX_ProcedureType() override;

  virtual const char* ProcedureName() const = 0;
  // The module that holds the routine: a bare name, looked up in the module
  // directory only.
  virtual const char* DLLName() const = 0;
  virtual QX_COMPONENTLISTNAME* ComponentListName();
  // Each writes the procedure's entries at position and advances it.
  virtual int Jacobian(double* values, int& position) = 0;
  virtual int Residuals(double* values, int& position) = 0;
  virtual int Precall(bool flag);
  // Called once the argument buffer exists.
  virtual void InitializeCStrings();

  void SetMode(bool flag, int mode);

  // Whether the last call made was of this kind (CallNone: none made, or the
  // last one failed).
  bool LastCall(CallType kind) const { return m_lastCall == kind; }
  // Whether every request calls the routine, changed inputs or not.
  static bool AlwaysCall();
  // Whether inputs that a call changed are written back to their elements.
  static bool PostsetInputs();
  // Whether the output slots get the output elements' values before a call.
  bool PresetOutputs() const { return m_presetOutputs; }
  QX_UpdateController* UpdateController() const { return m_updateController; }

  // Loads the module and binds the routine into m_Function; 0 or a failure.
  int EnsureCompatibleDLLLoaded(int version);
  QX_ProcedureFunction GetProcedureAddress(void* function);

  // The bound routine, null until EnsureCompatibleDLLLoaded succeeds.
  void* m_Function = nullptr;

  // Host side.
  static void SetAlwaysCall(bool always);
  static void SetPostsetInputs(bool postset);
  void SetPresetOutputs(bool preset) { m_presetOutputs = preset; }
  void SetUpdateController(QX_UpdateController* controller) { m_updateController = controller; }
  void SetComponentList(QX_COMPONENTLISTNAME* list) { m_componentList = list; }
  // Where modules are looked up; null or "" restores the default, the directory
  // of the runtime library itself.
  static void SetModuleDirectory(const char* directory);
  static std::string ModuleDirectory();
  bool ModeFlag() const { return m_modeFlag; }
  int Mode() const { return m_mode; }
  // Routines obtained for a call, that is, calls made.
  int RoutineCalls() const { return m_routineCalls; }

 protected:
  void RecordCall(CallType kind) { m_lastCall = kind; }

 private:
  CallType m_lastCall = CallNone;
  bool m_presetOutputs = true;
  bool m_modeFlag = false;
  int m_mode = 0;
  int m_routineCalls = 0;
  QX_UpdateController* m_updateController = nullptr;
  QX_COMPONENTLISTNAME* m_componentList = nullptr;
};

// Procedures with the C calling conventions: arguments from slot 0, integers
// in 4 bytes, strings as NUL-terminated fields reached through an address
// table. Holds the argument buffer, the element list and the derivatives.
class TEVEXP_API QX_ProcedureType_C : public QX_ProcedureType {
 public:
  QX_ProcedureType_C();
  QX_ProcedureType_C(const QX_ProcedureType_C& other);
  QX_ProcedureType_C& operator=(const QX_ProcedureType_C& other);
  ~QX_ProcedureType_C() override;

  // Bytes of one value of a type: 2 and 3 integer (4), 4 real (8), 5 string
  // (a field of 40 characters); 8 for any other code.
  static int TypeSize(int type);
  // Bytes of one entry of a string array's address table.
  static constexpr int kStringAddressSize = static_cast<int>(sizeof(char*));
  static int LanguageBaseIndex() { return 0; }
  static bool IsFortran() { return false; }

  // After the layout pass: a buffer of slotCount zeroed slots, an element list
  // for the elements counted, the output element count.
  void FinalizeConstruction(int firstOutputSlot, int slotCount);
  // false: a derivative array for every output element and input value
  // (null when there are none); true: negates every entry.
  void HandleDerivatives(bool negate);

  // Pack the elements at m_ElementCursor (which advances past them) into the
  // slots from slot on; raise m_InputsChanged when a value differs. Each
  // returns m_InputsChanged.
  bool PackIntegerArray(double* slot, int dimensionCount, const int* sizes);
  bool PackRealArray(double* slot, int dimensionCount, const int* sizes);
  bool PackStringArray(double* slot, int dimensionCount, const int* sizes);
  bool PackStr(double* slot, const char* text);

  // After a call: 0, recording the kind as the last call, or a failure (a
  // nonzero ifail, a non-finite output), recording none. flag asks the host
  // to report a failure to the user; this stand-in keeps no log.
  int CheckIFailAndOutputs(int ifail, CallType kind, bool flag);

  // The roles the wrapper reads and writes.
  double* m_ArgBuffer = nullptr;
  double* m_Derivatives = nullptr;
  int m_SolverInputCount = 0;
  int m_InputElementCount = 0;
  int m_OutputElementCount = 0;
  int m_InputValueCount = 0;
  int m_OutputsSeen = 0;
  QX_VarParam** m_Elements = nullptr;
  QX_VarParam** m_ElementCursor = nullptr;
  bool m_InputsChanged = false;
  double* m_PreCallReals = nullptr;
  int m_PreCallRealCount = 0;
  // The routine writes its derivatives here (the derivative array).
  double* m_WorkReals = nullptr;
  int m_WorkCount = 0;
  int m_WorkInt = 0;

  // Host side.
  int SlotCount() const { return static_cast<int>(m_argStorage.size()); }
  int FirstOutputSlot() const { return m_firstOutputSlot; }
  int DerivativeCount() const { return static_cast<int>(m_derivativeStorage.size()); }

 private:
  void PointIntoStorage(std::ptrdiff_t cursor);
  bool ByteOfSlot(const double* slot, std::size_t& byte) const;
  // Up to count elements from the cursor into fields from byte on, as far as
  // the buffer and the element list reach.
  template <class Pack>
  void PackElements(std::size_t byte, long long count, int bytesEach, Pack pack);
  template <class Number>
  void StoreIfChanged(unsigned char* field, Number value);

  std::vector<double> m_argStorage;
  std::vector<double> m_derivativeStorage;
  std::vector<double> m_preCallStorage;
  std::vector<QX_VarParam*> m_elementStorage;
  int m_firstOutputSlot = 0;
};

// One equation of a procedure: an output element of it.
class TEVEXP_API QX_ProcedureEquationType : public QX_EquationType {
 public:
  QX_ProcedureEquationType(QX_ProcedureType* procedure, int number, int b, QX_ModelTypeEx* model,
                           const char* text, int equationIndex, int c, const char* name);
  ~QX_ProcedureEquationType() override;

  const char* EquationName() const override { return m_name.c_str(); }
  QX_ProcedureType* Procedure() const { return m_procedure; }
  int Number() const { return m_number; }
  QX_ModelTypeEx* Model() const { return m_model; }
  const char* Text() const { return m_text.c_str(); }
  int EquationIndex() const { return m_equationIndex; }

 private:
  QX_ProcedureType* m_procedure;
  int m_number;
  [[maybe_unused]] int m_b;
  QX_ModelTypeEx* m_model;
  std::string m_text;
  int m_equationIndex;
  [[maybe_unused]] int m_c;
  std::string m_name;
};
