// The wrapper's calls, equations, residuals and Jacobian rows. Included by
// procedures/procedure_template.h after the class.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstring>

#include "qxbase/procedures/procedure_template.h"

#define QX_PROCEDURE_TEMPLATE \
  template <class Procedure, int In, int Out, int TotalDims, class Base, int Version>
#define QX_PROCEDURE_CLASS QX_ProcedureTemplate<Procedure, In, Out, TotalDims, Base, Version>

// Calling the routine -----------------------------------------------------------

QX_PROCEDURE_TEMPLATE
int QX_PROCEDURE_CLASS::CallFn(CallType kind, bool flag) {
  int result = 0;
  // Residual and Jacobian requests share one call when the routine returns
  // its derivatives with its values.
  if (kind == CallResiduals || kind == CallJacobian) {
    kind = Procedure::ReturnsDerivatives() ? CallDerivatives : CallResiduals;
  }
  switch (kind) {
    case CallResiduals:
    case CallDerivatives:
      this->m_InputsChanged = !(this->LastCall(kind) && !Base::AlwaysCall() && In != 0);
      break;
    case CallPre:
      if (this->LastCall(CallPre)) return 0;
      for (int i = 0; i < this->m_PreCallRealCount; ++i) this->m_PreCallReals[i] = 0.0;
      this->m_InputsChanged = true;
      break;
    case CallPost:
      if (this->LastCall(CallPost) || this->LastCall(CallNone)) return 0;
      this->m_InputsChanged = true;
      break;
    default:
      break;
  }

  PackInputVars();
  if (!this->m_InputsChanged) return 0;  // the previous call's outputs stand
  if (this->PresetOutputs()) PackOutputVars();

  int ifail = 1;
  int callKind = kind;
  int workCount = this->m_WorkCount;
  const int loaded = this->EnsureCompatibleDLLLoaded(Version);
  if (loaded < 0) return loaded;

  QX_COMPONENTLISTNAME* components = this->ComponentListName();
  if (components) components->BeginPropertiesCall();
  QX_ProcedureFunction routine = this->GetProcedureAddress(this->m_Function);
  routine(this->m_ArgBuffer, m_DimSizes, this->m_ArgBuffer, &m_DimSizes[m_FirstOutputDim], GetOffsets(0),
          GetOffsets(In), &ifail, &this->m_WorkInt, this->m_WorkReals, &workCount, this->m_PreCallReals,
          &this->m_OutputsSeen, &this->m_InputValueCount, &callKind);
  if (components) components->EndPropertiesCall();

  result = this->CheckIFailAndOutputs(ifail, kind, flag);
  if (result < 0) return result;

  if (this->LastCall(CallResiduals) || this->LastCall(CallDerivatives)) {
    if (Base::PostsetInputs()) UnpackInputVars();
    if (this->LastCall(CallDerivatives)) P().NegateDerivatives();
  }
  return result;
}

// Residuals -------------------------------------------------------------------

QX_PROCEDURE_TEMPLATE
int QX_PROCEDURE_CLASS::Residuals(double* values, int& position) {
  const int result = CallFn(CallResiduals, true);
  if (result < 0) {
    position += this->m_OutputElementCount;
    return result;
  }
  const double* computed = OutputSlots();
  QX_VarParam** outputs = this->m_Elements + this->m_InputElementCount;
  for (int k = 0; k < this->m_OutputElementCount; ++k) values[position++] = outputs[k]->Real() - computed[k];
  return result;
}

// Jacobian rows -----------------------------------------------------------------
//
// Each output element's row: 1.0 for the output, then one entry per input
// element that is a solver variable, in element-list order.

QX_PROCEDURE_TEMPLATE
int QX_PROCEDURE_CLASS::Jacobian(double* values, int& position) {
  const int result = CallFn(CallJacobian, true);
  if (result < 0 || Procedure::ReturnsDerivatives()) return AnalyticJacobian(values, position, result);
  return FiniteDifferenceJacobian(values, position, result);
}

// From the derivative array (output-major, one entry per input value; a
// constant is one value). Written as it stands even after a failed call.
QX_PROCEDURE_TEMPLATE
int QX_PROCEDURE_CLASS::AnalyticJacobian(double* values, int& position, int result) {
  const double* derivatives = this->m_Derivatives;
  long long d = 0;
  for (int k = 0; k < this->m_OutputElementCount; ++k) {
    values[position++] = 1.0;
    QX_VarParam** element = this->m_Elements;
    int dim = 0;
    for (int a = 0; a < In; ++a) {
      const long long count = ElementsOf(a, dim);
      if (!ByReference(a)) {
        ++d;
        continue;
      }
      for (long long i = 0; i < count; ++i) {
        if (!(*element++)->IsSolverVariable()) {
          ++d;
        } else if (derivatives) {
          values[position++] = derivatives[d++];
        } else {
          values[position++] = 0.0;
        }
      }
    }
  }
  return result;
}

