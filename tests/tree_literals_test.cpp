// Real literals of the residual trees are written as digits and decimal
// places; each must be the double nearest its decimal, as a parser reads it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "qxbase/distributions/expression.h"

namespace {

using qx::tree::Real;

TEST(TreeLiterals, RealLiteralsAreTheDoublesNearestTheirDecimals) {
  struct Case {
    double value;
    const char* decimal;
  };
  const Case cases[] = {
      {Real<8333333333333333, 17>::kValue, "0.08333333333333333"},
      {Real<1388888888888889, 18>::kValue, "0.001388888888888889"},
      {Real<5, 1>::kValue, "0.5"},
      {Real<20833, 5>::kValue, "0.20833"},
      {Real<-4166, 5>::kValue, "-0.04166"},
      {Real<819615, 5>::kValue, "8.19615"},
      {Real<1478831, 5>::kValue, "14.78831"},
      {Real<2133334, 5>::kValue, "21.33334"},
      {Real<-13>::kValue, "-13.0"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value, std::strtod(c.decimal, nullptr)) << c.decimal;
}

// The same rule the literals rest on, over many digit strings: digits over an
// exact power of ten round to the nearest double.
TEST(TreeLiterals, DigitsOverAPowerOfTenRoundLikeAParser) {
  std::mt19937_64 random(5);
  for (int trial = 0; trial < 20000; ++trial) {
    const int places = static_cast<int>(random() % 19);
    const long long digits = static_cast<long long>(random() % (1ULL << 53));
    double scale = 1.0;
    for (int p = 0; p < places; ++p) scale *= 10.0;
    std::string text = std::to_string(digits);
    if (places > 0) {
      if (static_cast<int>(text.size()) <= places) text.insert(0, places - text.size() + 1, '0');
      text.insert(text.size() - places, ".");
    }
    ASSERT_EQ(static_cast<double>(digits) / scale, std::strtod(text.c_str(), nullptr)) << text;
  }
}

}  // namespace
