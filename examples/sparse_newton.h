// The host's solver: Newton's method over the equations of a problem, with
// the models' residuals and analytic Jacobian and a sparse LU factorisation.
//
// The unknowns are the pattern's columns whose object is a solver variable;
// a column whose object is a parameter (a section's ELEMENTLENGTH, an end
// value) takes no part in the solve.
#pragma once

#include <string>
#include <vector>

#include "qxbase/runtime/host_driver.h"

class SparseNewton {
 public:
  // The problem has run SetUpEquations and JacPattern.
  explicit SparseNewton(tevexp::Problem& problem);

  int Equations() const { return m_problem.EquationCount(); }
  int Unknowns() const { return static_cast<int>(m_unknowns.size()); }
  bool Square() const { return Equations() == Unknowns(); }

  struct Outcome {
    bool converged = false;
    int iterations = 0;
    double residual = 0.0;  // largest residual after the last step
    std::string failure;
  };
  // Steps until the largest update is below tolerance·(1 + largest unknown),
  // or stops shrinking while below 1e-8 of that scale.
  Outcome Solve(int maxIterations = 20, double tolerance = 1e-12);

 private:
  tevexp::Problem& m_problem;
  std::vector<QX_VarParam*> m_unknowns;
  // Per pattern entry: the unknown of its column, or -1 for a parameter.
  std::vector<int> m_unknownOfEntry;
};
