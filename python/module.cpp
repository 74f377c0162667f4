// SPDX-License-Identifier: GPL-3.0-or-later
// corvane._corvane: the window's commands run on an in-memory form, as corvane-cli runs them, with
// the outcome handed to Python as numbers and as corvane-cli's texts.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <exception>
#include <thread>
#include <vector>

#include "outputs/caseinput.h"
#include "outputs/analysisformats.h"
#include "outputs/profileformats.h"
#include "engine/analysis.h"
#include "engine/boxread.h"
#include "engine/charconv.h"
#include "form/commands.h"
#include "engine/computedprofile.h"
#include "engine/jump.h"
#include "form/memoryform.h"
#include "engine/rating.h"
#include "form/viewanalyses.h"
#include "files/profilefile.h"
#include "messages/catalogue.h"

namespace py = pybind11;

namespace corvane::python {
namespace {

using outputs::CaseInput;
using outputs::Json;

// ---------------------------------------------------------------------------------------------
// Inputs: each field takes a text, typed as a user would, or a number, written as the shortest
// plain decimal that the box reads back to that very number.

// The keyword names, in the order of CaseInput: units, shape, title, then the seven boxes.
constexpr int kFieldCount = 10;
constexpr const char* kFieldNames[kFieldCount] = {"units", "shape", "title", "length", "discharge",
                                                  "width", "n",     "slope", "control", "side"};

// A box reads its text as a double (and stores most of them as a float): the shortest text that
// reads back to the same double is one a box turns into the same value, whichever it stores.
using corvane::PlainNumber;

// A 32-bit value (numpy.float32) needs only as many digits as bring the box back to that float.
// The box rounds through a double first; where that would land on the neighbouring float, the
// value's exact double text is used.
std::string PlainNumber(float v) {
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  std::string text(buf, r.ptr);
  if (static_cast<float>(ReadBoxNumber(text).value_or(0.0)) == v) return text;
  return PlainNumber(static_cast<double>(v));
}

struct Field {
  enum class Kind : unsigned char { Missing, Text, Double, Float, Whole };
  Kind kind = Kind::Missing;
  double number = 0;
  long long whole = 0;
  std::string text;
};

struct FieldFault {
  bool typeError;  // TypeError rather than ValueError when raised
  std::string what;
};

std::string FieldValueFault(const char* name, const char* what) {
  return std::string("the value of '") + name + "' " + what;
}

// Reads a Python value; a fault is returned, never raised, so that a sweep can carry it as the
// case's error. Needs the GIL.
std::optional<FieldFault> ReadField(PyObject* v, const char* name, Field& out) {
  out = Field{};
  if (v == Py_None) return std::nullopt;
  if (PyUnicode_Check(v)) {
    Py_ssize_t size = 0;
    const char* utf8 = PyUnicode_AsUTF8AndSize(v, &size);
    if (!utf8) {
      PyErr_Clear();
      return FieldFault{false, FieldValueFault(name, "is not a text of Unicode characters")};
    }
    out.kind = Field::Kind::Text;
    out.text.assign(utf8, static_cast<std::size_t>(size));
    return std::nullopt;
  }
  if (PyBool_Check(v)) return FieldFault{true, FieldValueFault(name, "is neither a text nor a number")};
  if (PyFloat_Check(v)) {
    out.number = PyFloat_AS_DOUBLE(v);
    out.kind = Field::Kind::Double;
  } else if (PyLong_Check(v) || PyIndex_Check(v)) {
    // Whole numbers keep every digit, however many.
    if (PyLong_CheckExact(v)) {
      int overflow = 0;
      out.whole = PyLong_AsLongLongAndOverflow(v, &overflow);
      if (!overflow && !(out.whole == -1 && PyErr_Occurred())) {
        out.kind = Field::Kind::Whole;
        return std::nullopt;
      }
      PyErr_Clear();
    }
    py::object text = py::reinterpret_steal<py::object>(PyObject_Str(v));
    if (!text) throw py::error_already_set();
    out.kind = Field::Kind::Text;
    out.text = text.cast<std::string>();
    return std::nullopt;
  } else if (Py_TYPE(v)->tp_as_number && Py_TYPE(v)->tp_as_number->nb_float) {
    const double d = PyFloat_AsDouble(v);
    if (d == -1.0 && PyErr_Occurred()) throw py::error_already_set();
    out.number = d;
    out.kind = std::string_view(Py_TYPE(v)->tp_name) == "numpy.float32" ? Field::Kind::Float : Field::Kind::Double;
  } else {
    return FieldFault{true, FieldValueFault(name, "is neither a text nor a number")};
  }
  if (!std::isfinite(out.number)) return FieldFault{false, FieldValueFault(name, "is not a finite number")};
  return std::nullopt;
}

std::optional<std::string> FieldText(const Field& f) {
  switch (f.kind) {
    case Field::Kind::Missing: return std::nullopt;
    case Field::Kind::Text: return f.text;
    case Field::Kind::Double: return PlainNumber(f.number);
    case Field::Kind::Float: return PlainNumber(static_cast<float>(f.number));
    case Field::Kind::Whole: return std::to_string(f.whole);
  }
  return std::nullopt;
}

// Raises the fault of a single call's field as Python does for a wrong argument.
void ReadFieldOrRaise(const py::handle& value, int index, Field& out) {
  if (const auto fault = ReadField(value.ptr(), kFieldNames[index], out)) {
    if (fault->typeError) throw py::type_error(fault->what);
    throw py::value_error(fault->what);
  }
}

CaseInput InputOf(const std::array<Field, kFieldCount>& fields) {
  CaseInput input;
  input.units = FieldText(fields[0]);
  input.shape = FieldText(fields[1]);
  input.title = FieldText(fields[2]);
  for (int i = 0; i < 7; ++i) input.boxes[static_cast<std::size_t>(i)] = FieldText(fields[static_cast<std::size_t>(i) + 3]);
  return input;
}

// The window as it opens; each command starts from a copy, cheaper than opening it anew.
const MemoryForm& OpenedForm() {
  static const MemoryForm form;
  return form;
}

// The form's choices and boxes set as the case says, as corvane-cli compute sets them: the usage
// error (a refused title, an unknown shape or units), empty when the form is ready.
std::string ApplyCaseChecked(MemoryForm& form, const CaseInput& input) {
  if (input.title)
    if (std::string refusal = outputs::TitleRefusal(*input.title); !refusal.empty()) return refusal;
  return outputs::ApplyCase(form, input);
}

// ---------------------------------------------------------------------------------------------
// Python values.

// Named tuple types, made once at import.
struct Types {
  py::object message, row, analysis, analysisRow, ratingRow, jump;
};
Types& TypesOf() {
  static Types* types = new Types;  // lives as long as the interpreter: never destroyed after it
  return *types;
}

// A named tuple of the given type from its items (new references, stolen): the tuple subtype
// filled in place, as tuple.__new__ fills it, without a call into Python code.
py::object NamedTuple(const py::object& type, std::initializer_list<PyObject*> items) {
  auto* t = reinterpret_cast<PyTypeObject*>(type.ptr());
  const bool made = std::all_of(items.begin(), items.end(), [](PyObject* item) { return item != nullptr; });
  PyObject* tuple = made ? t->tp_alloc(t, static_cast<Py_ssize_t>(items.size())) : nullptr;
  if (!tuple) {
    for (PyObject* item : items) Py_XDECREF(item);
    throw py::error_already_set();
  }
  Py_ssize_t i = 0;
  for (PyObject* item : items) PyTuple_SET_ITEM(tuple, i++, item);
  return py::reinterpret_steal<py::object>(tuple);
}

// A new reference as an object, or the Python error that left none.
py::object Own(PyObject* p) {
  if (!p) throw py::error_already_set();
  return py::reinterpret_steal<py::object>(p);
}

PyObject* Str(std::string_view s) {
  return PyUnicode_DecodeUTF8(s.data(), static_cast<Py_ssize_t>(s.size()), "replace");
}
PyObject* Float(double v) { return PyFloat_FromDouble(v); }
PyObject* None() { Py_RETURN_NONE; }
PyObject* OptionalFloat(const std::optional<double>& v) {
  if (v) return PyFloat_FromDouble(*v);
  Py_RETURN_NONE;
}
PyObject* OptionalFloat(const std::optional<float>& v) {
  return OptionalFloat(v ? std::optional<double>(*v) : std::nullopt);
}

py::object MessageObject(const Message& m) { return NamedTuple(TypesOf().message, {Str(m.title), Str(m.text)}); }

py::list MessageList(const std::vector<Message>& messages) {
  py::list out;
  for (const Message& m : messages) out.append(MessageObject(m));
  return out;
}

// corvane-cli's JSON as Python's json module would read it.
py::object PythonOf(const Json& j) {
  switch (j.type()) {
    case Json::value_t::object: {
      py::dict d;
      for (const auto& [key, value] : j.items()) d[Own(Str(key))] = PythonOf(value);
      return d;
    }
    case Json::value_t::array: {
      py::list l(j.size());
      std::size_t i = 0;
      for (const Json& value : j) l[i++] = PythonOf(value);
      return l;
    }
    case Json::value_t::string: return Own(Str(j.get_ref<const std::string&>()));
    case Json::value_t::boolean: return py::bool_(j.get<bool>());
    case Json::value_t::number_integer: return py::int_(j.get<std::int64_t>());
    case Json::value_t::number_unsigned: return py::int_(j.get<std::uint64_t>());
    case Json::value_t::number_float: return py::float_(j.get<double>());
    default: return py::none();
  }
}

// ---------------------------------------------------------------------------------------------
// A profile: the form a compute or an open left, or a sweep's case, computed again on demand so
// that a sweep of millions holds numbers rather than forms.

struct Summary {
  std::array<std::optional<float>, 4> depths;  // normal depth, normal area, critical depth, critical area
  std::string control;
  std::vector<std::array<float, kGridCols>> rows;
  std::vector<Message> messages;
};

// The numbers of the profile the form shows, as the engine holds them.
Summary Summarize(const MemoryForm& form) {
  Summary s;
  if (const ComputedProfile* p = form.computedProfile()) {
    for (std::size_t i = 0; i < 4; ++i)
      if (p->depths[i]) s.depths[i] = *p->depths[i];
    if (p->control) s.control = ControlWord(*p->control);
    s.rows.reserve(p->rows.size());
    for (const ProfileRow& r : p->rows)
      s.rows.push_back({r.distance, r.depth, r.energy, r.area, r.velocity, r.topWidth, r.forceMomentum});
  }
  s.messages = form.messages();
  return s;
}

class Profile {
 public:
  // A compute or an open: the form is kept.
  explicit Profile(std::shared_ptr<const MemoryForm> form) : m_form(std::move(form)) {}
  // A sweep's case, computed on a worker thread: no Python object is touched there.
  Profile(CaseInput input, Summary summary) : m_input(std::move(input)), m_summary(std::move(summary)) {}
  static std::unique_ptr<Profile> Refused(std::string error) {
    auto p = std::make_unique<Profile>(CaseInput{}, Summary{});
    p->m_error = std::move(error);
    p->m_summary->messages.push_back(Message{MessageIcon::Exclamation, "Usage Error", p->m_error});
    return p;
  }

