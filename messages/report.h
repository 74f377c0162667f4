// SPDX-License-Identifier: GPL-3.0-or-later
// The general report of a failure that a command has no message of its own for.
#pragma once

#include "messages/message.h"

namespace corvane {

void ReportUnexpectedError(MessageSink& sink);

}  // namespace corvane
