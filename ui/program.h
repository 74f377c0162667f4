// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program from its command line to the end of its event loop.
#pragma once

namespace corvane::ui {

// What main() runs.
int RunProgram(int argc, char** argv);

}  // namespace corvane::ui
