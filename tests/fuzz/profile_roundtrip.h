// Whatever opens without a message, saved, opens again to the same window state; shared by the
// fuzz target and the unit tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/commands.h"
#include "engine/memoryform.h"
#include "files/profilefile.h"

namespace corvane::roundtrip {

// Everything the window shows, and where its grid stands.
inline std::vector<std::string> WindowState(const MemoryForm& f) {
  std::vector<std::string> s;
  for (Box b : kAllBoxes) s.push_back("box " + f.boxText(b));
  for (ResultLabel l : kAllResultLabels) s.push_back("label " + f.labelText(l));
  for (int r = 0; r < kGridRows; ++r)
    for (int c = 0; c < kGridCols; ++c) s.push_back("cell " + f.cellText(r, c));
  for (int c = 0; c < kGridCols; ++c) s.push_back("width " + std::to_string(f.columnWidthTwips(c)));
  for (int i = 1; i <= 4; ++i) s.push_back(f.isChannelTypeChecked(i) ? "type on" : "type off");
  s.push_back(f.isEnglishChecked() ? "english on" : "english off");
  s.push_back(f.isSIChecked() ? "si on" : "si off");
  s.push_back("title " + f.title());
  s.push_back(f.isTitleVisible() ? "title shown" : "title hidden");
  s.push_back(f.isTitleBlinking() ? "title blinking" : "title still");
  s.push_back("size " + f.diamWidthCaption());
  s.push_back("side " + f.sideCaption() + (f.isSideRowVisible() ? " shown" : " hidden"));
  s.push_back("at " + std::to_string(f.currentRow()) + "," + std::to_string(f.currentCol()) + " top " +
              std::to_string(f.topRow()));
  return s;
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

// Why the window state cannot come back from a file, or null when it can. Each of these is a limit
// of the file's layout, not of the reader:
inline const char* WhyNotHeld(const MemoryForm& f, std::string_view saved) {
  const auto type = CheckedChannelType(f);
  const bool hasSide = type == ChannelType::Trapezoidal || type == ChannelType::Elongated;
  // The value line: an empty box (the elongated channel's empty side height among them), or one a
  // blank or comma would split, shifts the fields after it. The side value of the other two shapes
  // is never read back.
  std::vector<std::string> values;
  for (int i = 0; i < (hasSide ? 7 : 6); ++i) values.push_back(f.boxText(kAllBoxes[i]));
  if (!FieldsReadBack(values)) {
    // The writer puts 0 there, a rectangle, and 0 comes back.
    if (type == ChannelType::Trapezoidal && values[6].empty()) return "an empty side slope";
    return "a value box the value line cannot hold";
  }
  // The result line the same way; and a result shown as "0.00" comes back as "----", the file's
  // zero.
  std::vector<std::string> results;
  for (ResultLabel l : kAllResultLabels) results.push_back(f.labelText(l));
  if (!FieldsReadBack(results)) return "a result the result line cannot hold";
  for (int i = 0; i < 4; ++i)
    if (results[i] == "0.00" || results[i] == "-0.00") return "a result of 0.00";
  // The rows: the save stops at the first row without a distance, and each row is a zoned line.
  int row = 1;
  for (; row < kGridRows && !f.cellText(row, 0).empty(); ++row) {
    std::vector<std::string> cells;
    for (int c = 0; c < kGridCols; ++c) cells.push_back(f.cellText(row, c));
    if (!FieldsReadBack(cells)) return "a row its line cannot hold";
  }
  for (; row < kGridRows; ++row)
    for (int c = 0; c < kGridCols; ++c)
      if (!f.cellText(row, c).empty()) return "a row after one without a distance";
  // Rows whose fields came from several lines of the file can make one line longer than any line
  // may be.
  for (std::size_t start = 0, end; (end = saved.find("\r\n", start)) != std::string_view::npos; start = end + 2)
    if (end - start > (std::size_t{1} << 20)) return "a saved line longer than 1 MiB";
  return nullptr;
}

enum class Outcome {
  NotOpened,        // a message, as the file deserves
  Reopened,         // saved and opened again to the same window state
  NotHeld,          // came back otherwise, from a state the file's layout cannot hold (WhyNotHeld)
  Differs,          // a fault: a state the layout holds came back otherwise, or with a message
  TooManyMessages,  // a fault: more than the reader's one message, or the hourglass left on
};

struct Result {
  Outcome outcome;
  const char* why = nullptr;  // for NotHeld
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
  if (again.messages().empty() && WindowState(again) == WindowState(form)) return {Outcome::Reopened};
  if (const char* why = WhyNotHeld(form, saved)) return {Outcome::NotHeld, why};
  return {Outcome::Differs};
}

}  // namespace corvane::roundtrip
