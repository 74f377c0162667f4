// SPDX-License-Identifier: GPL-3.0-or-later
// Checked arithmetic of the engine.
//
// Hydraulic values are stored as float; sums, differences and products of floats (and of a float and
// a small whole number) are plain float operations written inline. Quotients, powers, roots,
// trigonometric functions and anything touching a decimal constant are done in double and rounded
// only where the value is stored. Every helper here throws ArithmeticError on a failed operation,
// so a profile driver can stop and keep the rows it already has.
#pragma once

#include <cfloat>
#include <cmath>
#include <exception>

namespace corvane {

class ArithmeticError : public std::exception {
 public:
  const char* what() const noexcept override { return "arithmetic failure"; }
};

namespace fp_detail {
[[noreturn]] inline void Fail() { throw ArithmeticError{}; }

// A non-finite operand can only come from a float operation that overflowed before it was stored;
// that overflow is itself a failure, so it is caught here rather than vanishing (x / inf == 0).
inline double Finite(double v) {
  if (!std::isfinite(v)) Fail();
  return v;
}
}  // namespace fp_detail

// Stores a value as float: NaN or a magnitude beyond the float range is a failure. Also used on
// float results (promoted exactly), where it catches an overflow to infinity.
inline float F(double v) {
  if (std::isnan(v) || std::fabs(v) > FLT_MAX) fp_detail::Fail();
  return static_cast<float>(v);
}

inline double Div(double a, double b) {
  fp_detail::Finite(a);
  if (fp_detail::Finite(b) == 0.0) fp_detail::Fail();
  return a / b;
}

inline double Sqrt(double v) {
  if (fp_detail::Finite(v) < 0.0) fp_detail::Fail();
  return std::sqrt(v);
}

inline double Pow(double base, double exponent) {
  return fp_detail::Finite(std::pow(fp_detail::Finite(base), exponent));
}

inline double Sin(double v) { return fp_detail::Finite(std::sin(fp_detail::Finite(v))); }
inline double Cos(double v) { return fp_detail::Finite(std::cos(fp_detail::Finite(v))); }
inline double Atan(double v) { return fp_detail::Finite(std::atan(fp_detail::Finite(v))); }

}  // namespace corvane
