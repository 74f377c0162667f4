// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/saveimage.h"

#include <exception>

#include "files/qt/qsavefile.h"

namespace corvane {

std::string WriteImageFile(const QString& fileName, const std::function<QByteArray()>& image,
                           const std::string& failure) {
  try {
    const QByteArray bytes = image();
    if (bytes.isEmpty()) return failure;
    return WriteFileWithQSaveFile(fileName,
                                  std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  } catch (const std::exception& e) {
    return e.what();
  }
}

std::string SaveImageAs(QWidget* parent, QString& lastName, const QString& proposed,
                        const widgets::FileDialogRunner& runner, const ImageWriter& write) {
  const QString png = QStringLiteral("PNG Image (*.png)");
  const QString svg = QStringLiteral("SVG Image (*.svg)");
  const widgets::FileDialogOptions options{QStringLiteral("Save Image"), true, {png, svg},
                                           {QStringLiteral("png"), QStringLiteral("svg")},
                                           ImageFormatOf(lastName) == ImageFormat::Svg ? 1 : 0};
  const widgets::FileChoice choice = widgets::ChooseFileName(parent, options, proposed, runner);
  if (choice.name.isEmpty()) return {};
  QString name = choice.name;
  auto format = ImageFormatOf(name);
  if (!format) {
    // Neither suffix (the dialog adds one only to a name without any): the chosen type's.
    format = choice.filter == svg ? ImageFormat::Svg : ImageFormat::Png;
    name += *format == ImageFormat::Svg ? QStringLiteral(".svg") : QStringLiteral(".png");
  }
  lastName = name;
  return write(name, *format);
}

}  // namespace corvane