  const Summary& summary() {
    if (!m_summary) m_summary = Summarize(*m_form);
    return *m_summary;
  }
  const std::string& error() const { return m_error; }

  // The form as the command left it.
  std::shared_ptr<const MemoryForm> form() const {
    if (m_form) return m_form;
    auto form = std::make_shared<MemoryForm>(OpenedForm());
    if (m_error.empty()) {
      py::gil_scoped_release unlocked;
      ApplyCaseChecked(*form, m_input);
      ComputeProfile(*form);
    }
    return form;
  }

  py::object rows() {
    if (!m_rows) {
      py::list out;
      for (const auto& r : summary().rows)
        out.append(NamedTuple(TypesOf().row, {Float(r[0]), Float(r[1]), Float(r[2]), Float(r[3]), Float(r[4]),
                                              Float(r[5]), Float(r[6])}));
      m_rows = std::move(out);
    }
    return m_rows;
  }

  py::object texts() {
    if (!m_texts) {
      if (!m_error.empty()) {
        py::dict d;
        d["error"] = m_error;
        m_texts = std::move(d);
      } else {
        m_texts = PythonOf(outputs::JsonWithAnalysis(*form()));
      }
    }
    return m_texts;
  }

  py::object analysis() {
    if (!m_analysis) {
      m_analysis = py::none();
      if (const auto a = AnalyseProfile(*form())) {
        py::list rows;
        for (const AnalysisRow& r : a->rows)
          rows.append(NamedTuple(TypesOf().analysisRow,
                                 {Float(r.distance), Float(r.station), Float(r.depth), Float(r.velocity),
                                  OptionalFloat(r.froude), Str(RegimeWord(r.regime)), Float(r.invert),
                                  Float(r.surface), Float(r.energyLine)}));
        m_analysis = NamedTuple(TypesOf().analysis, {Str(SlopeWord(a->profile.slope)), Str(a->profile.type),
                                                      Str(ProfileCaption(*a)), rows.release().ptr()});
      }
    }
    return m_analysis;
  }

