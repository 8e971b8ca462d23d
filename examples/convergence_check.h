// What --check expects of the errors a method leaves on refined grids, and
// why it holds, fails, or cannot be told from the grids given.
#pragma once

#include <string>
#include <vector>

struct GridError {
  int nodes = 0;
  double spacing = 0.0;  // mean node spacing
  double error = 0.0;    // largest |u - exact| over the nodes
  // Node intervals along the coarsest axis; 0 for a line (nodes - 1).
  int intervals = 0;
};

// What a grid must give before its errors show an order.
struct Expectations {
  // Node intervals per section from which the errors show their order.
  double asymptoticIntervals = 32;
  // Errors within ten times this floor show none (a method of another axis
  // stops there); 0 for none.
  double floor = 0.0;
};

enum class Verdict { Held, NotChecked, Failed };

struct CheckResult {
  Verdict verdict = Verdict::NotChecked;
  std::string reason;
};

// The order of the error between two grids; NaN when it cannot be told.
double ObservedOrder(const GridError& coarse, const GridError& fine);

// `order` is the order the error should fall at, or 0 for a method judged by
// its decimal floor alone; with a floor among the expectations, an error
// within it holds, and the pairs of grids near it show no order. The grids
// run coarse to fine.
CheckResult CheckConvergence(double order, const std::vector<GridError>& grids, int sections,
                             const Expectations& expect = {});

// The floor of OCFE3 and OCFE4, whose weights and node positions are
// five-digit decimals.
constexpr double kCollocationFloor = 1e-5;
