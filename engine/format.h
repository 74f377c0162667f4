// The "0.00" number format of every displayed result.
#pragma once

#include <string>

namespace corvane {

// Fixed point, two decimals, at least one digit before the point, leading minus for negative
// values (also "-0.00"), never a thousands separator, independent of the user's locale: the texts
// are read back from the window and from profile files.
std::string FormatFixed2(double value);

}  // namespace corvane