  // The profile file the window would save, its Windows-1252 bytes read as text; none without a
  // profile.
  py::object flo() const {
    MemoryForm form = *this->form();
    if (NoProfile(form)) return py::none();
    const std::string bytes = FormatProfile(form);
    PyObject* text = PyUnicode_Decode(bytes.data(), static_cast<Py_ssize_t>(bytes.size()), "cp1252", "replace");
    if (!text) throw py::error_already_set();
    return py::reinterpret_steal<py::object>(text);
  }

  // As the window's Save: the messages it showed, none when the file was written.
  std::vector<Message> save(const std::filesystem::path& path) const {
    MemoryForm form = *this->form();
    form.clearMessages();
    {
      py::gil_scoped_release unlocked;
      if (NoProfile(form)) form.showMessage(CatalogueMessage(MessageId::SavingError));
      else SaveProfile(form, path.string());
    }
    return form.messages();
  }

  std::string csv() const { return outputs::FormatCsv(*form()); }

 private:
  std::shared_ptr<const MemoryForm> m_form;
  CaseInput m_input;
  std::string m_error;
  std::optional<Summary> m_summary;
  py::object m_rows, m_texts, m_analysis;
};

std::optional<float> Depth(Profile& p, int i) { return p.summary().depths[static_cast<std::size_t>(i)]; }

// ---------------------------------------------------------------------------------------------
// The commands.

Profile Compute(const py::object& shape, const py::object& length, const py::object& discharge, const py::object& width,
                const py::object& n, const py::object& slope, const py::object& control, const py::object& side,
                const py::object& units, const py::object& title) {
  const py::object* values[kFieldCount] = {&units, &shape, &title, &length, &discharge,
                                           &width, &n,     &slope, &control, &side};
  std::array<Field, kFieldCount> fields;
  for (int i = 0; i < kFieldCount; ++i) ReadFieldOrRaise(*values[i], i, fields[static_cast<std::size_t>(i)]);
  auto form = std::make_shared<MemoryForm>(OpenedForm());
  std::string error;
  {
    py::gil_scoped_release unlocked;
    error = ApplyCaseChecked(*form, InputOf(fields));
    if (error.empty()) ComputeProfile(*form);
  }
  if (!error.empty()) throw py::value_error(error);
  return Profile(std::move(form));
}

Profile Open(const std::filesystem::path& path) {
  auto form = std::make_shared<MemoryForm>(OpenedForm());
  {
    py::gil_scoped_release unlocked;
    OpenProfile(*form, path.string());
  }
  return Profile(std::move(form));
}

// The channel of a rating or a jump: units, shape and the boxes given, typed as compute types them.
std::shared_ptr<MemoryForm> ChannelForm(const std::vector<std::pair<int, py::object>>& given) {
  std::array<Field, kFieldCount> fields;
  for (const auto& [index, value] : given) ReadFieldOrRaise(value, index, fields[static_cast<std::size_t>(index)]);
  auto form = std::make_shared<MemoryForm>(OpenedForm());
  if (std::string error = outputs::ApplyCase(*form, InputOf(fields)); !error.empty()) throw py::value_error(error);
  return form;
}

// A number or a text of the rating's or the jump's own, as a box takes it.
std::string OwnText(const py::object& value, const char* name) {
  Field f;
  if (const auto fault = ReadField(value.ptr(), name, f)) {
    if (fault->typeError) throw py::type_error(fault->what);
    throw py::value_error(fault->what);
  }
  return FieldText(f).value_or("");
}

class Rating {
 public:
  Rating(std::shared_ptr<MemoryForm> form, RatingOutcome outcome, std::string from, std::string to, std::string steps)
      : m_form(std::move(form)), m_outcome(std::move(outcome)), m_from(std::move(from)), m_to(std::move(to)),
        m_steps(std::move(steps)) {}

