// SPDX-License-Identifier: GPL-3.0-or-later
// Puts the result of one driver run into the window, in the order the run produced it.
#pragma once

#include <string>

#include "engine/mainview.h"
#include "engine/records.h"

namespace corvane {

// The caption of depth label i (normal depth, normal area, critical depth, critical area) as the
// window shows it: "0.00", "----" without a normal depth, "" when the run did not get that far.
std::string DepthLabelText(const ProfileResult& result, int i);

void ShowProfileResult(MainView& view, const ProfileResult& result);

}  // namespace corvane
