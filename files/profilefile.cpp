// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/profilefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "engine/boxread.h"
#include "engine/charconv.h"
#include "engine/shape.h"
#include "form/commands.h"
#include "form/display.h"
#include "engine/format.h"
#include "form/grid.h"
#include "engine/texts.h"
#include "files/ansi.h"
#include "files/atomicfile.h"
#include "files/waitcursor.h"
#include "messages/catalogue.h"

namespace corvane {
namespace {

constexpr int kZoneWidth = 14;
constexpr int kRowFields = kGridCols;

constexpr std::string_view kInputHeadings[] = {"Length", "Discharge",     "Diameter", "Manning's n",
                                               "Slope",  "Control Depth"};
constexpr std::string_view kResultHeadings[] = {"Normal Depth", "XSec Area", "Crit. Depth", "XSec Area",
                                                "Control Location"};
constexpr Box kValueBoxes[] = {Box::XL, Box::Q, Box::D, Box::RN, Box::SO, Box::YCont, Box::Slope};
constexpr ResultLabel kDepthLabels[] = {ResultLabel::NormalDepth, ResultLabel::NormalArea,
                                        ResultLabel::CriticalDepth, ResultLabel::CriticalArea};

// ---- Writing -------------------------------------------------------------------------------

// Fields in print zones: after every field but the last, blanks up to the next zone start beyond
// the current length, so a field ending on a boundary gets a whole zone of blanks.
class ZonedLine {
 public:
  explicit ZonedLine(std::string& out) : m_out(out), m_start(out.size()) {}
  ZonedLine& field(std::string_view text) {
    if (m_fields++ > 0) {
      const std::size_t len = m_out.size() - m_start;
      m_out.append((len / kZoneWidth + 1) * kZoneWidth - len, ' ');
    }
    m_out += text;
    return *this;
  }
  void end() { m_out += "\r\n"; }

 private:
  std::string& m_out;
  std::size_t m_start;
  int m_fields = 0;
};

void SingleLine(std::string& out, std::string_view text) {
  out += text;
  out += "\r\n";
}

// ---- Reading -------------------------------------------------------------------------------

// The file is not one this program wrote, or could not be read.
struct FormatFailure {};

// The longest line the program writes is about a hundred characters; refusing longer lines than
// this bounds the memory and the time a damaged file can make the reader spend.
constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;
constexpr std::size_t kLine1Keep = 64;
// The results and the table hold the program's own texts: numbers in the 0.00 format (the longest
// float is 39 digits before the point), "----", the control's side. A longer field is no file the
// program wrote, and would cost a report or a plot without bound.
constexpr std::size_t kMaxShownFieldBytes = 48;
constexpr std::size_t kChunkBytes = std::size_t{1} << 16;

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // The next stretch of bytes, empty at the end. Throws FormatFailure when reading fails.
  virtual std::string_view next() = 0;
};

class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : m_bytes(bytes) {}
  std::string_view next() override { return std::exchange(m_bytes, std::string_view()); }

 private:
  std::string_view m_bytes;
};

