// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/batch.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <istream>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "outputs/caseinput.h"
#include "outputs/culvertformats.h"
#include "engine/culvertinput.h"
#include "outputs/profileformats.h"
#include "engine/charconv.h"
#include "form/commands.h"
#include "form/grid.h"
#include "form/memoryform.h"
#include "files/tablecsv.h"

namespace corvane::cli {
// The texts and formats this program shares with the page and the Python module.
using namespace corvane::outputs;
namespace {

// The lines of an input, holding at most kMaxBatchLine bytes of one in memory.
class LineReader {
 public:
  enum class Kind { Line, TooLong, End, Failed };

  explicit LineReader(const ByteReader& read) : m_read(read), m_buffer(64 * 1024) {}

  // The next line without its line end, and its number. A line that is too long is reported as
  // soon as it is seen to be, with its start in `line`; the rest of it is skipped unread.
  Kind next(std::string& line, long& lineNo);
  int error() const { return m_errno; }

 private:
  bool fill();

  const ByteReader& m_read;
  std::vector<char> m_buffer;
  std::size_t m_pos = 0, m_end = 0;
  bool m_atEnd = false, m_skipping = false;
  int m_errno = 0;
  long m_lineNo = 0;
};

bool LineReader::fill() {
  while (!m_atEnd && m_errno == 0) {
    errno = 0;
    const std::ptrdiff_t n = m_read(m_buffer.data(), m_buffer.size());
    if (n > 0) {
      m_pos = 0;
      m_end = static_cast<std::size_t>(n);
      return true;
    }
    if (n == 0) m_atEnd = true;
    else if (errno != EINTR) m_errno = errno ? errno : EIO;
  }
  return false;
}

LineReader::Kind LineReader::next(std::string& line, long& lineNo) {
  line.clear();
  bool started = false;
  for (;;) {
    if (m_pos == m_end && !fill()) {
      if (m_errno) return Kind::Failed;
      if (!started) return Kind::End;
      break;  // a last line without a line end
    }
    const char* begin = m_buffer.data() + m_pos;
    const auto* nl = static_cast<const char*>(std::memchr(begin, '\n', m_end - m_pos));
    const std::size_t length = nl ? static_cast<std::size_t>(nl - begin) : m_end - m_pos;
    m_pos += length + (nl ? 1 : 0);
    if (m_skipping) {
      m_skipping = !nl;
      continue;
    }
    started = true;
    // One byte more than the bound: room for the carriage return of a CRLF line end.
    line.append(begin, std::min(length, kMaxBatchLine + 2 - line.size()));
    if (line.size() > kMaxBatchLine + 1) {
      m_skipping = !nl;
      lineNo = ++m_lineNo;
      return Kind::TooLong;
    }
    if (nl) break;
  }
  lineNo = ++m_lineNo;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line.size() > kMaxBatchLine ? Kind::TooLong : Kind::Line;
}

// Splits one CSV line; quoted fields may hold commas and doubled quotes.
bool SplitCsv(std::string_view line, std::vector<std::string>& fields) {
  fields.clear();
  std::string field;
  bool quoted = false, wasQuoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') field += '"', ++i;
      else if (c == '"') quoted = false;
      else field += c;
    } else if (c == '"' && field.empty() && !wasQuoted) {
      quoted = wasQuoted = true;
    } else if (c == ',') {
      fields.push_back(std::move(field));
      field.clear();
      wasQuoted = false;
    } else {
      field += c;
    }
  }
  if (quoted) return false;
  fields.push_back(std::move(field));
  return true;
}

// The library's description of a parse failure, without its own error number, and short.
std::string ParseFailure(const nlohmann::json::exception& e) {
  std::string_view what = e.what();
  if (what.starts_with("[json.exception.")) what.remove_prefix(std::min(what.size(), what.find(']') + 2));
  constexpr std::size_t kMax = 200;
  return what.size() <= kMax ? std::string(what) : std::string(what.substr(0, kMax)) + "...";
}

// A case is one flat object: its members go to take() as they are read, and a nested value stops
// the reading as soon as it starts, so that a line of brackets builds nothing.
class FlatObjectReader : public nlohmann::json_sax<nlohmann::json> {
 public:
  const std::string& error() const { return m_error; }

