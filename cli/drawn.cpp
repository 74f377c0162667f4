// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/drawn.h"

#include <algorithm>
#include <string>
#include <vector>

#include "cli/drawabi.h"
#include "form/commands.h"

namespace corvane::cli {
namespace {

// Loaded once and kept: Qt's libraries are not made to be unloaded.
CorvaneDrawFunction LoadModule(std::string& failure) {
  static std::string error;
  static const auto function = reinterpret_cast<CorvaneDrawFunction>(
      LoadCheckedModule(kDrawModuleName, kDrawModulePrints, CORVANE_DRAW_SYMBOL, error));
  failure = error;
  return function;
}

CorvaneText Text(const std::string& s) { return {s.data(), s.size()}; }

}  // namespace

bool IsDrawnFormat(std::string_view format) {
  return std::find(std::begin(kDrawnFormats), std::end(kDrawnFormats), format) != std::end(kDrawnFormats);
}

Drawing Draw(MemoryForm& form, std::string_view format) {
  Drawing drawing;
  const CorvaneDrawFunction draw = LoadModule(drawing.failure);
  if (!draw) return drawing;

  // Every text is copied first: the view hands out values, the interface pointers.
  std::vector<std::string> texts;
  texts.reserve(3 + 7 + 5 + kGridRows * kGridCols);
  texts.push_back(form.title());
  texts.push_back(form.diamWidthCaption());
  texts.push_back(form.sideCaption());
  for (Box box : kAllBoxes) texts.push_back(form.boxText(box));
  for (ResultLabel label : kAllResultLabels) texts.push_back(form.labelText(label));
  const int rows = std::min(form.profileRowCount() + 1, kGridRows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < kGridCols; ++c) texts.push_back(form.cellText(r, c));

  CorvaneView view{};
  view.english = form.isEnglishChecked() ? 1 : 0;
  const auto type = CheckedChannelType(form);
  view.channelType = type ? static_cast<int>(*type) : 0;
  view.title = Text(texts[0]);
  view.diamWidthCaption = Text(texts[1]);
  view.sideCaption = Text(texts[2]);
  view.sideRowVisible = form.isSideRowVisible() ? 1 : 0;
  for (int i = 0; i < 7; ++i) view.boxes[i] = Text(texts[3 + i]);
  for (int i = 0; i < 5; ++i) view.labels[i] = Text(texts[10 + i]);
  std::vector<CorvaneText> cells;
  for (std::size_t i = 15; i < texts.size(); ++i) cells.push_back(Text(texts[i]));
  view.rows = rows;
  view.cells = cells.data();

  struct Context {
    MemoryForm& form;
    Drawing& drawing;
  } context{form, drawing};
  CorvaneDrawSink sink{};
  sink.context = &context;
  sink.message = [](void* c, int exclamation, CorvaneText title, CorvaneText text) {
    static_cast<Context*>(c)->form.showMessage(
        {exclamation ? MessageIcon::Exclamation : MessageIcon::Information, std::string(title.data, title.size),
         std::string(text.data, text.size)});
  };
  sink.bytes = [](void* c, CorvaneText bytes) {
    static_cast<Context*>(c)->drawing.bytes.assign(bytes.data, bytes.size);
  };
  const std::string name(format);
  const int status = draw(CORVANE_DRAW_ABI, name.c_str(), &view, &sink);
  if (status == 2) drawing.failure = "the drawing module does not draw " + name;
  drawing.drawn = status == 0;
  return drawing;
}

}  // namespace corvane::cli
