// The example host's own model for two dimensions: u_xx + u_yy = f(x, y) on a
// 2-D distribution u, with u given on the edges of its rectangle.
//
// Group 1 holds one equation D2DX2(i, j) + D2DY2(i, j) - f(x_i, y_j) for every
// node of XI x YI (the nodes where both second derivatives exist); group 2 one
// equation VALUE(i, j) - g(x_i, y_j) for every node on the edges. Every other
// node, where two sections or two elements meet, is closed by the
// distribution's own junction equations, so the whole is a square system in
// the distribution's variables.
#pragma once

#include "distributions/dist2d/distribution2d.h"
#include "framework/references.h"
#include "framework/type_frame.h"

class QX_POISSON2D : public qx::TypeFrame<QX_POISSON2D, QX_ModelTypeEx> {
  QX_TYPE_FRAME(QX_POISSON2D, QX_ModelTypeEx);

 public:
  using Field = double (*)(double x, double y);

  explicit QX_POISSON2D(bool construct = true);
  static const char* QX_ContainerId() { return "Model POISSON2D\t2006.5"; }
  void Construct();

  int SetUpEquations() override;
  int JacPattern(int*& rows, int*& cols, QX_EquationType** types) override;
  int Residuals(double* values, int group, int position) override;
  int Jacobian(double* values, int group, int position) override;

  // The distributed variable.
  QX_External<QX_DISTRIBUTION2D> U;

  // Host side, not properties: the right-hand side f and the edge values g.
  Field source = nullptr;
  Field edge = nullptr;

  static constexpr int kGroups = 2;

 private:
  enum class Kind { Interior, Edge };
  struct Equation {
    Kind kind;
    int i;
    int j;
  };

  template <class Read, class Visit>
  void Walk(int group, Visit&& visit);
  // The given part of an equation: f inside, g on the edges.
  double Given(const Equation& e);
};