  bool null() override { return m_depth == 1 || refuse("not a JSON object"); }
  bool boolean(bool v) override { return takesBooleans() ? value(v ? "true" : "false") : notTextOrNumber(); }
  bool number_integer(number_integer_t v) override { return value(std::to_string(v)); }
  bool number_unsigned(number_unsigned_t v) override { return value(std::to_string(v)); }
  bool number_float(number_float_t v, const string_t&) override { return value(PlainNumber(v)); }
  bool string(string_t& v) override { return value(std::move(v)); }
  bool binary(binary_t&) override { return notTextOrNumber(); }
  bool start_object(std::size_t) override { return m_depth++ == 0 || notTextOrNumber(); }
  bool key(string_t& name) override {
    m_key = std::move(name);
    return true;
  }
  bool end_object() override {
    --m_depth;
    return true;
  }
  bool start_array(std::size_t) override { return m_depth == 1 ? notTextOrNumber() : refuse("not a JSON object"); }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    return refuse("not valid JSON: " + ParseFailure(e));
  }

 protected:
  // A member of the object; false (with refuse) ends the reading.
  virtual bool take(const std::string& key, std::string text) = 0;
  // Whether true and false are values (a flag's) or refused as neither a text nor a number.
  virtual bool takesBooleans() const { return false; }
  bool refuse(std::string error) {
    m_error = std::move(error);
    return false;
  }

 private:
  bool notTextOrNumber() { return refuse("the value of " + Quoted(m_key) + " is neither a text nor a number"); }
  bool value(std::string text) {
    if (m_depth != 1) return refuse("not a JSON object");
    return take(m_key, std::move(text));
  }

  std::string m_key, m_error;
  int m_depth = 0;
};

class CaseReader final : public FlatObjectReader {
 public:
  explicit CaseReader(CaseInput& input) : m_input(input) {}

 private:
  bool take(const std::string& key, std::string text) override {
    return SetCaseField(m_input, key, std::move(text)) || refuse("unknown option " + Quoted(key));
  }

  CaseInput& m_input;
};

void WriteError(std::string& out, BatchFormat format, long lineNo, const std::string& error);

// A culvert case: the same flat object, with "command": "culvert" and the culvert's keys; true and
// false are taken for its flag.
class CulvertCaseReader final : public FlatObjectReader {
 public:
  explicit CulvertCaseReader(CulvertTexts& texts) : m_texts(texts) {}

 private:
  bool takesBooleans() const override { return true; }
  bool take(const std::string& key, std::string text) override {
    if (key == "command") return text == "culvert" || refuse("unknown command " + Quoted(text));
    return m_texts.set(key, std::move(text)) || refuse("unknown option " + Quoted(key));
  }

  CulvertTexts& m_texts;
};

// Whether a JSON line names a command of its own: only the culvert has one.
bool NamesCommand(std::string_view line) { return line.find("\"command\"") != std::string_view::npos; }

// The record of a culvert line: its line, the command, then the culvert's JSON.
void WriteCulvertCase(std::string& out, bool& trouble, long lineNo, std::string_view line, BatchFormat format) {
  CulvertTexts texts;
  CulvertCaseReader reader(texts);
  nlohmann::json::sax_parse(line.begin(), line.end(), &reader);
  std::string error = reader.error();
  CulvertReading reading;
  if (error.empty()) {
    reading = ReadCulvertInputs(texts);
    error = reading.usageError;
  }
  if (error.empty() && format == BatchFormat::Csv) error = "culvert lines are written as jsonl";
  if (!error.empty()) {
    trouble = true;
    WriteError(out, format, lineNo, error);
    return;
  }
  CulvertResult result;
  reading.inputs.profiles = false;
  if (reading.refusal) result.refusal = reading.refusal;
  else result = ComputeCulvert(reading.inputs);
  // Reused from the thread's last culvert: the threads share two heaps (see main).
  thread_local Json record = Json::object();
  record["line"] = lineNo;
  record["command"] = "culvert";
  FillCulvertJson(result, record);
  trouble = trouble || !CulvertMessages(result).empty();
  AppendCompactJson(record, out);
  out += '\n';
}

std::string ParseJsonCase(std::string_view line, CaseInput& input) {
  // The parser would end the text at a NUL and take what came before it for the whole case.
  if (const std::size_t nul = line.find('\0'); nul != std::string_view::npos)
    return "a NUL byte at byte " + std::to_string(nul + 1) + " of the line: no JSON text holds one";
  CaseReader reader(input);
  nlohmann::json::sax_parse(line.begin(), line.end(), &reader);
  return reader.error();
}

