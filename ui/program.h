// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program from its command line to the end of its event loop.
#pragma once

#include <functional>

namespace corvane::ui {

class MainWindow;

// What main() runs. started, when given, sees the main window once it is shown and before the
// event loop runs (the start-up benchmark ends the loop after the first paint this way).
int RunProgram(int argc, char** argv, const std::function<void(MainWindow&)>& started = {});

}  // namespace corvane::ui
