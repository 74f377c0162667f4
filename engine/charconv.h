// SPDX-License-Identifier: GPL-3.0-or-later
// The double <-> text conversions of <charconv>, with the same results where the standard library
// lacks the floating-point ones (the WebAssembly build's): every saved file and shown text is made
// through these, so both builds write the same bytes.
#pragma once

#include <charconv>
#include <string>

namespace corvane {

// std::to_chars(first, last, value, std::chars_format::fixed): the shortest fixed-point text
// that reads back as the same double.
std::to_chars_result ToCharsFixed(char* first, char* last, double value);
// std::to_chars(first, last, value, std::chars_format::fixed, precision)
std::to_chars_result ToCharsFixed(char* first, char* last, double value, int precision);
// std::to_chars(first, last, value, std::chars_format::scientific, precision)
std::to_chars_result ToCharsScientific(char* first, char* last, double value, int precision);
// std::from_chars(first, last, value, format), for the fixed, scientific and general formats.
std::from_chars_result FromChars(const char* first, const char* last, double& value,
                                 std::chars_format format = std::chars_format::general);

// The shortest plain decimal (no exponent) that reads back as the same double: a number written
// as a user would type it.
std::string PlainNumber(double value);

// The same without the standard library's floating-point conversions: what the functions above
// are where it has none, compiled everywhere so that a test can hold them against it.
namespace portable {
std::to_chars_result ToCharsFixed(char* first, char* last, double value);
std::to_chars_result ToCharsFixed(char* first, char* last, double value, int precision);
std::to_chars_result ToCharsScientific(char* first, char* last, double value, int precision);
std::from_chars_result FromChars(const char* first, const char* last, double& value, std::chars_format format);
}  // namespace portable

}  // namespace corvane