constexpr const char* kCsvHeading =
    "line,units,shape,title,length,discharge,width,n,slope,control,side,"
    "normalDepth,normalArea,criticalDepth,criticalArea,controlLocation,rows,"
    "endDistance,endDepth,endEnergy,endArea,endVelocity,endTop,endFM,messages,error";

void WriteCsvResult(std::string& out, long lineNo, const MemoryForm& form) {
  out += std::to_string(lineNo);
  out += ',';
  out += CsvField(UnitsName(form));
  out += ',';
  out += CsvField(ShapeName(form));
  out += ',';
  out += CsvField(form.title());
  for (Box box : kAllBoxes) (out += ',') += CsvField(form.boxText(box));
  for (ResultLabel label : kAllResultLabels) (out += ',') += CsvField(form.labelText(label));
  const int rows = form.profileRowCount();
  (out += ',') += std::to_string(rows);
  for (int c = 0; c < kGridCols; ++c) {
    out += ',';
    if (rows) out += CsvField(form.cellText(rows, c));
  }
  std::string titles;
  for (const Message& m : form.messages()) titles += (titles.empty() ? "" : "; ") + m.title;
  (out += ',') += CsvField(titles);
  out += ",\n";
}

void WriteError(std::string& out, BatchFormat format, long lineNo, const std::string& error) {
  if (format == BatchFormat::Csv) {
    out += std::to_string(lineNo);
    out.append(25, ',');
    out += CsvField(error);
  } else {
    AppendCompactJson(Json{{"line", lineNo}, {"error", error}}, out);
  }
  out += '\n';
}

// Lines as the reader classified them, in input order: the unit of work of one thread.
struct Chunk {
  enum class Kind : unsigned char { JsonCase, CsvCase, Error };
  struct Item {
    long lineNo;
    Kind kind;
    std::size_t offset, size;  // of the line, or of the error text, in `text`
  };
  std::string text;
  std::vector<Item> items;
  std::shared_ptr<const std::vector<std::string>> heading;  // the CSV columns, once named
  std::string out;
  bool trouble = false;
  bool done = false;
  // A culvert's record may be a thousand rows long: it has a chunk of its own, so that the
  // records in flight stay as bounded as the lines.
  bool heavy = false;

  static constexpr std::size_t kMaxItems = 64, kMaxText = 64 * 1024;
  bool full() const { return heavy || items.size() >= kMaxItems || text.size() >= kMaxText; }
  // What the chunk holds in memory while in flight: its lines, and for a culvert a share of the
  // window of bytes in flight, as its record is many times its line: 64 culverts at most, which
  // keeps 64 cores busy and a thousand-row record each within some 100 MB.
  std::size_t weight() const { return text.size() + (heavy ? kMaxBatchLine / 8 : 0); }
  // Emptied for the next lines; the memory is kept, as the next chunk needs as much, unless a
  // long line made it more than a chunk of ordinary lines needs.
  void reset() {
    text.clear();
    items.clear();
    heading.reset();
    out.clear();
    trouble = done = heavy = false;
    if (text.capacity() > 4 * kMaxText) std::string().swap(text);
    if (out.capacity() > 16 * kMaxText) std::string().swap(out);
  }
  void add(long lineNo, Kind kind, std::string_view bytes) {
    items.push_back({lineNo, kind, text.size(), bytes.size()});
    text += bytes;
  }
};

void ComputeChunk(Chunk& chunk, BatchFormat format) {
  std::vector<std::string> fields;
  // Each case starts from the window as it opens; a copy of one is cheaper than opening it anew.
  static const MemoryForm kOpened;
  // Made for the first profile case: a chunk of one culvert needs none.
  std::optional<MemoryForm> opened;
  for (const Chunk::Item& item : chunk.items) {
    const std::string_view text(chunk.text.data() + item.offset, item.size);
    const std::size_t recordStart = chunk.out.size();
    try {
      std::string error;
      CaseInput input;
      if (item.kind == Chunk::Kind::Error) {
        error = text;
      } else if (item.kind == Chunk::Kind::JsonCase && NamesCommand(text)) {
        WriteCulvertCase(chunk.out, chunk.trouble, item.lineNo, text, format);
        continue;
      } else if (item.kind == Chunk::Kind::JsonCase) {
        error = ParseJsonCase(text, input);
      } else if (!SplitCsv(text, fields)) {
        error = "unbalanced quotes";
      } else if (fields.size() != chunk.heading->size()) {
        error = "expected " + std::to_string(chunk.heading->size()) + " fields, found " +
                std::to_string(fields.size());
      } else {
        for (std::size_t i = 0; i < fields.size(); ++i)
          if (!fields[i].empty()) SetCaseField(input, (*chunk.heading)[i], std::move(fields[i]));
      }
      if (!opened) opened.emplace(kOpened);
      MemoryForm& form = *opened;
      form = kOpened;
      if (error.empty()) error = ApplyCase(form, input);
      if (!error.empty()) {
        chunk.trouble = true;
        WriteError(chunk.out, format, item.lineNo, error);
        continue;
      }
      ComputeProfile(form);
      chunk.trouble = chunk.trouble || !form.messages().empty();
      if (format == BatchFormat::Csv) WriteCsvResult(chunk.out, item.lineNo, form);
      else {
        AppendShownJson(form, chunk.out);
        chunk.out += '\n';
      }
    } catch (const std::exception& e) {
      chunk.trouble = true;
      chunk.out.resize(recordStart);  // no half record before the error record
      WriteError(chunk.out, format, item.lineNo, e.what());
    }
  }
}

