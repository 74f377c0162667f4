// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/program.h"

// Passes the arguments to RunProgram and returns its exit code.
int main(int argc, char** argv) { return corvane::ui::RunProgram(argc, argv); }
