// The verdicts of --check: it fails where the errors contradict the method,
// and says why where the grids cannot tell.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "examples/convergence_check.h"

namespace {

// Grids of one section, each twice as fine, with errors C·h^order.
std::vector<GridError> Refined(int firstIntervals, int levels, double order, double constant = 1.0) {
  std::vector<GridError> grids;
  for (int level = 0; level < levels; ++level) {
    // Each level doubles the intervals. Refined(32, 3, 2) gives 33, 65 and 129 nodes, spacings
    // 1/32, 1/64 and 1/128, and errors h².
    const int intervals = firstIntervals << level;
    const double h = 1.0 / intervals;
    // intervals is left 0, so the check counts nodes - 1 intervals, as it does for a line.
    grids.push_back({intervals + 1, h, constant * std::pow(h, order)});
  }
  return grids;
}

// reasonHolds is a piece the reason must contain, not the whole reason.
struct Case {
  const char* what;
  double expectedOrder;
  std::vector<GridError> grids;
  Verdict verdict;
  const char* reasonHolds;
};

TEST(ConvergenceCheck, VerdictsAndTheirReasons) {
  std::vector<GridError> notFinite = Refined(32, 3, 2);
  // One NaN in the middle grid makes the whole check fail, though the grids around it are regular.
  notFinite[1].error = NAN;
  std::vector<GridError> atFloor = Refined(64, 2, 4);
  // With order 0 these go to CheckFloor, where 5e-7 is within 1e-5 and 3e-4 is above it at 64
  // intervals, which is at least 32.
  for (GridError& grid : atFloor) grid.error = 5e-7;
  std::vector<GridError> aboveFloor = Refined(64, 2, 4);
  for (GridError& grid : aboveFloor) grid.error = 3e-4;
  // In the rounding case, the finest error 512^-4 ≈ 1.5e-11 lies below 513·1000·eps ≈ 1.1e-10. The
  // 257/513 pair is passed over, and 129/257 decides with order 4.
  const Case cases[] = {
      {"second order as expected", 2, Refined(32, 3, 2), Verdict::Held, "order 2.00"},
      {"first order where second is expected", 2, Refined(32, 3, 1), Verdict::Failed, "order 1.00"},
      {"no convergence", 1, Refined(32, 3, 0), Verdict::Failed, "order 0.00"},
      {"one grid", 2, Refined(32, 1, 2), Verdict::NotChecked, "one grid"},
      {"too coarse to tell", 2, Refined(4, 3, 1), Verdict::NotChecked, "too coarse"},
      {"finest grids at rounding", 4, Refined(64, 4, 4), Verdict::Held, "the finer grids' errors reach rounding"},
      {"every fine pair at rounding", 4, Refined(64, 3, 4, 1e-9), Verdict::NotChecked, "reach rounding"},
      {"an error that is not a number", 2, notFinite, Verdict::Failed, "not finite"},
      {"at the decimal floor", 0, atFloor, Verdict::Held, "within the decimal floor"},
      {"above the floor on a fine grid", 0, aboveFloor, Verdict::Failed, "above the decimal floor"},
      {"above the floor on a coarse grid", 0, Refined(4, 2, 4), Verdict::NotChecked, "too coarse to reach"},
  };
  for (const Case& c : cases) {
    // One section with the default expectations: no floor, and an order is shown from 32 intervals
    // per section.
    const CheckResult result = CheckConvergence(c.expectedOrder, c.grids, 1);
    EXPECT_EQ(result.verdict, c.verdict) << c.what << ": " << result.reason;
    EXPECT_NE(result.reason.find(c.reasonHolds), std::string::npos) << c.what << ": " << result.reason;
  }
}

// A method with a decimal floor falls at its order until its error is within
// the floor; pairs of grids near the floor show no order.
TEST(ConvergenceCheck, AMethodWithAFloorHoldsAtItsOrderOrWithinItsFloor) {
  Expectations withFloor;
  withFloor.floor = kCollocationFloor;
  std::vector<GridError> nearFloor = Refined(32, 2, 3);
  // The finest error 5e-5 is above the floor 1e-5, so the pair goes to CheckOrder. It lies below
  // 1e-4, ten times the floor, so no order is read.
  nearFloor[0].error = 3e-4;
  nearFloor[1].error = 5e-5;
  // For 100·h³, the 65/129 pair is passed over because 100/128³ ≈ 4.8e-5 is below 1e-4. The 33/65
  // pair (3.1e-3, 3.8e-4) then shows order 3. For 0.1·h³, the finest error 4.8e-8 is within the
  // floor.
  const Case cases[] = {
      {"falling at its order above the floor", 3, Refined(32, 3, 3, 100.0), Verdict::Held, "order 3.00"},
      {"falling too slowly above the floor", 3, Refined(32, 3, 1, 100.0), Verdict::Failed, "order 1.00"},
      {"within the floor", 3, Refined(32, 3, 3, 0.1), Verdict::Held, "within the decimal floor"},
      {"near the floor", 3, nearFloor, Verdict::NotChecked, "ten times the decimal floor"},
  };
  for (const Case& c : cases) {
    const CheckResult result = CheckConvergence(c.expectedOrder, c.grids, 1, withFloor);
    EXPECT_EQ(result.verdict, c.verdict) << c.what << ": " << result.reason;
    EXPECT_NE(result.reason.find(c.reasonHolds), std::string::npos) << c.what << ": " << result.reason;
  }
}

}  // namespace
