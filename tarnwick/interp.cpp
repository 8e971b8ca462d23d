// "INTERP": piecewise-linear interpolation in a table, with its derivatives.
//
// Inputs, in argument order: the point x (real), the abscissae (a real array
// of p), the ordinates (a real array of q) and the number of table points n
// (an integer); output: the interpolated value. The first n abscissae must be
// strictly ascending and 2 <= n <= min(p, q). Outside the table the end
// segments are extended.
//
// Derivatives (call kind 4, when the work area has room): one entry per input
// value in argument order, x first, then the p abscissae, the q ordinates and
// n (always 0).
//
// ifail: 0 success, 1 point count out of range, 2 abscissae not ascending,
// 3 a call whose shape is not INTERP's.
#include <cstring>

namespace {

constexpr int kDerivativeCall = 4;

enum Failure { kSuccess = 0, kPointCount = 1, kNotAscending = 2, kWrongShape = 3 };

// First table segment [i, i + 1] to use for x: the one holding it, or the end
// segment on the side where x lies outside the table.
int SegmentFor(double x, const double* xs, int n) {
  int lo = 0;
  int hi = n - 2;
  while (lo < hi) {
    const int mid = lo + (hi - lo + 1) / 2;
    if (xs[mid] <= x) lo = mid;
    else hi = mid - 1;
  }
  return lo;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void INTERP(
    double* inputs, int* inputDims, double* outputs, int* /*outputDims*/, int* inputOffsets,
    int* outputOffsets, int* ifail, int* /*workInt*/, double* workReals, int* workCount,
    double* /*preCallReals*/, int* outputCount, int* inputValueCount, int* callKind) {
  const int p = inputDims[0];
  const int q = inputDims[1];
  if (*outputCount != 1 || p < 0 || q < 0 ||
      static_cast<long long>(*inputValueCount) != 2LL + p + q) {
    *ifail = kWrongShape;
    return;
  }
  const double x = inputs[inputOffsets[0]];
  const double* xs = inputs + inputOffsets[1];
  const double* ys = inputs + inputOffsets[2];
  int n;
  std::memcpy(&n, inputs + inputOffsets[3], sizeof n);

  if (n < 2 || n > p || n > q) {
    *ifail = kPointCount;
    return;
  }
  for (int i = 0; i + 1 < n; ++i) {
    if (!(xs[i] < xs[i + 1])) {
      *ifail = kNotAscending;
      return;
    }
  }

  const int i = SegmentFor(x, xs, n);
  const double width = xs[i + 1] - xs[i];
  const double t = (x - xs[i]) / width;
  const double slope = (ys[i + 1] - ys[i]) / width;
  outputs[outputOffsets[0]] = ys[i] + t * (ys[i + 1] - ys[i]);

  const int values = 2 + p + q;
  if (*callKind == kDerivativeCall && workReals && *workCount >= values) {
    double* dx = workReals;
    double* dxs = workReals + 1;
    double* dys = workReals + 1 + p;
    for (int k = 0; k < values; ++k) workReals[k] = 0.0;
    *dx = slope;
    dxs[i] = -slope * (1.0 - t);
    dxs[i + 1] = -slope * t;
    dys[i] = 1.0 - t;
    dys[i + 1] = t;
  }
  *ifail = kSuccess;
}
