// Shared by the procedure tests: an interpolation table whose arguments can be
// declared to a wrapper, wrappers of "INTERP" with other traits than the
// library's, and the expected interpolation computed here.
#pragma once

#include <string>
#include <vector>

#include "qxbase/procedures/interpolate.h"
#include "qxbase/runtime/host_driver.h"

namespace proc_test {

// Traits of a test wrapper of "INTERP".
struct Analytic {
  static constexpr bool kDerivatives = true;
  static constexpr bool kKeepsDerivatives = true;
  static constexpr bool kOrdinatesAreVariableInputs = false;
};
struct WithoutDerivativeArray : Analytic {
  static constexpr bool kKeepsDerivatives = false;
};
struct FiniteDifferences : Analytic {
  static constexpr bool kDerivatives = false;
  static constexpr bool kKeepsDerivatives = false;
};
struct OrdinatesWrittenBack : Analytic {
  static constexpr bool kOrdinatesAreVariableInputs = true;
};

// "INTERP" with the library wrapper's arguments; module and routine names can
// be changed.
template <class Traits>
class TestInterp : public QX_ProcedureTemplate<TestInterp<Traits>, 4, 1, 2, QX_ProcedureType_C, 2> {
 public:
  static constexpr unsigned char nDims[5] = {0, 1, 1, 0, 0};
  static constexpr unsigned char iTypes[5] = {4, 4, 4, 2, 4};
  static constexpr bool bIsVar[5] = {false, false, Traits::kOrdinatesAreVariableInputs, false, false};
  static constexpr bool ReturnsDerivatives() { return Traits::kDerivatives; }

  const char* ProcedureName() const override { return routine.c_str(); }
  const char* DLLName() const override { return module.c_str(); }
  void CreateDerivatives() {
    if (Traits::kKeepsDerivatives) this->HandleDerivatives(false);
  }
  void NegateDerivatives() { this->HandleDerivatives(true); }

  std::string module = "Tarnwick";
  std::string routine = "INTERP";
};

// A variable that remembers every value assigned to it.
class RecordingVariable : public QX_REALVARIABLE {
 public:
  std::vector<double> assigned;

 protected:
  bool TakeValue(const QX_Value& value) override {
    const bool taken = QX_REALVARIABLE::TakeValue(value);
    if (taken) assigned.push_back(Real());
    return taken;
  }
};

// The arguments of one interpolation: point, abscissae, ordinates, point
// count, output. The point and the count are variables unless given as
// constants.
struct Table {
  Table(std::vector<double> abscissae, std::vector<double> ordinates, double at, int count)
      : xs(abscissae.size()), ys(ordinates.size()) {
    x.SetCurrentValue(at);
    for (std::size_t i = 0; i < xs.size(); ++i) xs[i].SetCurrentValue(abscissae[i]);
    for (std::size_t i = 0; i < ys.size(); ++i) ys[i].SetCurrentValue(ordinates[i]);
    tevexp::SetValue(n, count);
  }

  // Both declaration passes.
  template <class Wrapper>
  void Declare(Wrapper& wrapper) {
    for (int pass = 0; pass < 2; ++pass) {
      if (pointIsConstant) wrapper.Argument(x.Real());
      else wrapper.Argument(x);
      DeclareArray(wrapper, xs);
      DeclareArray(wrapper, ys);
      if (countIsConstant) wrapper.Argument(n.Integer());
      else wrapper.Argument(n);
      wrapper.Argument(y);
      wrapper.LastArgument();
    }
  }

  template <class Wrapper, class Variables>
  static void DeclareArray(Wrapper& wrapper, Variables& elements) {
    wrapper.Argument();
    wrapper.SetDimensionSize(static_cast<int>(elements.size()));
    for (auto& element : elements) wrapper.Element(element);
  }

  // Input elements in argument order, as the wrapper lists them.
  std::vector<QX_VarParam*> InputElements() {
    std::vector<QX_VarParam*> elements;
    if (!pointIsConstant) elements.push_back(&x);
    for (auto& e : xs) elements.push_back(&e);
    for (auto& e : ys) elements.push_back(&e);
    if (!countIsConstant) elements.push_back(&n);
    return elements;
  }

  RecordingVariable x;
  std::vector<QX_REALVARIABLE> xs;
  std::vector<QX_REALVARIABLE> ys;
  QX_INTEGERPARAMETER n{true};
  QX_REALVARIABLE y;
  bool pointIsConstant = false;
  bool countIsConstant = true;
};

// Piecewise-linear interpolation written plainly, end segments extended.
inline double Interpolate(double x, const std::vector<double>& xs, const std::vector<double>& ys, int n) {
  int i = 0;
  while (i + 2 < n && x >= xs[static_cast<std::size_t>(i) + 1]) ++i;
  const double x0 = xs[static_cast<std::size_t>(i)], x1 = xs[static_cast<std::size_t>(i) + 1];
  const double y0 = ys[static_cast<std::size_t>(i)], y1 = ys[static_cast<std::size_t>(i) + 1];
  return y0 + (x - x0) * (y1 - y0) / (x1 - x0);
}

inline std::vector<double> Values(const std::vector<QX_REALVARIABLE>& elements) {
  std::vector<double> values;
  for (const auto& e : elements) values.push_back(e.Real());
  return values;
}

// The derivatives of the interpolated value with respect to every input value
// in argument order (point, abscissae, ordinates, count), by central
// differences of Interpolate: exact to rounding away from the breakpoints.
inline std::vector<double> ExpectedGradient(Table& table) {
  const double x = table.x.Real();
  std::vector<double> xs = Values(table.xs), ys = Values(table.ys);
  const int n = table.n.Integer();
  const double h = 1e-6;
  std::vector<double> gradient;
  gradient.push_back((Interpolate(x + h, xs, ys, n) - Interpolate(x - h, xs, ys, n)) / (2 * h));
  for (std::vector<double>* values : {&xs, &ys}) {
    for (double& v : *values) {
      const double kept = v;
      v = kept + h;
      const double up = Interpolate(x, xs, ys, n);
      v = kept - h;
      const double down = Interpolate(x, xs, ys, n);
      v = kept;
      gradient.push_back((up - down) / (2 * h));
    }
  }
  gradient.push_back(0.0);
  return gradient;
}

// The Jacobian row a wrapper should write for the table: 1.0, then minus the
// gradient for each input element that is a solver variable.
inline std::vector<double> ExpectedRow(Table& table) {
  const std::vector<double> gradient = ExpectedGradient(table);
  std::vector<double> row{1.0};
  auto add = [&](QX_VarParam& element, std::size_t value) {
    if (element.IsSolverVariable()) row.push_back(-gradient[value]);
  };
  std::size_t value = 0;
  if (!table.pointIsConstant) add(table.x, value);
  ++value;
  for (auto& e : table.xs) add(e, value++);
  for (auto& e : table.ys) add(e, value++);
  if (!table.countIsConstant) add(table.n, value);
  return row;
}

}  // namespace proc_test
