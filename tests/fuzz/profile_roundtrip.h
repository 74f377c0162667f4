// SPDX-License-Identifier: GPL-3.0-or-later
// Whatever opens without a message, saved, opens again to the same window state; shared by the
// fuzz target and the unit tests.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/shape.h"
#include "form/commands.h"
#include "form/memoryform.h"
#include "files/profilefile.h"
#include "messages/catalogue.h"

namespace corvane::roundtrip {

// Where an item of the window state comes from in the file: its lines 1 to 3 (0), the value line
// (1), the result line (2), or row r's line (3 + r).
constexpr int kHeader = 0, kValueLine = 1, kResultLine = 2;
constexpr int RowLine(int row) { return 3 + row; }

struct Item {
  int line;
  std::string text;
  friend bool operator==(const Item&, const Item&) = default;
};

// Everything the window shows, and where its grid stands.
inline std::vector<Item> WindowState(const MemoryForm& f) {
  std::vector<Item> s;
  for (Box b : kAllBoxes) s.push_back({kValueLine, "box " + f.boxText(b)});
  for (ResultLabel l : kAllResultLabels) s.push_back({kResultLine, "label " + f.labelText(l)});
  for (int r = 0; r < kGridRows; ++r)
    for (int c = 0; c < kGridCols; ++c) s.push_back({r == 0 ? kHeader : RowLine(r), "cell " + f.cellText(r, c)});
  for (int c = 0; c < kGridCols; ++c) s.push_back({kHeader, "width " + std::to_string(f.columnWidthTwips(c))});
  for (ChannelType type : kAllChannelTypes)
    s.push_back({kHeader, f.isChannelTypeChecked(type) ? "type on" : "type off"});
  s.push_back({kHeader, f.isEnglishChecked() ? "english on" : "english off"});
  s.push_back({kHeader, f.isSIChecked() ? "si on" : "si off"});
  s.push_back({kHeader, "title " + f.title()});
  s.push_back({kHeader, f.isTitleVisible() ? "title shown" : "title hidden"});
  s.push_back({kHeader, f.isTitleBlinking() ? "title blinking" : "title still"});
  s.push_back({kHeader, "size " + f.diamWidthCaption()});
  s.push_back({kHeader, "side " + f.sideCaption() + (f.isSideRowVisible() ? " shown" : " hidden")});
  s.push_back({kHeader, "at " + std::to_string(f.currentRow()) + "," + std::to_string(f.currentCol()) + " top " +
                            std::to_string(f.topRow())});
  return s;
}

// The items that come from the lines before the given one.
inline std::vector<Item> Before(std::vector<Item> state, int line) {
  std::erase_if(state, [line](const Item& i) { return i.line >= line; });
  return state;
}

// Whether a zoned line of these texts reads back as the same fields. Fields are one blank apart at
// least, and a field read skips blanks: so every field has to hold something (an empty one is
// skipped and the next one taken in its place, or the line end is taken for it), none a comma, a
// field that begins like a number no blank (it ends there), and a text field has to be the last
// one (it runs to the line end).
inline bool FieldsReadBack(const std::vector<std::string>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string& f = fields[i];
    if (f.empty() || f.find(',') != std::string::npos || f.front() == ' ') return false;
    const bool number = (f.front() >= '0' && f.front() <= '9') || f.front() == '+' || f.front() == '-' ||
                        f.front() == '.';
    if (number ? f.find(' ') != std::string::npos : i + 1 != fields.size()) return false;
  }
  return true;
}

// The two texts the file changes in place, put into the state as the file gives them back: a
// trapezoid's empty side slope is written as 0 (a rectangle), and a result shown as "0.00" comes
// back as "----", the file's zero. Returns which, or null.
inline const char* AsTheFileGivesItBack(MemoryForm& f) {
  const char* why = nullptr;
  if (CheckedChannelType(f) == ChannelType::Trapezoidal && f.boxText(Box::Slope).empty()) {
    f.setBoxText(Box::Slope, "0");
    why = "an empty side slope";
  }
  for (int i = 0; i < 4; ++i) {
    const std::string text = f.labelText(kAllResultLabels[i]);
    if (text == "0.00" || text == "-0.00") {
      f.setLabelText(kAllResultLabels[i], "----");
      why = "a result of 0.00";
    }
  }
  return why;
}