// Chunks computed on worker threads and written in input order by the thread that reads. At
// most a few chunks per thread are in flight, and at most kMaxBytesInFlight of lines, so memory
// grows neither with the input nor with the number of jobs when the lines are long (a case costs a
// few times its line while it is computed and written).
class Workers {
 public:
  static constexpr std::size_t kMaxBytesInFlight = 8 * kMaxBatchLine;

  Workers(int jobs, BatchFormat format, std::ostream& out)
      : m_format(format), m_out(out), m_maxInFlight(8 * static_cast<std::size_t>(jobs)) {
    // With fewer threads than asked for when the system gives no more; none is a failure.
    try {
      for (int i = 0; i < jobs; ++i) m_threads.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
      if (m_threads.empty()) throw;
    } catch (const std::bad_alloc&) {
      if (m_threads.empty()) throw;
    }
  }
  ~Workers() {
    {
      std::lock_guard lock(m_mutex);
      m_stopping = true;
    }
    m_workReady.notify_all();
    for (std::thread& t : m_threads) t.join();
  }

  // An empty chunk, one written before when there is one.
  std::unique_ptr<Chunk> spare() {
    std::lock_guard lock(m_mutex);
    if (m_spares.empty()) return std::make_unique<Chunk>();
    std::unique_ptr<Chunk> chunk = std::move(m_spares.back());
    m_spares.pop_back();
    return chunk;
  }

  void push(std::unique_ptr<Chunk> chunk) {
    std::unique_lock lock(m_mutex);
    m_bytesInFlight += chunk->weight();
    m_waiting.push_back(chunk.get());
    m_inFlight.push_back(std::move(chunk));
    m_workReady.notify_one();
    writeFinished(lock);
    while (m_inFlight.size() >= m_maxInFlight || m_bytesInFlight > kMaxBytesInFlight) {
      m_chunkDone.wait(lock);
      writeFinished(lock);
    }
  }

  // Waits for every chunk and writes it; true when any record reports trouble.
  bool finish() {
    std::unique_lock lock(m_mutex);
    while (!m_inFlight.empty()) {
      m_chunkDone.wait(lock, [this] { return m_inFlight.front()->done; });
      writeFinished(lock);
    }
    return m_trouble;
  }

 private:
  void work() {
    for (;;) {
      std::unique_lock lock(m_mutex);
      m_workReady.wait(lock, [this] { return m_stopping || !m_waiting.empty(); });
      if (m_waiting.empty()) return;
      Chunk* chunk = m_waiting.front();
      m_waiting.pop_front();
      lock.unlock();
      ComputeChunk(*chunk, m_format);
      lock.lock();
      chunk->done = true;
      m_chunkDone.notify_all();
    }
  }

  // Only the reading thread writes; the lock is let go while it does.
  void writeFinished(std::unique_lock<std::mutex>& lock) {
    while (!m_inFlight.empty() && m_inFlight.front()->done) {
      std::unique_ptr<Chunk> chunk = std::move(m_inFlight.front());
      m_inFlight.pop_front();
      m_bytesInFlight -= chunk->weight();
      m_trouble = m_trouble || chunk->trouble;
      lock.unlock();
      m_out.write(chunk->out.data(), static_cast<std::streamsize>(chunk->out.size()));
      chunk->reset();
      lock.lock();
      m_spares.push_back(std::move(chunk));
    }
  }

