// The example host's own model: u'' = f(x) on a 1-D distribution u, with u
// given at both ends of its domain.
//
// Group 1 holds one equation D2DX2(i) - f(x_i) for every node i of the
// domain's INTERIOR (the nodes where the distribution has a second
// derivative); group 2 the two end conditions VALUE(0) - LEFTVALUE and
// VALUE(ENDNODE) - RIGHTVALUE. Together with the distribution's own equations
// (first and second derivatives, junctions, integrals) they make a square
// system in the distribution's variables.
#pragma once

#include "qxbase/distributions/dist1d/distribution1d.h"
#include "qxbase/framework/references.h"
#include "qxbase/framework/type_frame.h"

class QX_POISSON1D : public qx::TypeFrame<QX_POISSON1D, QX_ModelTypeEx> {
  QX_TYPE_FRAME(QX_POISSON1D, QX_ModelTypeEx);

 public:
  using Source = double (*)(double x);

  explicit QX_POISSON1D(bool construct = true);
  static const char* QX_ContainerId() { return "Model POISSON1D\t2006.5"; }
  void Construct();

  int SetUpEquations() override;
  int JacPattern(int*& rows, int*& cols, QX_EquationType** types) override;
  int Residuals(double* values, int group, int position) override;
  int Jacobian(double* values, int group, int position) override;

  // The distributed variable.
  QX_External<QX_DISTRIBUTION1D> U;
  QX_REALPARAMETER LEFTVALUE{true};
  QX_REALPARAMETER RIGHTVALUE{true};

  // Host side, not a property: the right-hand side f.
  Source source = nullptr;

  static constexpr int kGroups = 2;

 private:
  enum class Kind { Interior, LeftEnd, RightEnd };
  struct Equation {
    Kind kind;
    int node;
  };

  // Walks group `group` (1 or 2), reading bounds with `Read`.
  template <class Read, class Visit>
  void Walk(int group, Visit&& visit);

  // The variable or parameter terms of an equation, in the order its residual
  // names them.
  QX_REALVARIABLE& Unknown(const Equation& e);
  QX_REALPARAMETER& EndValue(const Equation& e);
  double SourceAt(int node);
};
