// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing module of corvane-cli: loaded on demand, the one part of the program that links Qt.
#include <QByteArray>
#include <QGuiApplication>

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "cli/drawabi.h"
#include "engine/shape.h"
#include "form/display.h"
#include "form/memoryform.h"
#include "engine/analysis.h"
#include "form/viewanalyses.h"
#include "messages/catalogue.h"
#include "report/longsectiondrawing.h"
#include "report/reportpdf.h"
#include "report/qtplugins.h"

namespace {

using corvane::MemoryForm;

std::string_view View(CorvaneText t) { return {t.data, t.size}; }

// The formats this module draws. Another drawn format is one more entry: its name as --format
// takes it, and the function that draws the form into the file's bytes (empty when it cannot,
// with its message shown through the form).
struct DrawnFormat {
  std::string_view name;
  QByteArray (*draw)(corvane::MainView& view);
};
// The long section and the control row's cross-section, as the window saves them.
QByteArray LongSectionSvg(corvane::MainView& view) {
  const std::optional<corvane::ProfileAnalysis> analysis = corvane::AnalyseProfile(view);
  if (!analysis) {
    view.showMessage(corvane::CatalogueMessage(corvane::MessageId::LongSectionError));
    return {};
  }
  return corvane::SheetImage(corvane::LongSectionOf(*analysis, std::nullopt), corvane::CrossSectionOf(*analysis, 0),
                             corvane::kSheetImageSize, corvane::ImageFormat::Svg);
}

const DrawnFormat kFormats[] = {
    {"pdf", [](corvane::MainView& view) { return corvane::ReportPdf(view); }},
    {"long-section-svg", LongSectionSvg},
};

void Fill(MemoryForm& form, const CorvaneView& v) {
  form.setEnglishChecked(v.english != 0);
  form.setSIChecked(v.english == 0);
  for (corvane::ChannelType type : corvane::kAllChannelTypes)
    form.setChannelTypeChecked(type, corvane::MenuIndexOf(type) == v.channelType);
  form.setTitle(View(v.title));
  form.setDiamWidthCaption(View(v.diamWidthCaption));
  form.setSideCaption(View(v.sideCaption));
  form.setSideRowVisible(v.sideRowVisible != 0);
  for (int i = 0; i < 7; ++i) form.setBoxText(corvane::kAllBoxes[i], View(v.boxes[i]));
  for (int i = 0; i < 5; ++i) form.setLabelText(corvane::kAllResultLabels[i], View(v.labels[i]));
  for (int r = 0; r < corvane::kGridRows; ++r)
    for (int c = 0; c < corvane::kGridCols; ++c)
      form.setCellText(r, c, r < v.rows ? View(v.cells[r * corvane::kGridCols + c]) : std::string_view());
  form.clearMessages();
  // Only the texts cross over: the profile's numbers are worked out again as for an opened file.
  corvane::AdoptShownProfile(form);
}

}  // namespace

namespace {

// Qt looks into the runtime folder when it starts (to tell whether it runs in a sandbox); without
// XDG_RUNTIME_DIR it warns on stderr and makes /tmp/runtime-USER. A call without one gets a folder
// of its own for the while, removed after it.
class RuntimeFolder {
 public:
  RuntimeFolder() {
    if (std::getenv("XDG_RUNTIME_DIR")) return;
    const char* tmp = std::getenv("TMPDIR");
    std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/corvane-cli-XXXXXX";
    if (!::mkdtemp(path.data())) return;
    m_path = path;
    ::setenv("XDG_RUNTIME_DIR", m_path.c_str(), 1);
  }
  ~RuntimeFolder() {
    if (m_path.empty()) return;
    ::unsetenv("XDG_RUNTIME_DIR");
    ::rmdir(m_path.c_str());
  }
  RuntimeFolder(const RuntimeFolder&) = delete;
  RuntimeFolder& operator=(const RuntimeFolder&) = delete;

 private:
  std::string m_path;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) int corvane_draw(int abi, const char* format,
                                                                    const CorvaneView* view,
                                                                    const CorvaneDrawSink* sink) {
  if (abi != CORVANE_DRAW_ABI) return 2;
  const DrawnFormat* drawn = nullptr;
  for (const DrawnFormat& f : kFormats)
    if (f.name == format) drawn = &f;
  if (!drawn) return 2;

  MemoryForm form;
  Fill(form, *view);
  // Fonts need a graphical application; no screen is ever needed for a file, whatever the
  // environment names.
  static int argc = 3;
  static char name[] = "corvane-cli", option[] = "-platform", platform[] = "offscreen";
  static char* argv[] = {name, option, platform, nullptr};
  RuntimeFolder runtime;
  std::unique_ptr<QGuiApplication> app;
  if (!QCoreApplication::instance()) {
    corvane::UseSystemQtPlugins();
    app = std::make_unique<QGuiApplication>(argc, argv);
    corvane::KeepSystemQtPlugins();
  }
  const QByteArray bytes = drawn->draw(form);
  for (const corvane::Message& m : form.messages())
    sink->message(sink->context, m.icon == corvane::MessageIcon::Exclamation,
                  {m.title.data(), m.title.size()}, {m.text.data(), m.text.size()});
  if (bytes.isEmpty()) return 1;
  sink->bytes(sink->context, {bytes.constData(), static_cast<size_t>(bytes.size())});
  return 0;
}