struct Limit {
  const char* why;
  int line;  // the first line it shifts
};

// The first line whose fields the file's layout cannot hold, if any. Every field read after it is
// shifted, and the open then usually fails with the format message.
inline std::optional<Limit> FirstLimit(const MemoryForm& f) {
  const auto type = CheckedChannelType(f);
  const bool hasSide = type == ChannelType::Trapezoidal || type == ChannelType::Elongated;
  // An empty box (the elongated channel's empty side height among them), or one a blank or comma
  // would split. The side value of the other two shapes is not read back.
  std::vector<std::string> values;
  for (int i = 0; i < (hasSide ? 7 : 6); ++i) values.push_back(f.boxText(kAllBoxes[i]));
  if (type == ChannelType::Trapezoidal && values[6].empty()) values[6] = "0";
  if (!FieldsReadBack(values)) return Limit{"a value box the value line cannot hold", kValueLine};
  std::vector<std::string> results;
  for (ResultLabel l : kAllResultLabels) results.push_back(f.labelText(l));
  if (!FieldsReadBack(results)) return Limit{"a result the result line cannot hold", kResultLine};
  int row = 1;
  for (; row < kGridRows && !f.cellText(row, 0).empty(); ++row) {
    std::vector<std::string> cells;
    for (int c = 0; c < kGridCols; ++c) cells.push_back(f.cellText(row, c));
    if (!FieldsReadBack(cells)) return Limit{"a row its line cannot hold", RowLine(row)};
  }
  // The save stops at the first row without a distance.
  for (const int first = row; row < kGridRows; ++row)
    for (int c = 0; c < kGridCols; ++c)
      if (!f.cellText(row, c).empty()) return Limit{"a row after one without a distance", RowLine(first)};
  return std::nullopt;
}

enum class Outcome {
  NotOpened,        // a message, as the file deserves
  Reopened,         // saved and opened again to the same window state
  NotHeld,          // came back otherwise, only as far as a limit of the file's layout explains
  Differs,          // a fault: came back otherwise, beyond what a limit of the layout explains
  TooManyMessages,  // a fault: more than the reader's one message, or the hourglass left on
};

struct Result {
  Outcome outcome;
  const char* why = nullptr;  // the limit, for NotHeld
};

inline Result Check(std::string_view bytes) {
  MemoryForm form;
  OpenProfileBytes(form, bytes);
  if (form.messages().size() > 1 || form.isWaitCursor()) return {Outcome::TooManyMessages};
  if (!form.messages().empty()) return {Outcome::NotOpened};
  const std::string saved = FormatProfile(form);
  MemoryForm again;
  OpenProfileBytes(again, saved);
  if (again.messages().size() > 1 || again.isWaitCursor()) return {Outcome::TooManyMessages};

  MemoryForm expected = form;
  const char* changedInPlace = AsTheFileGivesItBack(expected);
  const std::vector<Item> want = WindowState(expected), got = WindowState(again);
  if (again.messages().empty() && got == want) return {changedInPlace ? Outcome::NotHeld : Outcome::Reopened, changedInPlace};

  const std::optional<Limit> limit = FirstLimit(form);
  if (!limit) return {Outcome::Differs};
  if (again.messages().empty()) {
    // What the lines before the limit hold came back.
    if (Before(got, limit->line) != Before(want, limit->line)) return {Outcome::Differs};
  } else {
    // The format message, which clears all but the lines 1 to 3, read before it.
    if (again.messages()[0] != CatalogueMessage(MessageId::FileFormatError)) return {Outcome::Differs};
    if (Before(got, kValueLine) != Before(want, kValueLine)) return {Outcome::Differs};
  }
  return {Outcome::NotHeld, limit->why};
}

}  // namespace corvane::roundtrip
