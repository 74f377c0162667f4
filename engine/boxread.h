// SPDX-License-Identifier: GPL-3.0-or-later
// How a box's text becomes a number, and which texts a numeric box accepts.
#pragma once

#include <optional>
#include <string_view>

namespace corvane {

// The longest leading decimal number after leading blanks (sign, digits, one decimal point);
// 0 when the text does not begin with one. A number beyond the double range reads as infinite.
double ReadLeadingNumber(std::string_view text);

// Length of the leading decimal number of text (after leading blanks are skipped, counted from
// the first non-blank), 0 when there is none.
std::size_t LeadingNumberLength(std::string_view text);

// True for a plain decimal number: an optional leading minus, digits, at most one point and at
// least one digit. The filter also lets "", ".", "-" and "-." through as beginnings of a number.
bool IsPlainDecimal(std::string_view text);

// The one reading of a number typed into a box or given as a command-line option: a plain decimal
// is its value, an empty text or a beginning of one (".", "-", "-.") is 0, and any other text is
// no number (nullopt). Every box of every window and every option goes through here, so a text is
// refused or read the same everywhere.
std::optional<double> ReadBoxNumber(std::string_view text);

}  // namespace corvane
