#include "widgets/filedialog.h"

#include <QFile>
#include <QFileDialog>

namespace corvane::widgets {

bool ExecFileDialog(QFileDialog& dialog) { return dialog.exec() == QDialog::Accepted; }

FileChoice ChooseFileName(QWidget* parent, const FileDialogOptions& options, const QString& proposed,
                          const FileDialogRunner& runner) {
  QFileDialog dialog(parent);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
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
