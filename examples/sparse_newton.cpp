/*
 * Builds the map from pattern columns to unknowns once, at construction. Each Solve iteration then
 * asks the problem for residuals and Jacobian values and keeps only the pattern entries whose
 * column is an unknown. It factorises the square sparse Jacobian and writes x + step back into the
 * unknown objects. The sparsity pattern is analysed only on the first iteration and reused
 * afterwards, so the pattern rows and the column map must stay as they are during a solve.
 */
#include "examples/sparse_newton.h"

#include <Eigen/SparseCore>
#include <Eigen/SparseLU>
#include <algorithm>
#include <cmath>
#include <unordered_map>

SparseNewton::SparseNewton(tevexp::Problem& problem) : m_problem(problem) {
  std::unordered_map<int, int> unknownOfId;
  m_unknownOfEntry.reserve(problem.PatternColumns().size());
  for (int id : problem.PatternColumns()) {
    QX_VarParam* object = tevexp::VariableById(id);
    if (!object || !object->IsSolverVariable()) {
      m_unknownOfEntry.push_back(-1);
      continue;
    }
    // try_emplace gives a column id that was seen before its earlier index, so every column of one
    // variable shares one unknown; a new id takes the next index, Unknowns(), before the object is
    // pushed. For example, variable ids 7, 3, 7 map to 0, 1, 0 and give two unknowns.
    auto [at, added] = unknownOfId.try_emplace(id, Unknowns());
    if (added) m_unknowns.push_back(object);
    m_unknownOfEntry.push_back(at->second);
  }
}

namespace {
constexpr double kRoundingNoise = 1e-8;
double LargestMagnitude(const Eigen::VectorXd& v) { return v.size() ? v.cwiseAbs().maxCoeff() : 0.0; }
}  // namespace

SparseNewton::Outcome SparseNewton::Solve(int maxIterations, double tolerance) {
  Outcome outcome;
  if (!Square()) {
    outcome.failure = "not square: " + std::to_string(Equations()) + " equations, " +
                      std::to_string(Unknowns()) + " unknowns";
    return outcome;
  }
  const int n = Unknowns();
  const auto& rows = m_problem.PatternRows();
  Eigen::SparseMatrix<double> jacobian(n, n);
  Eigen::SparseLU<Eigen::SparseMatrix<double>> lu;
  std::vector<Eigen::Triplet<double>> entries;
  entries.reserve(rows.size());
  Eigen::VectorXd x(n);
  double previousSize = INFINITY;

  for (int iteration = 1; iteration <= maxIterations; ++iteration) {
    if (m_problem.Residuals(0) < 0 || m_problem.Jacobian(0) < 0) {
      outcome.failure = "the models refused a residual or Jacobian pass";
      return outcome;
    }
    const Eigen::VectorXd residual = Eigen::Map<const Eigen::VectorXd>(m_problem.ResidualValues().data(), n);
    const auto& values = m_problem.JacobianValues();
    entries.clear();
    for (std::size_t e = 0; e < rows.size(); ++e) {
      if (m_unknownOfEntry[e] >= 0) entries.emplace_back(rows[e], m_unknownOfEntry[e], values[e]);
    }
    // Entries that land on the same row and unknown are summed by setFromTriplets, so repeated
    // columns of one variable add their derivatives.
    jacobian.setFromTriplets(entries.begin(), entries.end());
    if (iteration == 1) lu.analyzePattern(jacobian);
    lu.factorize(jacobian);
    if (lu.info() != Eigen::Success) {
      outcome.failure = "the Jacobian is singular";
      return outcome;
    }
    const Eigen::VectorXd step = lu.solve(-residual);
    for (int i = 0; i < n; ++i) {
      x[i] = m_unknowns[i]->Real() + step[i];
      m_unknowns[i]->SetCurrentValue(x[i]);
    }
    outcome.iterations = iteration;
    // Updates that stop shrinking are rounding noise: accept them when small.
    const double size = LargestMagnitude(step);
    const double scale = 1.0 + LargestMagnitude(x);
    // A step counts as stalled only when it shrank by less than half and is already tiny. For
    // example, with a largest unknown of 4 the scale is 5; a step of 3e-8 after one of 5e-8 is
    // stalled, since 3e-8 ≥ 2.5e-8 and 3e-8 ≤ 5e-8.
    const bool stalled = size >= 0.5 * previousSize && size <= kRoundingNoise * scale;
    previousSize = size;
    if (size <= tolerance * scale || stalled) {
      // Evaluates the residuals again at the accepted point, so the reported residual belongs to
      // the values after the last update.
      m_problem.Residuals(0);
      outcome.residual =
          LargestMagnitude(Eigen::Map<const Eigen::VectorXd>(m_problem.ResidualValues().data(), n));
      outcome.converged = true;
      return outcome;
    }
  }
  outcome.failure = "no convergence";
  return outcome;
}