  py::object rows() {
    if (!m_rows) {
      py::list out;
      for (const RatingRow& r : m_outcome.curve.rows) {
        const Message* shown = RatingRowMessage(r);
        PyObject* message = shown ? Str(shown->title) : None();
        out.append(NamedTuple(TypesOf().ratingRow,
                              {Float(r.dischargeValue), OptionalFloat(r.normalDepth), OptionalFloat(r.normalArea),
                               OptionalFloat(r.criticalDepth), OptionalFloat(r.criticalArea),
                               OptionalFloat(r.velocity), OptionalFloat(r.froudeNumber), message}));
      }
      m_rows = std::move(out);
    }
    return m_rows;
  }
  py::object texts() {
    if (!m_texts) m_texts = PythonOf(outputs::RatingJson(*m_form, m_outcome, m_from, m_to, m_steps));
    return m_texts;
  }
  py::list messages() const { return MessageList(outputs::RatingMessages(m_outcome)); }
  std::string csv() const { return outputs::RatingCsv(m_outcome); }

 private:
  std::shared_ptr<MemoryForm> m_form;
  RatingOutcome m_outcome;
  std::string m_from, m_to, m_steps;
  py::object m_rows, m_texts;
};

Rating ComputeRatingCurve(const py::object& shape, const py::object& width, const py::object& n, const py::object& slope,
                          const py::object& side, const py::object& units, const py::object& start,
                          const py::object& stop, const py::object& steps) {
  auto form = ChannelForm({{0, units}, {1, shape}, {5, width}, {6, n}, {7, slope}, {9, side}});
  std::string from = OwnText(start, "start"), to = OwnText(stop, "stop"), count = OwnText(steps, "steps");
  RatingOutcome outcome;
  {
    py::gil_scoped_release unlocked;
    outcome = ComputeRating(*form, from, to, count);
  }
  return Rating(std::move(form), std::move(outcome), std::move(from), std::move(to), std::move(count));
}

class Jump {
 public:
  Jump(std::shared_ptr<MemoryForm> form, JumpResult result) : m_form(std::move(form)), m_result(std::move(result)) {}

