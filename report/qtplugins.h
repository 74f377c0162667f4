// SPDX-License-Identifier: GPL-3.0-or-later
// Where Qt loads its own plug-ins (the platform, image formats, themes) from: the system's folder.
#pragma once

namespace corvane {

// Before the application object is made: Qt's plug-ins come from the system's plug-in folder only,
// not from the program's own folder (a platforms/ folder planted beside it). A qt.conf beside the
// program is never read: the program carries its own (the paths Qt was built with) as a resource,
// which Qt takes first.
void UseSystemQtPlugins();

// Once the application object exists: the same again, for what it added while it was made.
void KeepSystemQtPlugins();

}  // namespace corvane
