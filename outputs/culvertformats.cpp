// SPDX-License-Identifier: GPL-3.0-or-later
#include "outputs/culvertformats.h"

namespace corvane::outputs {

Json CulvertJson(const CulvertResult&) { return Json::object(); }
Json CulvertRowJson(const CulvertRow&) { return Json::object(); }
std::string CulvertCsv(const CulvertResult&) { return {}; }
std::string CulvertText(const CulvertResult&) { return {}; }
std::vector<Message> CulvertMessages(const CulvertResult& result) { return result.messages; }

}  // namespace corvane::outputs