  const JumpResult& result() const { return m_result; }
  py::object jump() const {
    if (!m_result.jump) return py::none();
    const HydraulicJump& h = *m_result.jump;
    return NamedTuple(TypesOf().jump, {Float(h.station), Float(h.depthBefore), Float(h.depthAfter),
                                       Float(h.froudeBefore), Float(h.energyLoss), Float(h.length)});
  }
  py::object texts() {
    if (!m_texts) m_texts = PythonOf(outputs::JumpJson(*m_form, m_result));
    return m_texts;
  }
  py::list messages() const {
    return MessageList(m_result.refusal ? std::vector<Message>{*m_result.refusal} : std::vector<Message>{});
  }
  std::string report() const { return outputs::JumpText(*m_form, m_result); }

 private:
  std::shared_ptr<MemoryForm> m_form;
  JumpResult m_result;
  py::object m_texts;
};

Jump LocateHydraulicJump(const py::object& shape, const py::object& length, const py::object& discharge,
                         const py::object& width, const py::object& n, const py::object& slope, const py::object& side,
                         const py::object& units, const py::object& upstream, const py::object& downstream) {
  auto form = ChannelForm(
      {{0, units}, {1, shape}, {3, length}, {4, discharge}, {5, width}, {6, n}, {7, slope}, {9, side}});
  const std::string up = OwnText(upstream, "upstream"), down = OwnText(downstream, "downstream");
  JumpResult result;
  {
    py::gil_scoped_release unlocked;
    result = LocateJump(*form, up, down);
  }
  return Jump(std::move(form), std::move(result));
}

// ---------------------------------------------------------------------------------------------
// The sweep: the cases are read from Python on the calling thread while worker threads compute
// those already read, and the results are handed back as they finish, in input order. The
// workers never touch a Python object, and the GIL is released whenever the calling thread waits.

struct SweepCase {
  std::array<Field, kFieldCount> fields;
  std::string error;  // the case could not be read
};

std::unique_ptr<Profile> ComputeCase(const SweepCase& c, MemoryForm& form) {
  if (!c.error.empty()) return Profile::Refused(c.error);
  try {
    CaseInput input = InputOf(c.fields);
    form = OpenedForm();
    if (std::string error = ApplyCaseChecked(form, input); !error.empty()) return Profile::Refused(error);
    ComputeProfile(form);
    return std::make_unique<Profile>(std::move(input), Summarize(form));
  } catch (const std::exception& e) {
    return Profile::Refused(e.what());
  }
}

// Reads case i into a SweepCase; needs the GIL.
using CaseReaderFn = std::function<void(std::size_t i, SweepCase& out)>;

// The cases as read, in pieces that the calling thread makes as it reads, so that the workers
// start at once instead of after a whole sweep's worth of memory is laid out.
class SweepCases {
 public:
  explicit SweepCases(std::size_t count) : m_pieces((count + kPiece - 1) / kPiece) {}
  // Only the calling thread, before it announces the case as ready.
  SweepCase& add(std::size_t i) {
    auto& piece = m_pieces[i / kPiece];
    if (!piece) piece = std::make_unique<SweepCase[]>(kPiece);
    return piece[i % kPiece];
  }
  const SweepCase& operator[](std::size_t i) const { return m_pieces[i / kPiece][i % kPiece]; }

 private:
  static constexpr std::size_t kPiece = 128;
  std::vector<std::unique_ptr<SweepCase[]>> m_pieces;
};

// One sweep. A worker takes a run of neighbouring cases at a time, so that threads seldom write to
// the same cache line; small sweeps still go to every thread.
class Sweep {
 public:
  Sweep(std::size_t count, int jobs)
      : m_count(count),
        m_cases(count),
        m_results(count),
        m_run(std::clamp<std::size_t>(count / (static_cast<std::size_t>(jobs) * 8), 1, 16)),
        m_runs((count + m_run - 1) / m_run),
        m_done(new std::atomic<bool>[m_runs]) {
    for (std::size_t i = 0; i < m_runs; ++i) m_done[i].store(false, std::memory_order_relaxed);
    // With fewer threads than asked for when the system gives no more.
    try {
      for (std::size_t i = 0; i < static_cast<std::size_t>(jobs) && i < std::max<std::size_t>(m_runs, 1); ++i)
        m_workers.emplace_back([this] { work(); });
    } catch (const std::exception&) {  // no thread or no memory for one more
    }
  }

  // At the end every case is done; on an interruption the workers end after the run in hand.
  ~Sweep() {
    m_stop.store(true, std::memory_order_relaxed);
    m_ready.store(m_count, std::memory_order_release);
    m_ready.notify_all();
    py::gil_scoped_release unlocked;
    for (std::thread& t : m_workers) t.join();
  }