namespace qx_procedure {

// The largest finite-difference quotient written; just below the largest double.
constexpr double kLargestQuotient = 1.79769313486231e+308;

// Step for an input at x within [lower, upper]: 1e-06, relative above 1.0 in
// magnitude, backwards when forwards leaves the bounds, to the bound with more
// room when both directions do.
struct Step {
  double trial;
  double h;
};

inline Step StepFor(double x, double lower, double upper) {
  auto within = [&](double point) { return lower <= point && point <= upper; };
  double h = std::fabs(x) > 1.0 ? 1e-06 * std::fabs(x) : 1e-06;
  if (within(x + h)) return {x + h, h};
  h = -h;
  if (within(x + h)) return {x + h, h};
  if (x - lower > upper - x) return {lower, lower - x};
  return {upper, upper - x};
}

// -D/h, kept finite where a tiny step meets a large change.
inline double Quotient(double change, double h) {
  if (std::fabs(h) <= 1.0 && std::fabs(h) * kLargestQuotient < std::fabs(change)) {
    return ((h < 0) == (change < 0)) ? -kLargestQuotient : kLargestQuotient;
  }
  return -change / h;
}

}  // namespace qx_procedure

// For routines without derivatives: one forward evaluation per input element
// that is a solver variable. Every perturbed input gets its value back.
QX_PROCEDURE_TEMPLATE
int QX_PROCEDURE_CLASS::FiniteDifferenceJacobian(double* values, int& position, int result) {
  const int outputs = this->m_OutputElementCount;
  const int rowLength = this->m_SolverInputCount + 1;
  if (!m_SavedOutputs && outputs > 0) {
    m_SavedOutputs = static_cast<double*>(MyAllocate(sizeof(double) * static_cast<std::size_t>(outputs)));
    if (!m_SavedOutputs) result = QX_ProcedureNoStorage;
  }
  if (m_SavedOutputs) {
    std::memcpy(m_SavedOutputs, OutputSlots(), sizeof(double) * static_cast<std::size_t>(outputs));
    QX_Value reusable(0.0, 0x3E800000u);
    QX_VarParam** element = this->m_Elements;
    int j = 0;
    int dim = 0;
    for (int a = 0; a < In; ++a) {
      const long long count = ElementsOf(a, dim);
      if (!ByReference(a)) continue;
      for (long long i = 0; i < count; ++i) {
        QX_VarParam& input = **element++;
        if (!input.IsSolverVariable()) continue;
        const double x = input.Real();
        const qx_procedure::Step step = qx_procedure::StepFor(x, input.QX_LOWERValue(), input.QX_UPPERValue());
        if (input.IsDefaultAssignment()) {
          reusable.ResetValue(step.trial);
          input.Assign(reusable);
        } else {
          input.SetCurrentValue(step.trial);
        }
        const int evaluated = CallFn(CallResiduals, true);
        input.SetCurrentValue(x);
        if (evaluated >= 0) {
          const double* computed = OutputSlots();
          for (int k = 0; k < outputs; ++k) {
            values[position + j + 1 + k * rowLength] = qx_procedure::Quotient(computed[k] - m_SavedOutputs[k], step.h);
          }
        } else if (result >= 0) {
          result = evaluated;
        }
        // A failed column leaves its entries unwritten; the later ones stay in place.
        ++j;
      }
    }
  }
  for (int k = 0; k < outputs; ++k) {
    values[position] = 1.0;
    position += rowLength;
  }
  return result;
}

// Equations -------------------------------------------------------------------

QX_PROCEDURE_TEMPLATE
int QX_PROCEDURE_CLASS::NZAndEqnContribution(QX_ModelTypeEx* model, int group, int& count) {
  model->SetGroupLimits(group);
  count += this->m_OutputsSeen;
  return this->m_OutputsSeen * (this->m_SolverInputCount + 1);
}

// Equations are named "[" output number "]" for a scalar output and
// "[" output number "_" element number "]" for an array's elements, both
// counted from 1.
QX_PROCEDURE_TEMPLATE
void QX_PROCEDURE_CLASS::CreateEquationsAndSetGroup(int group, int b, int*& rows, int*& cols, int& count,
                                                    QX_ModelTypeEx* model, const char* text, int c) {
  QX_ModelExtensions& expressions = *model;
  QX_VarParam** output = this->m_Elements + this->m_InputElementCount;
  int number = 1;
  int dim = m_FirstOutputDim;
  char name[1 + 1024];
  for (int a = In; a < kTotalArgs; ++a) {
    const int outputNumber = a - In + 1;
    const bool isArray = Dimensions(a) != 0;
    const long long elements = ElementsOf(a, dim);
    for (long long l = 1; l <= elements; ++l) {
      if (isArray) {
        std::snprintf(name, sizeof name, "[%d_%lld]", outputNumber, l);
      } else {
        std::snprintf(name, sizeof name, "[%d]", outputNumber);
      }
      auto* equation = new QX_ProcedureEquationType(this, number, b, model, text, count, c, name);
      const int equationNumber = number++;
      model->AddEquation(equation, count, group);
      expressions.AddProcExpression(this, equationNumber, count - 1, text);
      expressions.AddTerm(*output++, rows, cols, count - 1);
      for (int i = 0; i < this->m_InputElementCount; ++i) {
        QX_VarParam* input = this->m_Elements[i];
        if (input->IsSolverVariable()) expressions.AddTerm(input, rows, cols, count - 1);
      }
    }
  }
  if (this->m_OutputsSeen == 0) {
    delete this;
    model->AddProcCall(nullptr, group);
  } else {
    model->AddProcCall(this, group);
  }
}

#undef QX_PROCEDURE_TEMPLATE
#undef QX_PROCEDURE_CLASS
