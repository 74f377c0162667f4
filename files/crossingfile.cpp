// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/crossingfile.h"

namespace corvane {

std::string CrossingFileText(const CulvertTexts&) { return {}; }
CrossingReading ReadCrossingFileText(std::string_view) { return {{}, "not yet"}; }
CrossingReading ReadCrossingFile(const std::string&) { return {{}, "not yet"}; }

}  // namespace corvane
