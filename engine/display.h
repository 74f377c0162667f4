// Puts the result of one driver run into the window, in the order the run produced it.
#pragma once

#include "engine/mainview.h"
#include "engine/records.h"

namespace corvane {

void ShowProfileResult(MainView& view, const ProfileResult& result);

}  // namespace corvane
