// A test polynomial of a given degree, sum over m of (m + 1)·x^m, with its
// first and second derivatives and its integrals.
#pragma once

#include <cmath>

struct Polynomial {
  int degree;
  double operator()(double x) const { return Sum(x, 0); }
  double Derivative(double x) const { return Sum(x, 1); }
  double SecondDerivative(double x) const { return Sum(x, 2); }
  double Integral(double a, double b) const { return Sum(b, -1) - Sum(a, -1); }

 private:
  // Derivative of order `order` (an antiderivative for -1) of sum (m+1)·x^m.
  double Sum(double x, int order) const {
    double total = 0.0;
    for (int m = 0; m <= degree; ++m) {
      const double c = m + 1;
      int power = m - order;
      double factor = 1.0;
      if (order >= 0) {
        if (power < 0) continue;
        for (int k = 0; k < order; ++k) factor *= m - k;
      } else {
        factor = 1.0 / (m + 1);
      }
      total += c * factor * std::pow(x, power);
    }
    return total;
  }
};