  Sweep(const Sweep&) = delete;
  Sweep& operator=(const Sweep&) = delete;

  // On the calling thread, with the GIL: a case that cannot be read becomes a result with its
  // message; only an interruption or exhausted memory ends the sweep.
  void read(const CaseReaderFn& reader) {
    for (std::size_t i = 0; i < m_count; ++i) {
      SweepCase& c = m_cases.add(i);
      try {
        reader(i, c);
      } catch (py::error_already_set& e) {
        if (e.matches(PyExc_KeyboardInterrupt) || e.matches(PyExc_MemoryError)) throw;
        c.error = e.what();
      }
      if ((i + 1) % kAnnounce == 0 || i + 1 == m_count) {
        m_ready.store(i + 1, std::memory_order_release);
        m_ready.notify_all();
        CheckSignals();
      }
    }
  }

  // The results in input order, each taken as soon as its run is done.
  py::list collect() {
    if (m_workers.empty()) {
      py::gil_scoped_release unlocked;
      work();
    }
    py::list out(m_count);
    for (std::size_t r = 0; r < m_runs; ++r) {
      if (r % 16 == 0) CheckSignals();
      if (!m_done[r].load(std::memory_order_acquire)) {
        py::gil_scoped_release unlocked;
        for (std::size_t seen = m_completed.load(std::memory_order_acquire);
             !m_done[r].load(std::memory_order_acquire); seen = m_completed.load(std::memory_order_acquire))
          m_completed.wait(seen, std::memory_order_acquire);
      }
      for (std::size_t i = r * m_run; i < std::min(m_count, (r + 1) * m_run); ++i)
        PyList_SET_ITEM(out.ptr(), static_cast<Py_ssize_t>(i), py::cast(std::move(m_results[i])).release().ptr());
    }
    return out;
  }

 private:
  // Progress is announced every kAnnounce cases: waking a thread for each would cost more than the case.
  static constexpr std::size_t kAnnounce = 256;

  // Ctrl+C (a notebook's interrupt) ends a long sweep with KeyboardInterrupt.
  static void CheckSignals() {
    if (PyErr_CheckSignals() != 0) throw py::error_already_set();
  }

  void work() {
    MemoryForm form;
    for (;;) {
      const std::size_t r = m_next.fetch_add(1, std::memory_order_relaxed);
      if (r >= m_runs || m_stop.load(std::memory_order_relaxed)) return;
      const std::size_t begin = r * m_run, end = std::min(m_count, begin + m_run);
      for (std::size_t seen; (seen = m_ready.load(std::memory_order_acquire)) < end;)
        m_ready.wait(seen, std::memory_order_acquire);
      // Woken by an interruption, the run may not have been read.
      if (m_stop.load(std::memory_order_relaxed)) return;
      for (std::size_t i = begin; i < end; ++i) m_results[i] = ComputeCase(m_cases[i], form);
      m_done[r].store(true, std::memory_order_release);
      const std::size_t before = m_completed.fetch_add(end - begin, std::memory_order_acq_rel);
      if ((before + end - begin) / kAnnounce != before / kAnnounce || before + end - begin == m_count)
        m_completed.notify_all();
    }
  }

