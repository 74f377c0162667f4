// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/filedialog.h"

#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSettings>

namespace corvane::widgets {
namespace {

// Icons and type names by the file's name alone. Qt's own provider reads a file's first bytes
// when its name says nothing, which hangs the dialog on files of /proc or a stalled mount.
class NameOnlyIconProvider : public QFileIconProvider {
 public:
  NameOnlyIconProvider() { setOptions(DontUseCustomDirectoryIcons); }

  using QFileIconProvider::icon;
  QIcon icon(const QFileInfo& info) const override {
    if (info.isDir()) return icon(info.isRoot() ? Drive : Folder);
    const QMimeType type = byName(info);
    QIcon themed = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    return themed.isNull() ? icon(File) : themed;
  }

  QString type(const QFileInfo& info) const override {
    if (info.isDir()) return QFileIconProvider::type(info);  // "Folder", "Drive": no content read
    return byName(info).comment();
  }

 private:
  QMimeType byName(const QFileInfo& info) const {
    return m_types.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
  }
  QMimeDatabase m_types;
};

// The dialog keeps its history and folder in a settings file of its own (QtProject.conf) when it
// closes. The program keeps no settings, so that file is sent where it cannot be written.
void KeepNoDialogSettings() {
  static const bool once = [] {
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
      QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
    return true;
  }();
  (void)once;
}

}  // namespace

bool ExecFileDialog(QFileDialog& dialog) { return dialog.exec() == QDialog::Accepted; }

FileChoice ChooseFileName(QWidget* parent, const FileDialogOptions& options, const QString& proposed,
                          const FileDialogRunner& runner) {
  KeepNoDialogSettings();
  NameOnlyIconProvider icons;  // outlives the dialog and its folder model
  QFileDialog dialog(parent);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setIconProvider(&icons);
  dialog.setWindowTitle(options.title);
  dialog.setAcceptMode(options.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(options.filters);
  if (options.filter > 0 && options.filter < options.filters.size())
    dialog.selectNameFilter(options.filters[options.filter]);
  const auto suffixFor = [&options](const QString& filter) {
    const qsizetype i = options.filters.indexOf(filter);
    return i >= 0 && i < options.suffixes.size() ? options.suffixes[i] : QString();
  };
  dialog.setDefaultSuffix(suffixFor(dialog.selectedNameFilter()));
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog, &suffixFor](const QString& chosen) { dialog.setDefaultSuffix(suffixFor(chosen)); });
  if (!proposed.isEmpty()) dialog.selectFile(proposed);
  if (!runner || !runner(dialog)) return {};
  // The type chosen last decides the suffix of a bare name, however it was chosen.
  dialog.setDefaultSuffix(suffixFor(dialog.selectedNameFilter()));
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty() || chosen.front().isEmpty()) return {};
  return {chosen.front(), dialog.selectedNameFilter()};
}

std::optional<std::string> FileSystemName(const QString& name) {
  if (name.isEmpty()) return std::nullopt;
  return QFile::encodeName(name).toStdString();
}

}  // namespace corvane::widgets
