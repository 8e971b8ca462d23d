// One solve of the example's boundary-value problem on one grid: the host
// makes the domains, the distribution and its own model through the stand-in
// runtime, registers every equation and runs Newton's method, then measures
// the error against the exact solution.
#pragma once

#include <string>
#include <vector>

#include "examples/convergence_check.h"

struct Solution {
  GridError grid;
  int equations = 0;
  int unknowns = 0;
  int iterations = 0;
  std::string failure;
};

// One method code per axis: a line (u'' = f on [0, 1]), a rectangle or a box
// (the Laplacian of u equals f on the unit square or cube), u given on the
// boundary; every axis has `sections` sections of `intervalsPerSection`
// node intervals (rounded up to whole elements of its method).
Solution Solve(const std::vector<const char*>& methods, int sections, int intervalsPerSection);

// The nodes of that grid as the domains lay it out (each axis's intervals
// rounded up to whole elements of its method), or -1 when a layout fails.
long long GridNodes(const std::vector<const char*>& methods, int sections, int intervalsPerSection);

// The exact solution u = exp(x) sin(2y) cos(z) (y and z are 0 on a line and
// z on a rectangle) and the right-hand side for `axes` axes.
double Exact(int axes, double x, double y, double z);
double Source(int axes, double x, double y, double z);