// Open only for the lifetime of the object; read in bounded chunks, never whole. Only a regular
// file opens: a device or a pipe could hand out bytes without end, or none for ever.
class FileSource final : public ByteSource {
 public:
  explicit FileSource(const std::string& path) {
    struct stat st{};
    // Found first without being opened, so that a device is never opened at all (opening some has
    // effects); then the node found, and only it, is opened: a link renamed to a pipe meanwhile
    // changes nothing. The open does not wait for a pipe's writer either way.
#ifndef __EMSCRIPTEN__
    // O_PATH opens no device and waits for no pipe; the node is then opened through its descriptor.
    const int found = ::open(path.c_str(), O_PATH | O_CLOEXEC);
    if (found < 0) {
      m_errno = errno;
      return;
    }
    const bool regular = ::fstat(found, &st) == 0 && S_ISREG(st.st_mode);
    if (regular)
      m_fd = ::open(("/proc/self/fd/" + std::to_string(found)).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    const int openErrno = errno;
    ::close(found);
#else
    const bool regular = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (regular) m_fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    const int openErrno = errno;
#endif
    if (!regular) {
      m_errno = S_ISDIR(st.st_mode) ? EISDIR : st.st_mode ? kNotRegular : openErrno;
      return;
    }
    if (m_fd < 0) {
      m_errno = openErrno;
      return;
    }
    struct stat opened;
    if (::fstat(m_fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != st.st_dev ||
        opened.st_ino != st.st_ino) {
      m_errno = kNotRegular;
      close();
    }
  }
  ~FileSource() override { close(); }
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  bool isOpen() const { return m_fd >= 0; }
  // Why the file could not be opened or read: the system's text, empty when it could.
  std::string failure() const {
    if (m_errno == 0) return {};
    return m_errno == kNotRegular ? "not a regular file" : std::strerror(m_errno);
  }
  std::string_view next() override {
    if (!m_buffer) m_buffer = std::make_unique<char[]>(kChunkBytes);
    ssize_t n;
    do {
      n = ::read(m_fd, m_buffer.get(), kChunkBytes);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
      m_errno = errno;
      throw FormatFailure{};
    }
    return {m_buffer.get(), static_cast<std::size_t>(n)};
  }

 private:
  void close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
  }
  static constexpr int kNotRegular = -1;  // a device, pipe or socket: never opened
  int m_fd = -1;
  int m_errno = 0;
  std::unique_ptr<char[]> m_buffer;
};

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
bool IsNumberStart(char c) { return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'; }

struct Field {
  enum Kind { Empty, Number, Text } kind = Empty;
  std::string text;
  double value = 0.0;  // number fields only; empty and text fields count as 0
};

// Whole-line and field reads over a byte source. A line ends with CR LF, or a CR or LF alone; one
// longer than kMaxLineBytes (its end not counted) fails the read.
class Scanner {
 public:
  explicit Scanner(ByteSource& source) : m_source(source) {}

  bool atEnd() { return !available(); }

  // Everything up to the line end, of which at most keep bytes are kept; the line end is
  // consumed. Returns the line's full length.
  std::size_t readLine(std::string* kept, std::size_t keep) {
    if (atEnd()) throw FormatFailure{};
    const std::size_t length = scan(IsLineEnd, kept, keep);
    consumeLineEnd();
    return length;
  }

  // The line after its leading blanks, whole: a title may hold commas and begin like a number.
  std::string readTitle() {
    skipBlanks();
    if (atEnd()) throw FormatFailure{};
    std::string title;
    scan(IsLineEnd, &title, kMaxLineBytes);
    consumeLineEnd();
    return title;
  }

  // One field; one longer than `longest` bytes fails the read.
  Field readField(std::size_t longest = kMaxLineBytes) {
    skipBlanks();
    if (atEnd()) throw FormatFailure{};
    const char c = m_chunk[m_pos];
    Field f;
    if (c == ',') {
      pass(1);
      return f;
    }
    if (IsLineEnd(c)) {
      consumeLineEnd();
      return f;
    }
    std::size_t length = 0;
    if (IsNumberStart(c)) {
      f.kind = Field::Number;
      length = scan([](char ch) { return ch == ' ' || ch == ',' || IsLineEnd(ch); }, &f.text, longest + 1);
      f.value = ReadLeadingNumber(f.text);
    } else {
      f.kind = Field::Text;
      length = scan([](char ch) { return ch == ',' || IsLineEnd(ch); }, &f.text, longest + 1);
    }
    if (length > longest) throw FormatFailure{};
    skipBlanks();
    if (available()) {
      if (m_chunk[m_pos] == ',') pass(1);
      else if (IsLineEnd(m_chunk[m_pos])) consumeLineEnd();
    }
    return f;
  }

 private:
  bool available() {
    while (m_pos == m_chunk.size()) {
      if (m_done) return false;
      m_chunk = m_source.next();
      m_pos = 0;
      if (m_chunk.empty()) m_done = true;
    }
    return true;
  }

  // Advances to the first byte for which stop holds (or the end), appending at most keep of the
  // bytes passed to kept. Returns how many bytes were passed.
  template <class Stop>
  std::size_t scan(Stop stop, std::string* kept, std::size_t keep) {
    std::size_t total = 0;
    while (available()) {
      const char* begin = m_chunk.data() + m_pos;
      const char* end = m_chunk.data() + m_chunk.size();
      const char* p = begin;
      while (p != end && !stop(*p)) ++p;
      const std::size_t n = static_cast<std::size_t>(p - begin);
      if (kept && kept->size() < keep) kept->append(begin, std::min(n, keep - kept->size()));
      total += n;
      pass(n);
      if (p != end) break;
    }
    return total;
  }

  // Moves past n bytes of the current line.
  void pass(std::size_t n) {
    m_pos += n;
    m_lineBytes += n;
    if (m_lineBytes > kMaxLineBytes) throw FormatFailure{};
  }

  void skipBlanks() { scan([](char c) { return c != ' '; }, nullptr, 0); }

  void consumeLineEnd() {
    if (!available()) return;
    const char c = m_chunk[m_pos];
    if (!IsLineEnd(c)) return;
    ++m_pos;
    if (c == '\r' && available() && m_chunk[m_pos] == '\n') ++m_pos;
    m_lineBytes = 0;
  }

  ByteSource& m_source;
  std::string_view m_chunk;
  std::size_t m_pos = 0;
  std::size_t m_lineBytes = 0;
  bool m_done = false;
};

double FiniteValue(const Field& f) {
  // Infinities and NaNs are never shown; only a damaged file holds a number beyond the double range.
  if (!std::isfinite(f.value)) throw FormatFailure{};
  return f.value;
}

// Shortest text that reads back as the same double, without exponent or locale.
std::string PlainDecimal(double value) {
  char buf[512];
  const auto [end, ec] = ToCharsFixed(buf, buf + sizeof buf, value);
  if (ec != std::errc{}) throw FormatFailure{};
  return std::string(buf, end);
}

std::string BoxText(const Field& f, bool fixed2) {
  if (f.kind == Field::Empty) return {};
  const double v = FiniteValue(f);
  return fixed2 ? FormatFixed2(v) : PlainDecimal(v);
}

// A number as the window shows it, within what a field of the results or the table holds.
std::string ShownNumber(double value) {
  std::string text = FormatFixed2(value);
  if (text.size() > kMaxShownFieldBytes) throw FormatFailure{};
  return text;
}

std::string CellText(const Field& f) {
  switch (f.kind) {
    case Field::Empty: return {};
    case Field::Number: return ShownNumber(FiniteValue(f));
    case Field::Text: return AnsiToUtf8(f.text);
  }
  return {};
}

enum class OpenOutcome { Opened, UnknownType, FormatError };

OpenOutcome ReadProfile(MainView& view, Scanner& in) {
  std::string line1;
  const std::size_t line1Length = in.readLine(&line1, kLine1Keep);
  std::optional<ChannelType> type;
  if (line1Length == line1.size())
    for (const ShapeFacts& names : kShapeFacts)
      if (line1 == names.fileLine1) type = names.type;
  if (!type) return OpenOutcome::UnknownType;
  SelectChannelType(view, MenuIndexOf(*type));
  const bool hasSide = HasSideRow(*type);

  if (in.readField().text == UnitsHeading(UnitSystem::English)) {
    view.setEnglishChecked(true);
    view.setSIChecked(false);
  } else {
    view.setSIChecked(true);
    view.setEnglishChecked(false);
  }
  view.setTitle(AnsiToUtf8(in.readTitle()));
  in.readLine(nullptr, 0);

  const int valueCount = hasSide ? 7 : 6;
  std::array<Field, 7> values;
  for (int i = 0; i < valueCount; ++i) {
    values[i] = in.readField();
    if (values[i].kind == Field::Text) throw FormatFailure{};
  }
  std::array<std::string, 7> boxTexts;
  for (int i = 0; i < valueCount; ++i) boxTexts[i] = BoxText(values[i], i == 5 && !hasSide);
  for (int i = 0; i < valueCount; ++i) view.setBoxText(kValueBoxes[i], boxTexts[i]);

  in.readField();
  std::array<Field, 5> results;
  for (Field& f : results) f = in.readField(kMaxShownFieldBytes);
  for (int i = 0; i < 4; ++i) {
    const double v = results[i].kind == Field::Number ? FiniteValue(results[i]) : 0.0;
    view.setLabelText(kDepthLabels[i], v == 0.0 ? "----" : ShownNumber(v));
  }
  view.setLabelText(ResultLabel::Control, AnsiToUtf8(results[4].text));
  in.readLine(nullptr, 0);
  in.readLine(nullptr, 0);

  ClearResultsGrid(view);
  int row = 0;
  while (!in.atEnd()) {
    std::array<Field, kRowFields> fields;
    for (Field& f : fields) f = in.readField(kMaxShownFieldBytes);
    if (++row >= kGridRows) throw FormatFailure{};
    for (int col = 0; col < kRowFields; ++col) view.setCellText(row, col, CellText(fields[col]));
  }
  return OpenOutcome::Opened;
}

void ClearAfterFailedOpen(MainView& view) {
  ClearResultsGrid(view);
  ClearResultLabels(view);
  ClearInputs(view);
}

// openSource opens the bytes and hands them to the reader it is given (null: they could not be
// opened); they are closed again when it returns, before any message is shown.
template <class OpenSource>
void RunOpen(MainView& view, OpenSource openSource) {
  WaitCursor cursor(view);
  OpenOutcome outcome = OpenOutcome::FormatError;
  try {
    outcome = openSource([&](ByteSource* source) {
      if (!source) return OpenOutcome::FormatError;
      Scanner in(*source);
      return ReadProfile(view, in);
    });
  } catch (...) {
    outcome = OpenOutcome::FormatError;
  }
  switch (outcome) {
    case OpenOutcome::Opened:
      AdoptShownProfile(view);
      break;
    case OpenOutcome::UnknownType:
      view.showMessage(CatalogueMessage(MessageId::FileOpenError));
      ClearAfterFailedOpen(view);
      break;
    case OpenOutcome::FormatError:
      ClearAfterFailedOpen(view);
      cursor.restore();
      view.showMessage(CatalogueMessage(MessageId::FileFormatError));
      break;
  }
}

}  // namespace

std::string FormatProfile(MainView& view) {
  const auto type = CheckedChannelType(view);
  const std::string_view line1 = type ? FactsOf(*type).fileLine1 : std::string_view();
  const std::string_view sideHeading = type ? FactsOf(*type).sideHeading : std::string_view();

  std::string sideValue;
  if (type && HasSideRow(*type)) sideValue = view.boxText(Box::Slope);
  // An empty side slope is a rectangle's.
  if (type && FactsOf(*type).side == SideMeaning::SideSlope && sideValue.empty()) sideValue.push_back('0');

  std::string out;
  out.reserve(8192);
  SingleLine(out, line1);
  SingleLine(out, UnitsHeading(CheckedUnits(view)));
  SingleLine(out, Utf8ToAnsi(view.title()));

  ZonedLine headings(out);
  for (std::string_view h : kInputHeadings) headings.field(h);
  headings.field(sideHeading).end();

  ZonedLine inputs(out);
  for (int i = 0; i < 6; ++i) inputs.field(Utf8ToAnsi(view.boxText(kValueBoxes[i])));
  inputs.field(Utf8ToAnsi(sideValue)).end();

  ZonedLine resultHeadings(out);
  for (std::string_view h : kResultHeadings) resultHeadings.field(h);
  resultHeadings.end();

  ZonedLine results(out);
  for (ResultLabel label : kAllResultLabels) results.field(Utf8ToAnsi(view.labelText(label)));
  results.end();

  SingleLine(out, "");

  ZonedLine gridHeadings(out);
  for (std::string_view h : kGridHeadings) gridHeadings.field(h);
  gridHeadings.end();

  for (int row = 1; row < kGridRows; ++row) {
    if (view.cellText(row, 0).empty()) break;
    ZonedLine line(out);
    for (int col = 0; col < kGridCols; ++col) line.field(Utf8ToAnsi(view.cellText(row, col)));
    line.end();
  }
  return out;
}

std::optional<MessageId> TitleRefusal(std::string_view utf8Title) {
  switch (ProfileTitleFault(utf8Title)) {
    case TitleFault::None: break;
    case TitleFault::NotWindows1252: return MessageId::TitleCharacters;
    case TitleFault::LineBreak: return MessageId::TitleLineBreak;
    case TitleFault::TooLong: return MessageId::TitleTooLong;
  }
  return std::nullopt;
}

TitleFault ProfileTitleFault(std::string_view utf8Title) {
  // One pass over the bytes: a batch asks this of titles of up to 1 MiB.
  bool lineBreak = false, nul = false, ascii = true;
  std::size_t characters = 0;  // each one byte of the file, when the text is Windows-1252
  for (const char c : utf8Title) {
    const auto b = static_cast<unsigned char>(c);
    lineBreak = lineBreak || c == '\r' || c == '\n';
    nul = nul || b == 0;  // would end the title wherever it is read as a C string
    ascii = ascii && b < 0x80;
    characters += (b & 0xC0) != 0x80;
  }
  if (lineBreak) return TitleFault::LineBreak;
  if (nul || (!ascii && !IsWindows1252Text(utf8Title))) return TitleFault::NotWindows1252;
  if (characters > kMaxLineBytes) return TitleFault::TooLong;
  return TitleFault::None;
}

void SaveProfile(MainView& view, const std::string& path, FileWriter write) {
  SaveReportingFailure(view, path, MessageId::SaveError, [&view] { return FormatProfile(view); }, write);
}

void OpenProfile(MainView& view, const std::string& path, std::string* systemReason) {
  RunOpen(view, [&](auto read) {
    FileSource file(path);
    const OpenOutcome outcome = [&] {
      try {
        return read(file.isOpen() ? &file : nullptr);
      } catch (...) {
        if (systemReason) *systemReason = file.failure();
        throw;
      }
    }();
    if (systemReason) *systemReason = file.failure();
    return outcome;
  });
}

void RefuseProfileFile(MainView& view, std::string_view head) {
  const std::size_t end = head.find_first_of("\r\n");
  OpenProfileBytes(view, head.substr(0, end == std::string_view::npos ? head.size() : end + 1));
}

void OpenProfileBytes(MainView& view, std::string_view bytes) {
  RunOpen(view, [&](auto read) {
    MemorySource memory(bytes);
    return read(&memory);
  });
}

}  // namespace corvane
