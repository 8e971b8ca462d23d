/*
 * Judges whether the largest errors on a series of refined grids fall at a method's expected
 * order. CheckConvergence first fails on any non-finite error. Methods of order 0, and methods
 * whose finest error is already within their floor, go to CheckFloor, which looks only at the
 * finest grid. Every other case goes to CheckOrder, which walks pairs of consecutive grids from
 * the finest down. Where the grids are too coarse, or too close to rounding or to the floor, to
 * tell, both give NotChecked with a reason instead of a verdict.
 */
#include "examples/convergence_check.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

namespace {

// An observed order counts as the expected order p when it rounds to p.
constexpr double kOrderSlack = 0.5;
// The solve leaves a rounding error of up to about 12·eps per node (measured
// up to 65537 nodes). Errors within 1000·eps per node would bend the observed
// order by more than a few hundredths.
constexpr double kRoundingPerNode = 1000 * DBL_EPSILON;
// For a line, intervals is 0 and nodes - 1 is used, so 33 nodes in 1 section give 32 intervals per
// section.
double IntervalsPerSection(const GridError& grid, int sections) {
  return double(grid.intervals > 0 ? grid.intervals : grid.nodes - 1) / sections;
}

// The threshold grows with the node count: at 65 nodes an error must reach 65·1000·eps, about
// 1.4e-11.
bool AboveRounding(const GridError& grid) { return grid.error >= kRoundingPerNode * grid.nodes; }
// With a floor of 1e-5, an error below 1e-4 is too close to the floor to show an order.
bool AboveFloor(const GridError& grid, const Expectations& expect) { return grid.error >= 10 * expect.floor; }

template <class... Args>
std::string Format(const char* format, Args... args) {
  char text[256];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

CheckResult CheckFloor(const GridError& finest, int sections, const Expectations& expect) {
  if (finest.error <= kCollocationFloor) {
    return {Verdict::Held,
            Format("error %.3e at %d nodes, within the decimal floor %.0e", finest.error, finest.nodes, kCollocationFloor)};
  }
  // A grid coarser than asymptoticIntervals per section is not yet expected to reach the floor, so
  // the result is NotChecked, not Failed. For example, 5 nodes in one section give 4 intervals,
  // short of the default 32.
  if (IntervalsPerSection(finest, sections) < expect.asymptoticIntervals) {
    return {Verdict::NotChecked, Format("%d nodes are too coarse to reach the decimal floor %.0e, which this problem "
                                        "reaches from %.0f node intervals per section",
                                        finest.nodes, kCollocationFloor, expect.asymptoticIntervals)};
  }
  return {Verdict::Failed,
          Format("error %.3e at %d nodes, above the decimal floor %.0e", finest.error, finest.nodes, kCollocationFloor)};
}

// Judges the finest pair of grids that is fine enough and clear of rounding.
CheckResult CheckOrder(double order, const std::vector<GridError>& grids, int sections, const Expectations& expect) {
  if (grids.size() < 2) return {Verdict::NotChecked, "one grid: no order to check"};
  bool anyFineEnough = false;
  bool atFloor = false;
  // The walk starts at the finest pair and moves coarser, so the first pair that passes every test
  // decides the verdict.
  for (std::size_t k = grids.size() - 1; k >= 1; --k) {
    const GridError& coarse = grids[k - 1];
    const GridError& fine = grids[k];
    // The grids run coarse to fine, so every pair below a too-coarse one is coarser still, and the
    // walk stops here.
    if (IntervalsPerSection(coarse, sections) < expect.asymptoticIntervals) break;
    anyFineEnough = true;
    const double observed = ObservedOrder(coarse, fine);
    // A pair at rounding, or one without an order, is passed over for the next coarser pair.
    // anyFineEnough stays set, so the final reason names rounding rather than coarseness.
    if (!AboveRounding(coarse) || !AboveRounding(fine) || std::isnan(observed)) continue;
    if (!AboveFloor(coarse, expect) || !AboveFloor(fine, expect)) {
      atFloor = true;
      continue;
    }
    // k + 1 < size means at least one finer pair was passed over before this one.
    const std::string finer = k + 1 < grids.size() ? "; the finer grids' errors reach rounding" : "";
    const std::string what =
        Format("order %.2f between %d and %d nodes (expected %.0f)", observed, coarse.nodes, fine.nodes, order);
    // Only a shortfall fails. With order 2, an observed 1.5 holds and 1.49 fails, and an order
    // above the expected one also holds.
    if (observed >= order - kOrderSlack) return {Verdict::Held, what + finer};
    return {Verdict::Failed, what + finer};
  }
  if (!anyFineEnough) {
    return {Verdict::NotChecked,
            Format("the grids are too coarse for the asymptotic order, which this problem shows from %.0f node "
                   "intervals per section (the finest pair starts at %.0f)",
                   expect.asymptoticIntervals, IntervalsPerSection(grids[grids.size() - 2], sections))};
  }
  if (atFloor) {
    return {Verdict::NotChecked,
            Format("the errors of the grids fine enough for the order come within ten times the decimal floor "
                   "%.0e of the collocation weights",
                   expect.floor)};
  }
  return {Verdict::NotChecked,
          Format("the errors of the grids fine enough for the order (from %.0f node intervals per section) reach "
                 "rounding (below %.1e per node)",
                 expect.asymptoticIntervals, kRoundingPerNode)};
}

}  // namespace

double ObservedOrder(const GridError& coarse, const GridError& fine) {
  // The result is NaN when either error is zero, negative or NaN, or when the spacings are equal.
  // For example, errors 1e-3 and 2.5e-4 at spacings 1/32 and 1/64 give log 4 / log 2 = 2.
  if (!(coarse.error > 0.0) || !(fine.error > 0.0) || coarse.spacing == fine.spacing) return NAN;
  return std::log(coarse.error / fine.error) / std::log(coarse.spacing / fine.spacing);
}

CheckResult CheckConvergence(double order, const std::vector<GridError>& grids, int sections,
                             const Expectations& expect) {
  if (grids.empty()) return {Verdict::NotChecked, "no grid"};
  for (const GridError& grid : grids) {
    if (!std::isfinite(grid.error)) return {Verdict::Failed, Format("the error at %d nodes is not finite", grid.nodes)};
  }
  // CheckFloor compares with kCollocationFloor, not with expect.floor.
  if (order <= 0) return CheckFloor(grids.back(), sections, expect);
  // A method with a decimal floor holds once its error is within the floor,
  // and until then falls at its order.
  if (expect.floor > 0 && grids.back().error <= expect.floor) return CheckFloor(grids.back(), sections, expect);
  // An error above the floor comes here, and pairs within ten times the floor are then passed over
  // as atFloor.
  return CheckOrder(order, grids, sections, expect);
}
