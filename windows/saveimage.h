// SPDX-License-Identifier: GPL-3.0-or-later
// Save Image, the same in every window that has it: a PNG or SVG name from the file dialog, and
// an image written to it atomically.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <string>

#include "report/imagebytes.h"
#include "widgets/filedialog.h"

class QWidget;

namespace corvane {

// Every Save Image's write: makes the image's bytes and writes them atomically. Returns failure
// (the text for an image that could not be made) when image gives none, the text of an exception
// thrown while making or writing them, or the system's text for the file; empty on success.
std::string WriteImageFile(const QString& fileName, const std::function<QByteArray()>& image,
                           const std::string& failure);

// Asks for a PNG or SVG name, proposing `proposed` with the type of lastName's suffix chosen. A
// name with neither suffix gets the chosen type's. lastName remembers the name, and write puts the
// image into it (its text for a failure, empty on success). Empty when written or cancelled.
using ImageWriter = std::function<std::string(const QString& fileName, ImageFormat format)>;
std::string SaveImageAs(QWidget* parent, QString& lastName, const QString& proposed,
                        const widgets::FileDialogRunner& runner, const ImageWriter& write);

}  // namespace corvane
