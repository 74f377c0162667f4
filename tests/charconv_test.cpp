// SPDX-License-Identifier: GPL-3.0-or-later
// The conversions the WebAssembly build makes its texts with, held against the standard library's
// on the same values: any difference would be a different saved file or shown number there.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/charconv.h"

namespace corvane {
namespace {

// Reduces a conversion result to one comparable string. The converters write no terminating NUL,
// so r.ptr is the only mark of where the text ends. An error becomes its code number, so two
// failures compare equal only when their codes match.
std::string Text(std::to_chars_result r, char* first) {
  if (r.ec != std::errc{}) return "error " + std::to_string(static_cast<int>(r.ec));
  return std::string(first, r.ptr);
}

// Doubles where conversions go wrong: the edges of the range, powers of two and ten and their
// neighbours, halves of the last shown digit, every float's widening, and random bit patterns.
std::vector<double> Values() {
  // Both zeros and both NaN signs are listed because the sign is part of the text compared.
  std::vector<double> v = {0.0, -0.0, 1.0, -1.0, 0.5, 0.125, 2.5, 0.005, 0.015, 0.025, 0.125, 1e15, 1e16, 1e17,
                           1e21, 1e22, 1e23, 9007199254740991.0, 9007199254740993.0, 0x1p53, 0x1p53 - 1, 0x1p54,
                           std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                           std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::lowest(),
                           std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
                           0.1, 0.2, 0.3, 1.0 / 3, 2.0 / 3, 123.456, 500.0, 0.013, 0.001};
  // The exponents run from the smallest subnormal, 2^-1074, to the largest finite power of two,
  // 2^1023. Among normal doubles the neighbour below a power of two is half as far away as the one
  // above, which makes the choice of shortest digits lopsided there.
  for (int e = -1074; e <= 1023; ++e) {
    const double p = std::ldexp(1.0, e);
    v.insert(v.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, HUGE_VAL)});
  }
  // The factors move the value onto or next to a rounding tie: with e = -2, p * 0.5 is about
  // 0.005, midway between 0.00 and 0.01 at two decimals.
  for (int e = -30; e <= 30; ++e) {
    const double p = std::pow(10.0, e);
    v.insert(v.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, HUGE_VAL), p * 0.5, p * 1.5, p * 2.5});
  }
  // The fixed seed makes the generator give the same bit patterns on each run, so a mismatch can
  // be reproduced. The patterns cover either sign and may be NaNs or subnormals.
  std::mt19937_64 random(20);
  for (int i = 0; i < 40000; ++i) v.push_back(std::bit_cast<double>(random()));
  // Values a profile shows: floats of the sizes channels have, with hundredths on a tie.
  std::uniform_real_distribution<float> sizes(0.0f, 100000.0f);
  for (int i = 0; i < 100000; ++i) v.push_back(static_cast<double>(sizes(random)));
  // Gives 0.005, 0.015, 0.025 and so on. Few are exact ties in binary: i = 12 gives exactly 0.125,
  // while 0.005 is stored slightly off the tie and must round by its true value.
  for (int i = 0; i < 20000; ++i) v.push_back((i + 0.5) / 100.0);
  return v;
}

TEST(Charconv, TextsEqualTheStandardLibrarys) {
  // The standard library's conversions are only there where the header announces them.
  static_assert(__cpp_lib_to_chars >= 201611L);
  // The longest fixed texts here take a few hundred characters, so 2000 leaves room for each
  // conversion and no comparison ends in a shared buffer error.
  static char mine[2000], theirs[2000];
  char* const end1 = mine + sizeof mine;
  char* const end2 = theirs + sizeof theirs;
  int failures = 0;
  for (double v : Values()) {
    // Both conversions have already run when the body starts, and the next pair overwrites the
    // buffers, so the texts are copied out at once. Each mismatch is counted but only the first 20
    // are printed; the check after the loop gives the total.
    const auto check = [&](const char* what, std::to_chars_result a, std::to_chars_result b) {
      const std::string got = Text(a, mine), want = Text(b, theirs);
      if (got != want && ++failures <= 20)
        ADD_FAILURE() << what << " of " << std::hexfloat << v << ": " << got << " instead of " << want;
    };
    check("shortest fixed", portable::ToCharsFixed(mine, end1, v), std::to_chars(theirs, end2, v, std::chars_format::fixed));
    // Precision 0 leaves out the decimal point and turns 2.5 into an exact tie, as precision 2
    // does with 0.125.
    for (int precision : {0, 2, 6}) {
      check("fixed", portable::ToCharsFixed(mine, end1, v, precision),
            std::to_chars(theirs, end2, v, std::chars_format::fixed, precision));
    }
    check("scientific", portable::ToCharsScientific(mine, end1, v, 5),
          std::to_chars(theirs, end2, v, std::chars_format::scientific, 5));
  }
  EXPECT_EQ(failures, 0);
}