  const std::size_t m_count;
  SweepCases m_cases;
  std::vector<std::unique_ptr<Profile>> m_results;
  const std::size_t m_run, m_runs;
  std::unique_ptr<std::atomic<bool>[]> m_done;
  std::atomic<std::size_t> m_ready{0}, m_next{0}, m_completed{0};
  std::atomic<bool> m_stop{false};  // the sweep was interrupted: what is left is not computed
  std::vector<std::thread> m_workers;
};

py::list RunSweep(std::size_t count, const CaseReaderFn& read, int jobs) {
  Sweep sweep(count, jobs);
  sweep.read(read);
  return sweep.collect();
}

int FieldIndex(std::string_view name) {
  for (int i = 0; i < kFieldCount; ++i)
    if (name == kFieldNames[i]) return i;
  return -1;
}

void CheckJobs(int jobs) {
  if (jobs < 1 || jobs > 1024) throw py::value_error("jobs takes 1 to 1024");
}

// Cases as mappings of field names to values.
py::list SweepMappings(const py::sequence& cases, int jobs) {
  CheckJobs(jobs);
  py::object seq = py::reinterpret_steal<py::object>(PySequence_Fast(cases.ptr(), "cases must be a sequence"));
  if (!seq) throw py::error_already_set();
  const std::size_t count = static_cast<std::size_t>(PySequence_Fast_GET_SIZE(seq.ptr()));
  PyObject** items = PySequence_Fast_ITEMS(seq.ptr());
  return RunSweep(count, [&](std::size_t i, SweepCase& out) {
    PyObject* item = items[i];
    if (!PyDict_Check(item)) {
      out.error = "a case is a dict of the compute options";
      return;
    }
    PyObject *key, *value;
    Py_ssize_t pos = 0;
    while (PyDict_Next(item, &pos, &key, &value)) {
      Py_ssize_t size = 0;
      const char* name = PyUnicode_Check(key) ? PyUnicode_AsUTF8AndSize(key, &size) : nullptr;
      if (!name) {
        PyErr_Clear();
        out.error = "a case's keys are the compute options' names";
        return;
      }
      const int index = FieldIndex(std::string_view(name, static_cast<std::size_t>(size)));
      if (index < 0) {
        out.error = "unknown option " + outputs::Quoted(std::string_view(name, static_cast<std::size_t>(size)));
        return;
      }
      if (const auto fault = ReadField(value, kFieldNames[index], out.fields[static_cast<std::size_t>(index)])) {
        out.error = fault->what;
        return;
      }
    }
  }, jobs);
}

// Cases as columns of equal length, a table's (None for a missing value: an empty box).
py::list SweepColumns(const std::vector<std::string>& names, const std::vector<py::list>& columns, std::size_t count,
                      int jobs) {
  CheckJobs(jobs);
  std::vector<int> indexes;
  for (const std::string& name : names) {
    const int index = FieldIndex(name);
    if (index < 0) throw py::value_error("unknown option " + outputs::Quoted(name));
    indexes.push_back(index);
  }
  for (const py::list& column : columns)
    if (static_cast<std::size_t>(PyList_GET_SIZE(column.ptr())) != count)
      throw py::value_error("the columns differ in length");
  return RunSweep(count, [&](std::size_t i, SweepCase& out) {
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const int index = indexes[c];
      if (const auto fault = ReadField(PyList_GET_ITEM(columns[c].ptr(), static_cast<Py_ssize_t>(i)),
                                       kFieldNames[index], out.fields[static_cast<std::size_t>(index)])) {
        out.error = fault->what;
        return;
      }
    }
  }, jobs);
}

}  // namespace
}  // namespace corvane::python

