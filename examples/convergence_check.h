// What --check expects of the errors a method leaves on refined grids, and
// why it holds, fails, or cannot be told from the grids given.
#pragma once

#include <string>
#include <vector>

struct GridError {
  int nodes = 0;
  double spacing = 0.0;  // mean node spacing
  double error = 0.0;    // largest |u - exact| over the nodes
};

enum class Verdict { Held, NotChecked, Failed };

struct CheckResult {
  Verdict verdict = Verdict::NotChecked;
  std::string reason;
};

// The order of the error between two grids; NaN when it cannot be told.
double ObservedOrder(const GridError& coarse, const GridError& fine);

// `order` is the order the error should fall at, or 0 for a method whose
// error stops at its decimal floor instead. The grids run coarse to fine.
CheckResult CheckConvergence(double order, const std::vector<GridError>& grids, int sections);