// Four characters are too few for each text asked for: 12.25 needs five, 123456 six and 1e300 in
// fixed form 301. The expected code is written out here, without calling the standard library.
TEST(Charconv, ShortBuffersAreRefusedAlike) {
  char buf[4];
  for (double v : {123456.0, 12.25, 1e300}) {
    EXPECT_EQ(portable::ToCharsFixed(buf, buf + sizeof buf, v).ec, std::errc::value_too_large) << v;
    EXPECT_EQ(portable::ToCharsFixed(buf, buf + sizeof buf, v, 2).ec, std::errc::value_too_large) << v;
    EXPECT_EQ(portable::ToCharsScientific(buf, buf + sizeof buf, v, 5).ec, std::errc::value_too_large) << v;
  }
}

// Compares everything a read reports: the error code, how far it got and the value stored.
TEST(Charconv, ReadingEqualsTheStandardLibrarys) {
  std::vector<std::string> texts = {"0", "-0", "1", "500", "0.013", "-12.5", ".5", "5.", "1e5", "1E-5", "1e+308",
                                    "1e309", "-1e309", "1e-400", "4.9e-324", "2e-324", "2.5e-324", "1e-310",
                                    "123abc", "1.2.3", "1e", "1e+", "e5", "", "-", ".", "+1", " 1", "inf", "-inf",
                                    "infinity", "nan", "nan(1)", "0x10", "00012.50", std::string(400, '9'),
                                    "0." + std::string(330, '0') + "1", "1" + std::string(310, '0'),
                                    "179769313486231580793728971405303415079934132710037826936173778980444968292764750946649017977587207096330286416692887910946555547851940402630657488671505820681908902000708383676273854845817711531764475730270069855571366959622842914819860834936475292719074168444365510704342711559699508093042880177904174497792"};
  std::mt19937_64 random(21);
  // Each round adds the shortest text that reads back to the same double, one with 20 digits after
  // the point, more than a double needs and so a test of rounding, and a plain decimal in
  // thousandths up to 99999.999.
  for (int i = 0; i < 50000; ++i) {
    char buf[64];
    const double v = std::bit_cast<double>(random());
    texts.push_back(std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr));
    texts.push_back(std::string(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 20).ptr));
    texts.push_back(std::to_string(static_cast<double>(random() % 100000000) / 1000.0));
  }
  int failures = 0;
  for (const std::string& t : texts) {
    // The format changes what is accepted: fixed reads "1e5" as 1 and stops at the e, while
    // scientific refuses "500" for want of an exponent.
    for (std::chars_format format : {std::chars_format::general, std::chars_format::fixed, std::chars_format::scientific}) {
      // std::from_chars leaves its target alone on failure, so the odd starting value shows
      // whether the portable version does too.
      double mine = -7.0, theirs = -7.0;
      const auto a = portable::FromChars(t.data(), t.data() + t.size(), mine, format);
      const auto b = std::from_chars(t.data(), t.data() + t.size(), theirs, format);
      // Comparing bits tells -0 from 0, which == would not. NaNs are matched by kind only, since
      // their bits may differ.
      const bool same = a.ec == b.ec && a.ptr == b.ptr &&
                        (std::bit_cast<std::uint64_t>(mine) == std::bit_cast<std::uint64_t>(theirs) ||
                         (std::isnan(mine) && std::isnan(theirs)));
      if (!same && ++failures <= 20)
        ADD_FAILURE() << '"' << t.substr(0, 60) << "\" (format " << static_cast<int>(format) << "): " << mine << " ec "
                      << static_cast<int>(a.ec) << " +" << a.ptr - t.data() << " instead of " << theirs << " ec "
                      << static_cast<int>(b.ec) << " +" << b.ptr - t.data();
    }
  }
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace corvane