PYBIND11_MODULE(_corvane, m) {
  using namespace corvane::python;
  using corvane::python::Profile;
  m.doc() = "The engine's commands on an in-memory form; see the package corvane.";
  m.attr("__version__") = CORVANE_VERSION;

  py::module_ collections = py::module_::import("collections");
  auto namedTuple = [&](const char* name, std::vector<const char*> fields) {
    py::list names;
    for (const char* f : fields) names.append(f);
    return collections.attr("namedtuple")(name, names, py::arg("module") = "corvane");
  };
  Types& types = TypesOf();
  types.message = namedTuple("Message", {"title", "text"});
  types.row = namedTuple("Row", {"distance", "depth", "energy", "area", "velocity", "top_width", "momentum"});
  types.analysisRow = namedTuple("AnalysisRow", {"distance", "station", "depth", "velocity", "froude", "regime",
                                                 "invert", "surface", "energy_line"});
  types.analysis = namedTuple("Analysis", {"slope", "profile_type", "caption", "rows"});
  types.ratingRow = namedTuple("RatingRow", {"discharge", "normal_depth", "normal_area", "critical_depth",
                                             "critical_area", "velocity", "froude", "message"});
  types.jump = namedTuple("HydraulicJump", {"station", "depth_before", "depth_after", "froude_before",
                                            "energy_loss", "length"});
  m.attr("Message") = types.message;
  m.attr("Row") = types.row;
  m.attr("AnalysisRow") = types.analysisRow;
  m.attr("Analysis") = types.analysis;
  m.attr("RatingRow") = types.ratingRow;
  m.attr("HydraulicJump") = types.jump;

  py::class_<Profile>(m, "Profile", R"doc(A computed or opened profile, as the window shows it.

normal_depth, normal_area, critical_depth and critical_area are floats (None where the window shows
---- or nothing); control is "upstream" or "downstream" (None without a result); rows is the table
as Row tuples; texts the dict of corvane-cli's JSON; messages the Message tuples the window showed;
analysis the long-section analysis (None without a profile); error the usage error of a sweep's
case that could not be computed (None otherwise).)doc")
      .def_property_readonly("normal_depth", [](Profile& p) { return Depth(p, 0); })
      .def_property_readonly("normal_area", [](Profile& p) { return Depth(p, 1); })
      .def_property_readonly("critical_depth", [](Profile& p) { return Depth(p, 2); })
      .def_property_readonly("critical_area", [](Profile& p) { return Depth(p, 3); })
      .def_property_readonly("control",
                             [](Profile& p) -> py::object {
                               const std::string& c = p.summary().control;
                               if (c.empty()) return py::none();
                               return py::str(c);
                             })
      .def_property_readonly("rows", &Profile::rows)
      .def_property_readonly("texts", &Profile::texts)
      .def_property_readonly("messages", [](Profile& p) { return MessageList(p.summary().messages); })
      .def_property_readonly("analysis", &Profile::analysis)
      .def_property_readonly("error",
                             [](const Profile& p) -> py::object {
                               if (p.error().empty()) return py::none();
                               return py::str(p.error());
                             })
      .def("to_flo", &Profile::flo, "The profile file the window would save, as text (its bytes are this text in Windows-1252); None when there is no profile.")
      .def("save", [](const Profile& p, const std::filesystem::path& path) { return MessageList(p.save(path)); },
           py::arg("path"),
           "Saves the profile file as the window's Save does; returns the messages shown, none when saved.")
      .def("to_csv", &Profile::csv, "The table with its heading row, as corvane-cli's csv format.");

  py::class_<Rating>(m, "Rating", R"doc(A rating curve: rows (RatingRow tuples), texts (corvane-cli's JSON) and messages.)doc")
      .def_property_readonly("rows", &Rating::rows)
      .def_property_readonly("texts", &Rating::texts)
      .def_property_readonly("messages", &Rating::messages)
      .def("to_csv", &Rating::csv, "The rating table, as corvane-cli rating's csv format.");

  py::class_<Jump>(m, "Jump", R"doc(A hydraulic jump: outcome ("jump", "swept out" or "drowned"; None when refused), jump (a
HydraulicJump or None), critical_depth and normal_depth, texts (corvane-cli's JSON) and messages.)doc")
      .def_property_readonly("outcome",
                             [](const Jump& j) -> py::object {
                               if (j.result().refusal) return py::none();
                               return py::str(std::string(corvane::JumpOutcomeWord(j.result().outcome)));
                             })
      .def_property_readonly("jump", &Jump::jump)
      .def_property_readonly("critical_depth",
                             [](const Jump& j) -> std::optional<double> {
                               if (j.result().refusal) return std::nullopt;
                               return j.result().criticalDepth;
                             })
      .def_property_readonly("normal_depth",
                             [](const Jump& j) -> std::optional<double> {
                               if (j.result().refusal || !j.result().normalDepth) return std::nullopt;
                               return *j.result().normalDepth;
                             })
      .def_property_readonly("texts", &Jump::texts)
      .def_property_readonly("messages", &Jump::messages)
      .def("report", &Jump::report, "The outcome as corvane-cli jump's text format.");

  m.def("compute", &Compute, R"doc(compute(*, shape, length, discharge, width, n, slope, control=None, side=None, units="english", title=None) -> Profile

The compute command on a window with these choices and boxes, as corvane-cli compute.

shape is "trapezoidal", "circular", "ushaped" or "elongated"; units "english" (ft, ft3/s) or "si"
(m, m3/s). width is the bottom width or the diameter; side the trapezoid's side slope or the
elongated pipe's side height. Each takes a number or a text; None leaves a box empty, as an
omitted option does. Raises ValueError for an unknown shape or units or a title a profile file
cannot hold; the program's messages are in the Profile's messages.)doc", py::kw_only(), py::arg("shape"), py::arg("length"), py::arg("discharge"),
        py::arg("width"), py::arg("n"), py::arg("slope"), py::arg("control") = py::none(),
        py::arg("side") = py::none(), py::arg("units") = "english", py::arg("title") = py::none());
  m.def("open", &Open, R"doc(open(path) -> Profile

What the window shows after opening a profile file (.flo), as corvane-cli open; a file it cannot
read gives the window's message in messages.)doc", py::arg("path"));
  m.def("rating", &ComputeRatingCurve, R"doc(rating(*, shape, width, n, slope, side=None, units="english", start, stop, steps) -> Rating

A rating curve from discharge start to stop in steps equal steps, as corvane-cli rating (--from,
--to, --steps): each row what compute shows with that discharge.)doc", py::kw_only(), py::arg("shape"), py::arg("width"), py::arg("n"),
        py::arg("slope"), py::arg("side") = py::none(), py::arg("units") = "english", py::arg("start"),
        py::arg("stop"), py::arg("steps"));
  m.def("jump", &LocateHydraulicJump, R"doc(jump(*, shape, length, discharge, width, n, slope, side=None, units="english", upstream, downstream) -> Jump

Where a hydraulic jump stands between a gate at the upstream end (upstream: the depth just below
it) and the tailwater at the downstream end (downstream), as corvane-cli jump.)doc", py::kw_only(), py::arg("shape"), py::arg("length"), py::arg("discharge"),
        py::arg("width"), py::arg("n"), py::arg("slope"), py::arg("side") = py::none(),
        py::arg("units") = "english", py::arg("upstream"), py::arg("downstream"));
  m.def("sweep_mappings", &SweepMappings, py::arg("cases"), py::arg("jobs"));
  m.def("sweep_columns", &SweepColumns, py::arg("names"), py::arg("columns"), py::arg("count"), py::arg("jobs"));
}
