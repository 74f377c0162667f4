// SPDX-License-Identifier: GPL-3.0-or-later
// corvane._corvane: the window's commands run on an in-memory form, as corvane-cli runs them, with
// the outcome handed to Python as numbers and as corvane-cli's texts.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <algorithm>
#include <cfloat>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <exception>
#include <thread>
#include <vector>

#include "outputs/caseinput.h"
#include "outputs/analysisformats.h"
#include "files/tablecsv.h"
#include "outputs/culvertformats.h"
#include "outputs/profileformats.h"
#include "engine/analysis.h"
#include "engine/boxread.h"
#include "engine/charconv.h"
#include "form/commands.h"
#include "engine/computedprofile.h"
#include "engine/culvert.h"
#include "engine/culvertinput.h"
#include "engine/format.h"
#include "engine/jump.h"
#include "form/memoryform.h"
#include "engine/rating.h"
#include "form/viewanalyses.h"
#include "files/crossingfile.h"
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

// numpy's own scalars and arrays, told apart by their type's name without importing numpy.
bool IsNumpyType(PyObject* v, std::string_view name) { return Py_TYPE(v)->tp_name == name; }

// A number beyond the largest a box holds gets its own words here: the window would take it as a
// failure of the compute ("Unknown error").
std::optional<FieldFault> TooLarge(const char* name, double v) {
  if (std::fabs(v) <= FLT_MAX) return std::nullopt;
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return FieldFault{false, std::string("the value of '") + name + "' (" + std::string(buf, r.ptr) +
                               ") is beyond the largest number a box holds (3.4028235e+38)"};
}

// Reads a Python value; a fault is returned, never raised, so that a sweep can carry it as the
// case's error. Needs the GIL, and a reference to v: its __float__ or __str__ may run any code.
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
  // Plain floats and ints first: a sweep reads millions of them.
  if (PyFloat_CheckExact(v)) {
    out.number = PyFloat_AS_DOUBLE(v);
    out.kind = Field::Kind::Double;
    if (!std::isfinite(out.number)) return FieldFault{false, FieldValueFault(name, "is not a finite number")};
    return TooLarge(name, out.number);
  }
  if (PyLong_CheckExact(v)) {
    int overflow = 0;
    out.whole = PyLong_AsLongLongAndOverflow(v, &overflow);
    if (!overflow && !(out.whole == -1 && PyErr_Occurred())) {
      out.kind = Field::Kind::Whole;
      return std::nullopt;
    }
    PyErr_Clear();
  }
  // A truth value, a sequence (a list, an array of any size) or a mapping is no box's text.
  if (PyBool_Check(v) || IsNumpyType(v, "numpy.bool_") || IsNumpyType(v, "numpy.ndarray") || PySequence_Check(v) ||
      PyDict_Check(v))
    return FieldFault{true, FieldValueFault(name, "is neither a text nor a number")};
  if (PyFloat_Check(v)) {
    out.number = PyFloat_AS_DOUBLE(v);
    out.kind = Field::Kind::Double;
  } else if (PyLong_Check(v) || PyIndex_Check(v)) {
    // Whole numbers beyond a long long (or an int's subclass) keep every digit, however many.
    py::object whole = py::reinterpret_steal<py::object>(PyNumber_Index(v));
    if (!whole) throw py::error_already_set();
    const double approx = PyLong_AsDouble(whole.ptr());
    if (approx == -1.0 && PyErr_Occurred()) {
      PyErr_Clear();
      return FieldFault{false, FieldValueFault(name, "is beyond the largest number a box holds (3.4028235e+38)")};
    }
    if (auto fault = TooLarge(name, approx)) return fault;
    py::object text = py::reinterpret_steal<py::object>(PyObject_Str(whole.ptr()));
    if (!text) throw py::error_already_set();
    out.kind = Field::Kind::Text;
    out.text = text.cast<std::string>();
    return std::nullopt;
  } else if (Py_TYPE(v)->tp_as_number && Py_TYPE(v)->tp_as_number->nb_float) {
    const double d = PyFloat_AsDouble(v);
    if (d == -1.0 && PyErr_Occurred()) throw py::error_already_set();
    out.number = d;
    out.kind = IsNumpyType(v, "numpy.float32") ? Field::Kind::Float : Field::Kind::Double;
  } else {
    return FieldFault{true, FieldValueFault(name, "is neither a text nor a number")};
  }
  if (!std::isfinite(out.number)) return FieldFault{false, FieldValueFault(name, "is not a finite number")};
  return TooLarge(name, out.number);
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

// Raises a Python exception with the whole text: a NUL or another control character in a title is
// shown escaped, as JSON writes it, instead of ending the text.
[[noreturn]] void Raise(PyObject* type, std::string_view text) {
  const std::string shown = EscapedText(text, true);
  PyObject* message = PyUnicode_DecodeUTF8(shown.data(), static_cast<Py_ssize_t>(shown.size()), "replace");
  if (message) {
    PyErr_SetObject(type, message);
    Py_DECREF(message);
  }
  throw py::error_already_set();
}

// Raises the fault of a single call's field as Python does for a wrong argument.
void ReadFieldOrRaise(const py::handle& value, int index, Field& out) {
  if (const auto fault = ReadField(value.ptr(), kFieldNames[index], out))
    Raise(fault->typeError ? PyExc_TypeError : PyExc_ValueError, fault->what);
}

