// SPDX-License-Identifier: GPL-3.0-or-later
// Golden-section search for the largest value of a function with one peak on an interval.
#pragma once

#include <cmath>

namespace corvane {

// The bracket the search ends with: a < c < d < b, f's values at c and d.
struct GoldenBracket {
  double a, b, c, d, fc, fd;
};

template <class Function>
GoldenBracket GoldenSectionMax(double a, double b, int iterations, Function&& f) {
  const double phi = 0.5 * (std::sqrt(5.0) - 1);
  double c = b - phi * (b - a), d = a + phi * (b - a);
  double fc = f(c), fd = f(d);
  for (int i = 0; i < iterations; ++i) {
    if (fc > fd) {
      b = d, d = c, fd = fc;
      c = b - phi * (b - a), fc = f(c);
    } else {
      a = c, c = d, fc = fd;
      d = a + phi * (b - a), fd = f(d);
    }
  }
  return {a, b, c, d, fc, fd};
}

}  // namespace corvane
