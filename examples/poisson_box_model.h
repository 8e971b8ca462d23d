// The example host's own model for two and three dimensions: the Laplacian of
// a distribution u equals f on a rectangle or a box, with u given on its
// boundary.
//
// Group 1 holds one equation D2DX2 + D2DY2 (+ D2DZ2) - f at every node of
// XI x YI (x ZI), the nodes where every second derivative exists; group 2 one
// equation VALUE - g at every node on the boundary. Every other node, where
// two sections or two elements meet, is closed by the distribution's own
// junction equations, so the whole is a square system in the distribution's
// variables.
#pragma once

#include <array>

#include "qxbase/distributions/dist2d/distribution2d.h"
#include "qxbase/distributions/dist3d/distribution3d.h"
#include "qxbase/framework/references.h"
#include "qxbase/framework/type_frame.h"

template <class Distribution>
struct BoxAxes;
template <>
struct BoxAxes<QX_DISTRIBUTION2D> {
  static constexpr int kAxes = 2;
  static constexpr const char* kId = "Model POISSON2D\t2006.5";
};
template <>
struct BoxAxes<QX_DISTRIBUTION3D> {
  static constexpr int kAxes = 3;
  static constexpr const char* kId = "Model POISSON3D\t2006.5";
};

template <class Distribution>
class QX_POISSONBOX : public qx::TypeFrame<QX_POISSONBOX<Distribution>, QX_ModelTypeEx> {
  QX_TYPE_FRAME(QX_POISSONBOX, QX_ModelTypeEx);

 public:
  static constexpr int kAxes = BoxAxes<Distribution>::kAxes;
  using Point = std::array<double, 3>;
  using Field = double (*)(const Point& at);

  explicit QX_POISSONBOX(bool construct = true);
  static const char* QX_ContainerId() { return BoxAxes<Distribution>::kId; }
  void Construct();

  int SetUpEquations() override;
  int JacPattern(int*& rows, int*& cols, QX_EquationType** types) override;
  int Residuals(double* values, int group, int position) override;
  int Jacobian(double* values, int group, int position) override;

  // The distributed variable.
  QX_External<Distribution> U;

  // Host side, not properties: the right-hand side f and the boundary values g.
  Field source = nullptr;
  Field boundary = nullptr;

  static constexpr int kGroups = 2;

 private:
  using Node = std::array<int, 3>;

  template <class Read, class Visit>
  void Walk(int group, Visit&& visit);
  QX_DOMAIN& Domain(int axis);
  // The terms of an equation, in the order its residual names them.
  template <class Visit>
  void Terms(int group, const Node& node, Visit&& visit);
  // f inside, g on the boundary.
  double Given(int group, const Node& node);
};

extern template class QX_POISSONBOX<QX_DISTRIBUTION2D>;
extern template class QX_POISSONBOX<QX_DISTRIBUTION3D>;
using QX_POISSON2D = QX_POISSONBOX<QX_DISTRIBUTION2D>;
using QX_POISSON3D = QX_POISSONBOX<QX_DISTRIBUTION3D>;