  const BatchFormat m_format;
  std::ostream& m_out;
  const std::size_t m_maxInFlight;
  std::size_t m_bytesInFlight = 0;
  std::mutex m_mutex;
  std::condition_variable m_workReady, m_chunkDone;
  std::deque<std::unique_ptr<Chunk>> m_inFlight;  // in input order
  std::deque<Chunk*> m_waiting;                   // not yet taken by a thread
  std::vector<std::unique_ptr<Chunk>> m_spares;
  bool m_stopping = false, m_trouble = false;
  std::vector<std::thread> m_threads;
};

}  // namespace

int RunBatch(const ByteReader& read, std::ostream& out, std::ostream& err, BatchFormat format, int jobs,
             const std::string& inputName) {
  if (format == BatchFormat::Csv) out << kCsvHeading << '\n';
  LineReader reader(read);
  std::shared_ptr<const std::vector<std::string>> heading;
  bool sawHeading = false, trouble = false;
  std::unique_ptr<Workers> workers;
  if (jobs > 1) {
    try {
      workers = std::make_unique<Workers>(jobs, format, out);
    } catch (const std::system_error&) {
      // no thread could be started: the cases are computed on this one
    }
  }
  auto chunk = std::make_unique<Chunk>();
  // On one thread the one chunk is computed and written in turn.
  const auto hand = [&] {
    if (workers) {
      workers->push(std::move(chunk));
      chunk = workers->spare();
      return;
    }
    ComputeChunk(*chunk, format);
    trouble = trouble || chunk->trouble;
    out.write(chunk->out.data(), static_cast<std::streamsize>(chunk->out.size()));
    chunk->reset();
  };

  std::string line;
  long lineNo = 0;
  LineReader::Kind kind = LineReader::Kind::End;
  // Which lines are cases, and which the heading, is decided here in input order; the cases
  // themselves are computed by whichever thread takes their chunk.
  // A failed write (a full disk) ends the reading: nothing more could be written anyway.
  while (out && ((kind = reader.next(line, lineNo)) == LineReader::Kind::Line || kind == LineReader::Kind::TooLong)) {
    // A spreadsheet's "CSV UTF-8" (and some editors) begin the file with a byte-order mark.
    if (lineNo == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    const std::size_t start = line.find_first_not_of(" \t");
    if (kind == LineReader::Kind::TooLong) {
      chunk->add(lineNo, Chunk::Kind::Error, "line longer than 1 MiB, starting " + Quoted(line));
    } else if (start == std::string::npos) {
      continue;
    } else if (line[start] == '{') {
      chunk->add(lineNo, Chunk::Kind::JsonCase, line);
      chunk->heavy = NamesCommand(line);
    } else if (!sawHeading) {
      sawHeading = true;
      auto names = std::make_shared<std::vector<std::string>>();
      std::string error;
      if (!SplitCsv(line, *names)) names->clear();
      for (const std::string& name : *names) {
        CaseInput probe;
        if (!SetCaseField(probe, name, {})) {
          error = "unknown column " + Quoted(name);
          names->clear();
          break;
        }
      }
      if (!names->empty()) heading = std::move(names);
      if (error.empty()) continue;
      chunk->add(lineNo, Chunk::Kind::Error, error);
    } else if (!heading) {
      chunk->add(lineNo, Chunk::Kind::Error, "no valid heading line names the columns");
    } else {
      chunk->heading = heading;
      chunk->add(lineNo, Chunk::Kind::CsvCase, line);
    }
    if (chunk->full()) hand();
  }
  if (!chunk->items.empty()) hand();
  if (workers) trouble = workers->finish() || trouble;
  out.flush();
  if (kind == LineReader::Kind::Failed) {
    err << "corvane-cli: cannot read " << EscapedText(inputName) << ": " << std::strerror(reader.error()) << "\n";
    return 2;
  }
  return trouble ? 1 : 0;
}

int RunBatch(std::istream& in, std::ostream& out, BatchFormat format, int jobs) {
  const ByteReader read = [&in](char* buffer, std::size_t size) -> std::ptrdiff_t {
    in.read(buffer, static_cast<std::streamsize>(size));
    if (in.gcount() > 0) return in.gcount();
    if (in.bad()) {
      errno = EIO;
      return -1;
    }
    return 0;
  };
  std::ostream discard(nullptr);
  return RunBatch(read, out, discard, format, jobs, "the input");
}

}  // namespace corvane::cli