// The units are a word: "SI" and "English" are what a user means by "si" and "english".
std::optional<std::string> UnitsText(const Field& f) {
  std::optional<std::string> text = FieldText(f);
  if (text) std::transform(text->begin(), text->end(), text->begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  return text;
}

CaseInput InputOf(const std::array<Field, kFieldCount>& fields) {
  CaseInput input;
  input.units = UnitsText(fields[0]);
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

std::string ShapeChoices() {
  std::string out;
  for (const ShapeFacts& facts : kShapeFacts) (out += out.empty() ? "" : ", ") += "'" + std::string(facts.cliName) + "'";
  return out;
}

// The form's choices and boxes set as the case says, as corvane-cli compute sets them: the usage
// error (a refused title, an unknown shape or units, with the choices), empty when the form is ready.
std::string ApplyCaseChecked(MemoryForm& form, const CaseInput& input) {
  if (input.title)
    if (std::string refusal = outputs::TitleRefusal(*input.title); !refusal.empty()) return refusal;
  std::string error = outputs::ApplyCase(form, input);
  if (error.starts_with("unknown shape")) error += " (the shapes are " + ShapeChoices() + ")";
  else if (error.starts_with("unknown units")) error += " (the units are 'english' and 'si')";
  return error;
}

// ---------------------------------------------------------------------------------------------
// Python values.

// Named tuple types, made once at import.
struct Types {
  py::object message, row, analysis, analysisRow, ratingRow, jump, culvertRow, culvertSize, barrelPoint;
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

// A message's line breaks as Python writes them: the window's carriage returns become line feeds.
py::object MessageObject(const Message& m) {
  std::string text = m.text;
  std::replace(text.begin(), text.end(), '\r', '\n');
  return NamedTuple(TypesOf().message, {Str(m.title), Str(text)});
}

py::tuple MessageTuple(const std::vector<Message>& messages) {
  py::tuple out(messages.size());
  for (std::size_t i = 0; i < messages.size(); ++i) out[i] = MessageObject(messages[i]);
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
  // The case as the form holds it: units and shape as corvane-cli names them (empty when none is
  // chosen), the title, and the number each box reads (NaN when empty or not a number).
  std::string units, shape, title;
  std::array<double, 7> boxes;
  std::array<std::optional<double>, 4> depths;  // normal depth, normal area, critical depth, critical area
  std::string control;
  std::optional<double> fullFlowCapacity;  // where the discharge exceeds it
  // The table: the engine's single-precision values of a compute, or the file's own of an opened
  // profile (its decimal texts, which a float would not hold exactly).
  std::vector<std::array<float, kGridCols>> rows;
  std::vector<std::array<double, kGridCols>> fileRows;
  std::vector<Message> messages;

  Summary() { boxes.fill(std::nan("")); }
  std::size_t rowCount() const { return fileRows.empty() ? rows.size() : fileRows.size(); }
  double value(std::size_t row, std::size_t col) const { return fileRows.empty() ? rows[row][col] : fileRows[row][col]; }
};

// A value as its "0.00" text shows it: a tiny negative one (-5.2e-06) is shown "0.00", so it is 0.
float Shown(float v) {
  if (v < 0 && v > -0.01f && FormatFixed2(v) == "0.00") return 0.0f;
  return v;
}

double TextNumber(std::string_view text) {
  double v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  return r.ec == std::errc() && r.ptr == text.data() + text.size() ? v : std::nan("");
}

// The numbers of the profile the form shows. A compute's are the engine's; an opened file's are
// its own texts read as numbers, as the file has them (the engine's numbers rebuilt from the
// rounded depths are the analysis's).
Summary Summarize(const MemoryForm& form, bool opened) {
  Summary s;
  s.units = outputs::UnitsName(form);
  s.shape = outputs::ShapeName(form);
  s.title = form.title();
  for (std::size_t i = 0; i < 7; ++i)
    if (const std::string text = form.boxText(kAllBoxes[i]); !text.empty())
      s.boxes[i] = ReadBoxNumber(text).value_or(std::nan(""));
  if (const ComputedProfile* p = form.computedProfile()) {
    if (p->control) s.control = ControlWord(*p->control);
    if (opened) {
      for (std::size_t i = 0; i < 4; ++i) {
        const double v = TextNumber(form.labelText(kAllResultLabels[i]));
        if (!std::isnan(v)) s.depths[i] = v;
      }
      const int count = form.profileRowCount();
      s.fileRows.resize(static_cast<std::size_t>(count));
      for (int r = 0; r < count; ++r)
        for (int c = 0; c < kGridCols; ++c)
          s.fileRows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = TextNumber(form.cellView(r + 1, c));
    } else {
      for (std::size_t i = 0; i < 4; ++i)
        if (p->depths[i]) s.depths[i] = *p->depths[i];
      s.rows.reserve(p->rows.size());
      for (const ProfileRow& r : p->rows)
        s.rows.push_back({Shown(r.distance), Shown(r.depth), Shown(r.energy), Shown(r.area), Shown(r.velocity),
                          Shown(r.topWidth), Shown(r.forceMomentum)});
    }
    // Beyond a conduit's capacity the normal depth shown is its crown, not a depth of the water.
    s.fullFlowCapacity = p->fullFlowCapacity;
    if (s.fullFlowCapacity) s.depths[0] = std::nullopt;
  }
  s.messages = form.messages();
  return s;
}

// A case's inputs as texts, the pickled form of a compute.
py::tuple InputState(const CaseInput& input) {
  py::tuple out(kFieldCount);
  auto item = [](const std::optional<std::string>& t) -> py::object {
    return t ? py::object(py::bytes(*t)) : py::object(py::none());
  };
  out[0] = item(input.units);
  out[1] = item(input.shape);
  out[2] = item(input.title);
  for (std::size_t i = 0; i < 7; ++i) out[i + 3] = item(input.boxes[i]);
  return out;
}

CaseInput InputFromState(const py::tuple& state) {
  if (state.size() != kFieldCount) throw py::value_error("not a pickled corvane case");
  auto item = [&](std::size_t i) -> std::optional<std::string> {
    if (state[i].is_none()) return std::nullopt;
    return state[i].cast<std::string>();
  };
  CaseInput input;
  input.units = item(0);
  input.shape = item(1);
  input.title = item(2);
  for (std::size_t i = 0; i < 7; ++i) input.boxes[i] = item(i + 3);
  return input;
}

class Profile {
 public:
  enum class Origin : int { Compute, Open, Sweep, Refused };

  // A compute or an open: the form is kept.
  Profile(Origin origin, std::shared_ptr<const MemoryForm> form, CaseInput input = {})
      : m_origin(origin), m_form(std::move(form)), m_input(std::move(input)) {}
  // A sweep's case, computed on a worker thread: no Python object is touched there.
  Profile(CaseInput input, Summary summary)
      : m_origin(Origin::Sweep), m_input(std::move(input)), m_summary(std::move(summary)) {}
  static std::unique_ptr<Profile> Refused(std::string error) {
    auto p = std::make_unique<Profile>(CaseInput{}, Summary{});
    p->m_origin = Origin::Refused;
    p->m_error = std::move(error);
    p->m_summary->messages.push_back(Message{MessageIcon::Exclamation, "Usage Error", p->m_error});
    return p;
  }

  const Summary& summary() {
    if (!m_summary) m_summary = Summarize(*m_form, m_origin == Origin::Open);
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

  // Each read makes its own objects: nothing is kept beyond the read, and nothing handed out is
  // the profile's own.
  py::tuple rows() {
    const Summary& s = summary();
    py::tuple out(s.rowCount());
    for (std::size_t i = 0; i < s.rowCount(); ++i)
      out[i] = NamedTuple(TypesOf().row, {Float(s.value(i, 0)), Float(s.value(i, 1)), Float(s.value(i, 2)),
                                          Float(s.value(i, 3)), Float(s.value(i, 4)), Float(s.value(i, 5)),
                                          Float(s.value(i, 6))});
    return out;
  }

  py::object texts() const {
    if (!m_error.empty()) {
      py::dict d;
      d["error"] = Own(Str(m_error));
      return d;
    }
    return PythonOf(Json::parse(outputs::FormatJson(*form(), false)));
  }

  py::object analysis() const {
    const auto a = AnalyseProfile(*form());
    if (!a) return py::none();
    py::tuple rows(a->rows.size());
    for (std::size_t i = 0; i < a->rows.size(); ++i) {
      const AnalysisRow& r = a->rows[i];
      rows[i] = NamedTuple(TypesOf().analysisRow,
                           {Float(r.distance), Float(r.station), Float(r.depth), Float(r.velocity),
                            OptionalFloat(r.froude), Str(RegimeWord(r.regime)), Float(r.invert), Float(r.surface),
                            Float(r.energyLine)});
    }
    return NamedTuple(TypesOf().analysis, {Str(SlopeWord(a->profile.slope)), Str(a->profile.type),
                                          Str(ProfileCaption(*a)), rows.release().ptr()});
  }

  // The bytes of the profile file the window would save; none without a profile.
  py::object flo() const {
    MemoryForm form = *this->form();
    if (NoProfile(form)) return py::none();
    return py::bytes(FormatProfile(form));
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

  std::string csv() const { return FormatTableCsv(*form()); }

  // Pickled by what makes it again: a case's inputs (computed anew, to the same bits), an opened
  // file's bytes (or, for a file that was not read whole, its profile as the window would save it
  // with the messages its open showed).
  py::tuple state() const {
    py::object file = py::none(), messages = py::none();
    if (m_origin == Origin::Open && m_file) {
      file = py::bytes(*m_file);
    } else if (m_origin == Origin::Open) {
      MemoryForm form = *m_form;
      if (!NoProfile(form)) file = py::bytes(FormatProfile(form));
      py::list shown;
      for (const Message& m : m_form->messages())
        shown.append(py::make_tuple(static_cast<int>(m.icon), py::bytes(m.title), py::bytes(m.text)));
      messages = shown;
    }
    return py::make_tuple(1, static_cast<int>(m_origin), InputState(m_input), py::bytes(m_error), file, messages);
  }

  static Profile FromState(const py::tuple& state) {
    if (state.size() != 6 || state[0].cast<int>() != 1) throw py::value_error("not a pickled corvane.Profile");
    const auto origin = static_cast<Origin>(state[1].cast<int>());
    CaseInput input = InputFromState(state[2].cast<py::tuple>());
    auto form = std::make_shared<MemoryForm>(OpenedForm());
    switch (origin) {
      case Origin::Refused: return std::move(*Refused(state[3].cast<std::string>()));
      case Origin::Open: {
        if (state[5].is_none()) return Opened(state[4].cast<std::string>());
        if (!state[4].is_none()) OpenProfileBytes(*form, state[4].cast<std::string>());
        form->clearMessages();
        for (const py::handle m : state[5].cast<py::list>()) {
          const auto t = m.cast<py::tuple>();
          form->showMessage(Message{static_cast<MessageIcon>(t[0].cast<int>()), t[1].cast<std::string>(),
                                    t[2].cast<std::string>()});
        }
        return Profile(Origin::Open, std::move(form));
      }
      case Origin::Compute:
      case Origin::Sweep: {
        ApplyCaseChecked(*form, input);
        ComputeProfile(*form);
        if (origin == Origin::Sweep) return Profile(std::move(input), Summarize(*form, false));
        return Profile(Origin::Compute, std::move(form), std::move(input));
      }
    }
    throw py::value_error("not a pickled corvane.Profile");
  }

  // An open of a file's bytes, read whole; they are kept, to be pickled.
  static Profile Opened(std::string bytes) {
    auto form = std::make_shared<MemoryForm>(OpenedForm());
    {
      py::gil_scoped_release unlocked;
      OpenProfileBytes(*form, bytes);
    }
    Profile p(Origin::Open, std::move(form));
    p.m_file = std::move(bytes);
    return p;
  }

 private:
  Origin m_origin;
  std::shared_ptr<const MemoryForm> m_form;
  CaseInput m_input;
  std::string m_error;
  std::optional<std::string> m_file;  // an opened file's bytes
  std::optional<Summary> m_summary;
};

std::optional<double> Depth(Profile& p, int i) { return p.summary().depths[static_cast<std::size_t>(i)]; }

// The inputs as numbers, keyed by compute's names: None for an empty box.
py::dict InputNumbers(Profile& p) {
  py::dict out;
  for (std::size_t i = 0; i < 7; ++i) {
    const double v = p.summary().boxes[i];
    out[py::str(std::string(outputs::kBoxOptionNames[i]))] = std::isnan(v) ? py::object(py::none()) : py::float_(v);
  }
  return out;
}

// A closed section's crown above the invert, from the shape and the boxes; none for an open one.
std::optional<double> CrownOf(Profile& p) {
  const Summary& s = p.summary();
  for (const ShapeFacts& facts : kShapeFacts)
    if (facts.cliName == s.shape) {
      const double width = s.boxes[2], side = std::isnan(s.boxes[6]) ? 0.0 : s.boxes[6];
      if (std::isnan(width)) return std::nullopt;
      return Crown(facts.type, width, side);
    }
  return std::nullopt;
}

py::object WordOrNone(const std::string& word) {
  if (word.empty()) return py::none();
  return Own(Str(word));
}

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
  CaseInput input = InputOf(fields);
  std::string error;
  {
    py::gil_scoped_release unlocked;
    error = ApplyCaseChecked(*form, input);
    if (error.empty()) ComputeProfile(*form);
  }
  if (!error.empty()) Raise(PyExc_ValueError, error);
  return Profile(Profile::Origin::Compute, std::move(form), std::move(input));
}

Profile Open(const std::filesystem::path& path) {
  auto form = std::make_shared<MemoryForm>(OpenedForm());
  {
    py::gil_scoped_release unlocked;
    OpenProfile(*form, path.string());
  }
  return Profile(Profile::Origin::Open, std::move(form));
}

// The channel of a rating or a jump: units, shape and the boxes given, typed as compute types them.
struct Channel {
  CaseInput input;
  std::shared_ptr<MemoryForm> form;
};

Channel ChannelOf(CaseInput input) {
  auto form = std::make_shared<MemoryForm>(OpenedForm());
  if (std::string error = ApplyCaseChecked(*form, input); !error.empty()) Raise(PyExc_ValueError, error);
  return {std::move(input), std::move(form)};
}

Channel ChannelForm(const std::vector<std::pair<int, py::object>>& given) {
  std::array<Field, kFieldCount> fields;
  for (const auto& [index, value] : given) ReadFieldOrRaise(value, index, fields[static_cast<std::size_t>(index)]);
  return ChannelOf(InputOf(fields));
}

// A number or a text of the rating's or the jump's own, as a box takes it.
std::string OwnText(const py::object& value, const char* name) {
  Field f;
  if (const auto fault = ReadField(value.ptr(), name, f))
    Raise(fault->typeError ? PyExc_TypeError : PyExc_ValueError, fault->what);
  return FieldText(f).value_or("");
}

class Rating {
 public:
  Rating(Channel channel, std::string from, std::string to, std::string steps)
      : m_channel(std::move(channel)), m_from(std::move(from)), m_to(std::move(to)), m_steps(std::move(steps)) {
    py::gil_scoped_release unlocked;
    m_outcome = ComputeRating(*m_channel.form, m_from, m_to, m_steps);
  }

  py::tuple rows() const {
    const auto& rows = m_outcome.curve.rows;
    py::tuple out(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const RatingRow& r = rows[i];
      const Message* shown = RatingRowMessage(r);
      PyObject* message = shown ? Str(shown->title) : None();
      out[i] = NamedTuple(TypesOf().ratingRow,
                          {Float(r.dischargeValue), OptionalFloat(r.normalDepth), OptionalFloat(r.normalArea),
                           OptionalFloat(r.criticalDepth), OptionalFloat(r.criticalArea), OptionalFloat(r.velocity),
                           OptionalFloat(r.froudeNumber), message});
    }
    return out;
  }
  py::object texts() const {
    return PythonOf(outputs::RatingJson(*m_channel.form, m_outcome, m_from, m_to, m_steps));
  }
  py::tuple messages() const { return MessageTuple(outputs::RatingMessages(m_outcome)); }
  std::string csv() const { return outputs::RatingCsv(m_outcome); }
  const MemoryForm& form() const { return *m_channel.form; }

  py::tuple state() const {
    return py::make_tuple(1, InputState(m_channel.input), py::bytes(m_from), py::bytes(m_to), py::bytes(m_steps));
  }
  static Rating FromState(const py::tuple& s) {
    if (s.size() != 5 || s[0].cast<int>() != 1) throw py::value_error("not a pickled corvane.Rating");
    return Rating(ChannelOf(InputFromState(s[1].cast<py::tuple>())), s[2].cast<std::string>(),
                  s[3].cast<std::string>(), s[4].cast<std::string>());
  }

 private:
  Channel m_channel;
  std::string m_from, m_to, m_steps;
  RatingOutcome m_outcome;
};

Rating ComputeRatingCurve(const py::object& shape, const py::object& width, const py::object& n, const py::object& slope,
                          const py::object& side, const py::object& units, const py::object& start,
                          const py::object& stop, const py::object& steps) {
  Channel channel = ChannelForm({{0, units}, {1, shape}, {5, width}, {6, n}, {7, slope}, {9, side}});
  std::string from = OwnText(start, "start"), to = OwnText(stop, "stop"), count = OwnText(steps, "steps");
  return Rating(std::move(channel), std::move(from), std::move(to), std::move(count));
}

class Jump {
 public:
  Jump(Channel channel, std::string upstream, std::string downstream)
      : m_channel(std::move(channel)), m_upstream(std::move(upstream)), m_downstream(std::move(downstream)) {
    py::gil_scoped_release unlocked;
    m_result = LocateJump(*m_channel.form, m_upstream, m_downstream);
  }

  const JumpResult& result() const { return m_result; }
  py::object jump() const {
    if (!m_result.jump) return py::none();
    const HydraulicJump& h = *m_result.jump;
    return NamedTuple(TypesOf().jump, {Float(h.station), Float(h.depthBefore), Float(h.depthAfter),
                                       Float(h.froudeBefore), Float(h.energyLoss), Float(h.length)});
  }
  py::object texts() const { return PythonOf(outputs::JumpJson(*m_channel.form, m_result)); }
  py::tuple messages() const {
    return MessageTuple(m_result.refusal ? std::vector<Message>{*m_result.refusal} : std::vector<Message>{});
  }
  std::string report() const { return outputs::JumpText(*m_channel.form, m_result); }
  const MemoryForm& form() const { return *m_channel.form; }

  py::tuple state() const {
    return py::make_tuple(1, InputState(m_channel.input), py::bytes(m_upstream), py::bytes(m_downstream));
  }
  static Jump FromState(const py::tuple& s) {
    if (s.size() != 4 || s[0].cast<int>() != 1) throw py::value_error("not a pickled corvane.Jump");
    return Jump(ChannelOf(InputFromState(s[1].cast<py::tuple>())), s[2].cast<std::string>(), s[3].cast<std::string>());
  }

 private:
  Channel m_channel;
  std::string m_upstream, m_downstream;
  JumpResult m_result;
};

Jump LocateHydraulicJump(const py::object& shape, const py::object& length, const py::object& discharge,
                         const py::object& width, const py::object& n, const py::object& slope, const py::object& side,
                         const py::object& units, const py::object& upstream, const py::object& downstream) {
  Channel channel = ChannelForm(
      {{0, units}, {1, shape}, {3, length}, {4, discharge}, {5, width}, {6, n}, {7, slope}, {9, side}});
  std::string up = OwnText(upstream, "upstream"), down = OwnText(downstream, "downstream");
  return Jump(std::move(channel), std::move(up), std::move(down));
}

// ---------------------------------------------------------------------------------------------
// The culvert: keyword arguments as corvane-cli culvert's options (underscores for dashes; start
// and stop for --from and --to, as the rating has them), each typed as a box types it.

// The crossing's key for a keyword name; empty for none.
std::string CulvertKeyOf(std::string_view name) {
  if (name == "start") return "from";
  if (name == "stop") return "to";
  if (name == "from" || name == "to") return {};
  std::string key(name);
  std::replace(key.begin(), key.end(), '_', '-');
  return IsCulvertKey(key) ? key : std::string();
}

// A size: a number, a text, or a (span, rise) pair for a box.
std::string SizeText(const py::handle& item) {
  if ((PyTuple_Check(item.ptr()) || PyList_Check(item.ptr())) && py::len(item) == 2) {
    const py::sequence pair = py::reinterpret_borrow<py::sequence>(item);
    return OwnText(pair[0], "sizes") + "x" + OwnText(pair[1], "sizes");
  }
  return OwnText(py::reinterpret_borrow<py::object>(item), "sizes");
}

CulvertTexts CulvertTextsOf(const py::kwargs& kwargs) {
  CulvertTexts texts;
  for (const auto& [k, value] : kwargs) {
    const std::string name = py::str(k);
    const std::string key = CulvertKeyOf(name);
    if (key.empty()) throw py::type_error("culvert() got an unexpected keyword argument '" + name + "'");
    if (value.is_none()) continue;
    if (key == "credit-exit-velocity") {
      if (!PyBool_Check(value.ptr())) throw py::type_error("the value of 'credit_exit_velocity' is True or False");
      texts.set(key, value.cast<bool>() ? "true" : "false");
    } else if (key == "sizes" && !PyUnicode_Check(value.ptr())) {
      std::string list;
      for (const py::handle item : py::iter(value)) list += (list.empty() ? "" : ",") + SizeText(item);
      texts.set(key, std::move(list));
    } else {
      texts.set(key, OwnText(py::reinterpret_borrow<py::object>(value), name.c_str()));
    }
  }
  return texts;
}

class Culvert {
 public:
  Culvert(CulvertTexts texts, CulvertResult result) : m_texts(std::move(texts)), m_result(std::move(result)) {}

  const CulvertResult& result() const { return m_result; }

  // A new tuple at each read, as every result's rows.
  py::tuple rows() const {
    py::tuple out(m_result.rows.size());
    for (std::size_t i = 0; i < m_result.rows.size(); ++i) out[i] = RowObject(m_result.rows[i]);
    return out;
  }
  py::object design() const {
    if (m_result.rows.empty() || m_result.designRow >= m_result.rows.size()) return py::none();
    return RowObject(m_result.rows[m_result.designRow]);
  }
  py::object sizing() const {
    if (!m_result.design) return py::none();
    const CulvertDesign& d = *m_result.design;
    const bool box = m_result.inputs.shape == CulvertShape::Box;
    return NamedTuple(TypesOf().culvertSize,
                      {box ? None() : Float(d.size.diameter), box ? Float(d.size.span) : None(),
                       box ? Float(d.size.rise) : None(), PyLong_FromLong(d.barrels), PyBool_FromLong(d.meetsAllowable)});
  }
  py::tuple profile(std::size_t row) const {
    if (row >= m_result.rows.size()) throw py::index_error("no such row");
    const std::vector<BarrelPoint>& points = m_result.rows[row].profile;
    py::tuple out(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      const BarrelPoint& p = points[i];
      out[i] = NamedTuple(TypesOf().barrelPoint, {Float(p.station), Float(p.head), Float(p.energy), PyBool_FromLong(p.full)});
    }
    return out;
  }
  py::dict geometry() const {
    const CulvertInputs& in = m_result.inputs;
    py::dict d;
    d["units"] = std::string(UnitsCliName(in.units));
    d["shape"] = std::string(CulvertShapeName(in.shape));
    d["barrels"] = in.barrels;
    d["length"] = in.length;
    d["inlet_invert"] = in.inletInvert;
    d["outlet_invert"] = in.outletInvert;
    d["rise"] = m_result.rise > 0 ? m_result.rise : BarrelRise(in);
    d["crest"] = in.roadway ? py::object(py::float_(in.roadway->crest)) : py::object(py::none());
    return d;
  }
  py::object texts() const { return PythonOf(outputs::CulvertJson(m_result)); }
  py::tuple messages() const { return MessageTuple(outputs::CulvertMessages(m_result)); }
  std::string csv() const { return outputs::CulvertCsv(m_result); }
  std::string report() const { return outputs::CulvertText(m_result); }
  std::string crossing() const { return CrossingFileText(m_texts); }

  // Pickled by the crossing's texts, and computed again when unpickled.
  py::tuple state() const {
    py::list entries;
    for (const auto& [key, text] : m_texts.entries()) entries.append(py::make_tuple(key, text));
    return py::make_tuple(1, py::tuple(entries));
  }
  static Culvert FromState(const py::tuple& state) {
    if (state.size() != 2 || state[0].cast<int>() != 1) throw std::runtime_error("not a pickled Culvert");
    CulvertTexts texts;
    for (const py::handle entry : state[1].cast<py::tuple>()) {
      const py::tuple pair = py::reinterpret_borrow<py::tuple>(entry);
      texts.set(pair[0].cast<std::string>(), pair[1].cast<std::string>());
    }
    return Compute(std::move(texts));
  }
  // The crossing read and computed; a usage error raises ValueError.
  static Culvert Compute(CulvertTexts texts) {
    const CulvertReading reading = ReadCulvertInputs(texts);
    if (!reading.usageError.empty()) throw py::value_error(reading.usageError);
    CulvertResult result;
    if (reading.refusal) {
      result.refusal = reading.refusal;
    } else {
      py::gil_scoped_release unlocked;
      result = ComputeCulvert(reading.inputs);
    }
    return Culvert(std::move(texts), std::move(result));
  }

 private:
  static py::object RowObject(const CulvertRow& r) {
    const bool done = r.computed();
    const auto number = [done](double v) { return done ? Float(v) : None(); };
    return NamedTuple(TypesOf().culvertRow,
                      {Float(r.totalDischarge), number(r.culvertDischarge), number(r.roadDischarge),
                       number(r.headwaterElevation), number(r.headwaterDepth), number(r.inletControlDepth),
                       done ? OptionalFloat(r.outletControlDepth) : None(), number(r.fullFlowOutletControlDepth),
                       done ? Str(CulvertControlWord(r.control)) : None(), done ? Str(r.flowType) : None(),
                       done ? OptionalFloat(r.normalDepth) : None(), number(r.criticalDepth), number(r.outletDepth),
                       number(r.outletVelocity), number(r.tailwaterDepth), number(r.tailwaterVelocity),
                       number(r.hwOverRise), done ? PyBool_FromLong(r.fullFlowOutsideRange) : None(),
                       r.message ? Str(r.message->title) : None()});
  }

  CulvertTexts m_texts;
  CulvertResult m_result;
};

Culvert ComputeCulvertCrossing(const py::kwargs& kwargs, bool design) {
  CulvertTexts texts = CulvertTextsOf(kwargs);
  if (design && texts.get("allowable-elevation").empty() && texts.get("allowable-hw-over-rise").empty())
    throw py::value_error("design() needs allowable_elevation or allowable_hw_over_rise");
  return Culvert::Compute(std::move(texts));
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
    return std::make_unique<Profile>(std::move(input), Summarize(form, false));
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
        // Reading millions of cases takes seconds: the program's other threads (a timer that
        // interrupts, a progress display) get their turn meanwhile, as under the interpreter.
        if ((i + 1) % (kAnnounce * 16) == 0) {
          py::gil_scoped_release breathe;
          std::this_thread::yield();
        }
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
py::list SweepMappings(const py::object& cases, int jobs) {
  CheckJobs(jobs);
  // A snapshot: the values' __float__ (or another thread) may change the caller's list, and the
  // tuple holds every case for as long as the sweep reads it.
  py::object snapshot = Own(PySequence_Tuple(cases.ptr()));
  const std::size_t count = static_cast<std::size_t>(PyTuple_GET_SIZE(snapshot.ptr()));
  return RunSweep(count, [&](std::size_t i, SweepCase& out) {
    PyObject* item = PyTuple_GET_ITEM(snapshot.ptr(), static_cast<Py_ssize_t>(i));
    if (!PyDict_Check(item)) {
      out.error = "a case is a dict of the compute options";
      return;
    }
    PyObject *borrowedKey, *borrowedValue;
    Py_ssize_t pos = 0;
    while (PyDict_Next(item, &pos, &borrowedKey, &borrowedValue)) {
      // Held while read: the value's own code may take them out of the dict.
      const py::object key = py::reinterpret_borrow<py::object>(borrowedKey);
      const py::object value = py::reinterpret_borrow<py::object>(borrowedValue);
      Py_ssize_t size = 0;
      const char* name = PyUnicode_Check(key.ptr()) ? PyUnicode_AsUTF8AndSize(key.ptr(), &size) : nullptr;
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
      if (const auto fault = ReadField(value.ptr(), kFieldNames[index], out.fields[static_cast<std::size_t>(index)])) {
        out.error = fault->what;
        return;
      }
    }
  }, jobs);
}

// Cases as columns of equal length, a table's (None for a missing value: an empty box).
py::list SweepColumns(const std::vector<std::string>& names, const py::sequence& given, std::size_t count, int jobs) {
  CheckJobs(jobs);
  std::vector<int> indexes;
  for (const std::string& name : names) {
    const int index = FieldIndex(name);
    if (index < 0) Raise(PyExc_ValueError, "unknown option " + outputs::Quoted(name));
    indexes.push_back(index);
  }
  std::vector<py::object> columns;  // snapshots, as a list of cases is taken
  for (const py::handle column : given) {
    columns.push_back(Own(PySequence_Tuple(column.ptr())));
    if (static_cast<std::size_t>(PyTuple_GET_SIZE(columns.back().ptr())) != count)
      throw py::value_error("the columns differ in length");
  }
  if (columns.size() != indexes.size()) throw py::value_error("a column for each name");
  return RunSweep(count, [&](std::size_t i, SweepCase& out) {
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const int index = indexes[c];
      if (const auto fault = ReadField(PyTuple_GET_ITEM(columns[c].ptr(), static_cast<Py_ssize_t>(i)),
                                       kFieldNames[index], out.fields[static_cast<std::size_t>(index)])) {
        out.error = fault->what;
        return;
      }
    }
  }, jobs);
}

// ---------------------------------------------------------------------------------------------
// The results as columns, one value per profile, made from the numbers each profile holds: the
// columns of corvane-cli's batch CSV, numbers as float64 (NaN where the CSV field is empty), the
// words as lists of str (None where empty).

py::dict SummaryColumns(const py::sequence& given) {
  const py::object results = Own(PySequence_Tuple(given.ptr()));
  const auto count = static_cast<std::size_t>(PyTuple_GET_SIZE(results.ptr()));
  std::vector<Profile*> profiles(count);
  for (std::size_t i = 0; i < count; ++i)
    profiles[i] = &py::cast<Profile&>(PyTuple_GET_ITEM(results.ptr(), static_cast<Py_ssize_t>(i)));

  py::dict out;
  auto words = [&](const char* name, auto word, bool emptyIsMissing = true) {
    py::list column(count);
    for (std::size_t i = 0; i < count; ++i) {
      const std::string& w = word(*profiles[i]);
      column[i] = w.empty() && emptyIsMissing ? py::object(py::none()) : Own(Str(w));
    }
    out[name] = column;
  };
  auto numbers = [&](const char* name, auto value) {
    py::array_t<double> column(static_cast<py::ssize_t>(count));
    double* data = column.mutable_data();
    for (std::size_t i = 0; i < count; ++i) data[i] = value(*profiles[i]);
    out[name] = column;
  };
  static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  words("units", [](Profile& p) -> const std::string& { return p.summary().units; });
  words("shape", [](Profile& p) -> const std::string& { return p.summary().shape; });
  words("title", [](Profile& p) -> const std::string& { return p.summary().title; });
  for (std::size_t b = 0; b < 7; ++b)
    numbers(outputs::kBoxOptionNames[b].data(), [b](Profile& p) { return p.summary().boxes[b]; });
  constexpr const char* kDepthNames[4] = {"normalDepth", "normalArea", "criticalDepth", "criticalArea"};
  for (std::size_t d = 0; d < 4; ++d)
    numbers(kDepthNames[d], [d](Profile& p) { return p.summary().depths[d].value_or(kNaN); });
  words("controlLocation", [](Profile& p) -> const std::string& { return p.summary().control; });
  {
    py::array_t<std::int64_t> column(static_cast<py::ssize_t>(count));
    std::int64_t* data = column.mutable_data();
    for (std::size_t i = 0; i < count; ++i) data[i] = static_cast<std::int64_t>(profiles[i]->summary().rowCount());
    out["rows"] = column;
  }
  constexpr const char* kEndNames[kGridCols] = {"endDistance", "endDepth",    "endEnergy", "endArea",
                                                "endVelocity", "endTop",      "endFM"};
  for (std::size_t c = 0; c < static_cast<std::size_t>(kGridCols); ++c)
    numbers(kEndNames[c], [c](Profile& p) {
      const Summary& s = p.summary();
      return s.rowCount() ? s.value(s.rowCount() - 1, c) : kNaN;
    });
  std::vector<std::string> titles(count);
  for (std::size_t i = 0; i < count; ++i)
    if (profiles[i]->error().empty())  // a usage error is the error column's, as in the batch CSV
      for (const Message& m : profiles[i]->summary().messages) titles[i] += (titles[i].empty() ? "" : "; ") + m.title;
  // No message is an empty text, as the batch CSV's field is; no error is missing.
  std::size_t next = 0;
  words("messages", [&](Profile&) -> const std::string& { return titles[next++]; }, false);
  words("error", [](Profile& p) -> const std::string& { return p.error(); });
  return out;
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
  types.culvertRow = namedTuple(
      "CulvertRow", {"total_discharge", "culvert_discharge", "road_discharge", "headwater_elevation", "headwater_depth",
                     "inlet_control_depth", "outlet_control_depth", "full_flow_outlet_control_depth", "control",
                     "flow_type", "normal_depth", "critical_depth", "outlet_depth", "outlet_velocity",
                     "tailwater_depth", "tailwater_velocity", "hw_over_rise", "full_flow_outside_range", "message"});
  types.culvertSize = namedTuple("CulvertSize", {"diameter", "span", "rise", "barrels", "meets_allowable"});
  types.barrelPoint = namedTuple("BarrelPoint", {"station", "head", "energy", "full"});
  m.attr("CulvertRow") = types.culvertRow;
  m.attr("CulvertSize") = types.culvertSize;
  m.attr("BarrelPoint") = types.barrelPoint;
  m.attr("Message") = types.message;
  m.attr("Row") = types.row;
  m.attr("AnalysisRow") = types.analysisRow;
  m.attr("Analysis") = types.analysis;
  m.attr("RatingRow") = types.ratingRow;
  m.attr("HydraulicJump") = types.jump;

  py::tuple shapes(corvane::kShapeFacts.size());
  for (std::size_t i = 0; i < corvane::kShapeFacts.size(); ++i) shapes[i] = py::str(std::string(corvane::kShapeFacts[i].cliName));
  m.attr("SHAPES") = shapes;

  py::class_<Profile>(m, "Profile", R"doc(A computed or opened profile, as the window shows it.

Numbers are in the case's units (units: "english", ft and ft3/s, or "si", m and m3/s). Every read of
rows, texts, messages or analysis makes new immutable objects (tuples) or a new dict: nothing is kept
beyond the read. A pickled Profile is made again from its inputs (an opened one from its profile
file), and == compares what the profiles show.)doc")
      .def_property_readonly("normal_depth", [](Profile& p) { return Depth(p, 0); },
                             "The normal depth (ft or m); None where the window shows ---- or nothing, and beyond a "
                             "conduit's full-flow capacity (see beyond_capacity).")
      .def_property_readonly("normal_area", [](Profile& p) { return Depth(p, 1); },
                             "The flow area at the normal depth (ft2 or m2); None where the window shows ---- or nothing.")
      .def_property_readonly("beyond_capacity", [](Profile& p) { return p.summary().fullFlowCapacity.has_value(); },
                             "True where the discharge exceeds a conduit's full-flow capacity: it flows full, under "
                             "pressure, and normal_depth is None.")
      .def_property_readonly("full_flow_capacity", [](Profile& p) { return p.summary().fullFlowCapacity; },
                             "That capacity (ft3/s or m3/s) where the discharge exceeds it; None otherwise.")
      .def_property_readonly("critical_depth", [](Profile& p) { return Depth(p, 2); },
                             "The critical depth (ft or m); None without a result.")
      .def_property_readonly("critical_area", [](Profile& p) { return Depth(p, 3); },
                             "The flow area at the critical depth (ft2 or m2); None without a result.")
      .def_property_readonly("control", [](Profile& p) { return WordOrNone(p.summary().control); },
                             "Where the control lies: \"upstream\" or \"downstream\"; None without a result.")
      .def_property_readonly("units", [](Profile& p) { return WordOrNone(p.summary().units); },
                             "\"english\" (ft, ft3/s) or \"si\" (m, m3/s); None for a case that could not be read.")
      .def_property_readonly("shape", [](Profile& p) { return WordOrNone(p.summary().shape); },
                             "The shape, one of SHAPES; None when none was chosen.")
      .def_property_readonly("title", [](Profile& p) { return WordOrNone(p.summary().title); },
                             "The channel's title, as the report and the profile file show it.")
      .def_property_readonly("crown", &CrownOf,
                             "The height of a closed conduit's crown above its invert (ft or m); None for an open "
                             "channel.")
      .def_property_readonly("inputs", &InputNumbers,
                             "The number each box reads, keyed by compute's names (length, discharge, width, n, "
                             "slope, control, side), in the case's units; None for an empty box.")
      .def_property_readonly("rows", &Profile::rows,
                             "The table as a tuple of Row: the engine's values of a compute, the file's own of an "
                             "opened profile.")
      .def_property_readonly("texts", &Profile::texts,
                             "A new dict of corvane-cli's JSON (compute --format json, analysis included) at each read.")
      .def_property_readonly("messages", [](Profile& p) { return MessageTuple(p.summary().messages); },
                             "The Message tuples the window showed, line breaks as \\n.")
      .def_property_readonly("analysis", &Profile::analysis,
                             "The long-section analysis (None without a profile). For an opened file it is the "
                             "engine's reading of the file's depth texts, as the program's long section draws it.")
      .def_property_readonly("error", [](const Profile& p) { return WordOrNone(p.error()); },
                             "The usage error of a sweep's case that could not be computed; None otherwise.")
      .def("to_flo", &Profile::flo,
           "The bytes of the profile file the window would save (Windows-1252); None when there is no profile.")
      .def("_save", [](const Profile& p, const std::filesystem::path& path) { return MessageTuple(p.save(path)); },
           py::arg("path"))
      .def("to_csv", &Profile::csv, "What the window's Export Table as CSV writes (the inputs, the results, the table), as corvane-cli's csv format.")
      .def(py::pickle([](const Profile& p) { return p.state(); },
                      [](const py::tuple& state) { return Profile::FromState(state); }));

  py::class_<Rating>(m, "Rating", R"doc(A rating curve: rows (RatingRow tuples), texts (corvane-cli's JSON) and messages.

Discharges in ft3/s or m3/s, depths in ft or m, areas in ft2 or m2, velocities in ft/s or m/s.)doc")
      .def_property_readonly("rows", &Rating::rows, "The table as a tuple of RatingRow.")
      .def_property_readonly("texts", &Rating::texts, "A new dict of corvane-cli rating's JSON at each read.")
      .def_property_readonly("messages", &Rating::messages, "The Message tuples the program showed.")
      .def_property_readonly("units", [](const Rating& r) { return WordOrNone(corvane::outputs::UnitsName(r.form())); },
                             "\"english\" or \"si\".")
      .def_property_readonly("shape", [](const Rating& r) { return WordOrNone(corvane::outputs::ShapeName(r.form())); },
                             "The shape, one of SHAPES.")
      .def("to_csv", &Rating::csv, "The rating table, as corvane-cli rating's csv format.")
      .def(py::pickle([](const Rating& r) { return r.state(); },
                      [](const py::tuple& state) { return Rating::FromState(state); }));

  py::class_<Jump>(m, "Jump", R"doc(A hydraulic jump between a gate and the tailwater, as corvane-cli jump.)doc")
      .def_property_readonly("outcome",
                             [](const Jump& j) -> py::object {
                               if (j.result().refusal) return py::none();
                               return py::str(std::string(corvane::JumpOutcomeWord(j.result().outcome)));
                             },
                             "\"jump\", \"swept out\" or \"drowned\"; None when refused (see messages).")
      .def_property_readonly("jump", &Jump::jump, "Where the jump stands, a HydraulicJump; None without one.")
      .def_property_readonly("critical_depth",
                             [](const Jump& j) -> std::optional<double> {
                               if (j.result().refusal) return std::nullopt;
                               return j.result().criticalDepth;
                             },
                             "The critical depth (ft or m); None when refused.")
      .def_property_readonly("normal_depth",
                             [](const Jump& j) -> std::optional<double> {
                               if (j.result().refusal || !j.result().normalDepth) return std::nullopt;
                               return *j.result().normalDepth;
                             },
                             "The normal depth (ft or m); None when refused or on an adverse slope.")
      .def_property_readonly("units", [](const Jump& j) { return WordOrNone(corvane::outputs::UnitsName(j.form())); },
                             "\"english\" or \"si\".")
      .def_property_readonly("texts", &Jump::texts, "A new dict of corvane-cli jump's JSON at each read.")
      .def_property_readonly("messages", &Jump::messages, "The Message tuples the program showed.")
      .def("report", &Jump::report, "The outcome as corvane-cli jump's text format.")
      .def(py::pickle([](const Jump& j) { return j.state(); },
                      [](const py::tuple& state) { return Jump::FromState(state); }));

  // The commands with their inputs in a fixed order; the package gives them their keywords.
  m.def("compute", &Compute);
  m.def("open", &Open);
  m.def("open_bytes", [](std::string bytes) { return Profile::Opened(std::move(bytes)); });
  m.def("rating", &ComputeRatingCurve);
  m.def("jump", &LocateHydraulicJump);
  m.def("sweep_mappings", &SweepMappings);
  m.def("sweep_columns", &SweepColumns);
  m.def("summary_columns", &SummaryColumns);
  py::class_<Culvert>(m, "Culvert", R"doc(A road crossing's culvert table, as corvane-cli culvert computes it.

rows are CulvertRow tuples, one per total discharge (ascending); design the design discharge's row;
sizing the size a design() chose (None otherwise); texts the dict of corvane-cli culvert's JSON;
messages the Message tuples; geometry the numbers the barrel is drawn with.)doc")
      .def_property_readonly("rows", &Culvert::rows)
      .def_property_readonly("design", &Culvert::design)
      .def_property_readonly("sizing", &Culvert::sizing)
      .def_property_readonly("design_row", [](const Culvert& c) -> py::object {
        if (c.result().rows.empty()) return py::none();
        return py::int_(c.result().designRow);
      })
      .def_property_readonly("geometry", &Culvert::geometry)
      .def_property_readonly("texts", &Culvert::texts)
      .def_property_readonly("messages", &Culvert::messages)
      .def("profile", &Culvert::profile, py::arg("row"),
           "The barrel's surface at a row: BarrelPoint tuples (station from the inlet, head and energy above the invert, full), inlet first.")
      .def("to_csv", &Culvert::csv, "The table, as corvane-cli culvert's csv format.")
      .def("report", &Culvert::report, "The crossing and its table, as corvane-cli culvert's text format.")
      .def("to_crossing", &Culvert::crossing, "The crossing file of the crossing as given, which corvane-cli culvert --input reads.")
      .def(py::pickle([](const Culvert& c) { return c.state(); },
                      [](const py::tuple& state) { return Culvert::FromState(state); }));
  // The package gives them their keywords and signatures.
  m.def("culvert", [](const py::kwargs& kwargs) { return ComputeCulvertCrossing(kwargs, false); });
  m.def("design", [](const py::kwargs& kwargs) { return ComputeCulvertCrossing(kwargs, true); });
}
