// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/culvertwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

#include "engine/format.h"
#include "engine/shape.h"
#include "engine/texts.h"
#include "files/crossingfile.h"
#include "form/viewanalyses.h"
#include "files/qt/qsavefile.h"
#include "messages/catalogue.h"
#include "report/drawingpage.h"
#include "widgets/analysiswindow.h"
#include "widgets/inputbox.h"
#include "widgets/messagebox.h"
#include "widgets/platform.h"
#include "widgets/statushelp.h"
#include "widgets/twips.h"
#include "windows/culvertdrawing.h"
#include "windows/drawing.h"

namespace corvane::windows {
namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string S(const QString& s) { return s.toStdString(); }

// What a box lets through: the beginnings of a number the box reader takes, and for the sizes a
// comma list of them (SPANxRISE for boxes).
enum class Filter { Positive, Signed, Whole, Sizes };

struct BoxSpec {
  const char* key;
  const char* caption;
  const char* help;
  Filter filter = Filter::Positive;
};

// The unit a box's caption names, in the units chosen.
enum class Unit { None, Length, Discharge, Velocity };
Unit UnitOf(std::string_view key) {
  for (std::string_view k : {"discharge", "from", "to"})
    if (key == k) return Unit::Discharge;
  if (key == "tailwater-velocity") return Unit::Velocity;
  for (std::string_view k : {"n", "ke", "barrels", "steps", "channel-side", "channel-n", "channel-slope",
                             "weir-coefficient", "allowable-hw-over-rise"})
    if (key == k) return Unit::None;
  return Unit::Length;
}

QString UnitText(Unit unit, UnitSystem units) {
  switch (unit) {
    case Unit::None: return {};
    case Unit::Length: return Q(LengthUnit(units));
    case Unit::Discharge: return Q(DischargeUnit(units));
    case Unit::Velocity: return Q(LengthUnit(units)) + QStringLiteral("/s");
  }
  return {};
}

struct GroupSpec {
  const char* name;
  const char* title;
  std::vector<BoxSpec> boxes;
};

// The tailwater's four kinds, in the order of the list.
enum class TailwaterChoice { Free, Depth, Elevation, Channel };
constexpr const char* kTailwaterCaptions[] = {"Free outfall", "Constant depth", "Constant elevation",
                                              "Downstream channel"};

constexpr CulvertShape kShapes[] = {CulvertShape::Circular, CulvertShape::Box, CulvertShape::Elongated};

// The boxes each choice uses.
bool InUse(std::string_view key, CulvertShape shape, TailwaterChoice tw) {
  if (key == "diameter") return shape != CulvertShape::Box;
  if (key == "span" || key == "rise") return shape == CulvertShape::Box;
  if (key == "side") return shape == CulvertShape::Elongated;
  if (key == "tailwater-depth") return tw == TailwaterChoice::Depth;
  if (key == "tailwater-elevation") return tw == TailwaterChoice::Elevation;
  if (key == "tailwater-velocity") return tw == TailwaterChoice::Depth || tw == TailwaterChoice::Elevation;
  if (key.substr(0, 8) == "channel-") return tw == TailwaterChoice::Channel;
  return true;
}

const std::vector<GroupSpec>& Groups() {
  static const std::vector<GroupSpec> groups = {
      {"grpBarrel", "Barrel",
       {{"diameter", "&Diameter", "The barrel's diameter (circular and elongated)."},
        {"span", "Span", "The box's inside width."},
        {"rise", "Rise", "The box's inside height."},
        {"side", "Side Height", "The elongated barrel's straight sides: its rise is the diameter plus this."},
        {"barrels", "&Barrels", "How many identical barrels side by side (1 to 99).", Filter::Whole},
        {"n", "&Manning's n", "Manning's n of the barrel."}}},
      {"grpInlet", "Inlet", {{"ke", "&ke", "The entrance loss coefficient; empty: the inlet type's."}}},
      {"grpSite", "Site",
       {{"length", "&Length", "The barrel's length."},
        {"inlet-invert", "Inlet Invert", "The invert elevation at the inlet.", Filter::Signed},
        {"outlet-invert", "Outlet Invert", "The invert elevation at the outlet (above the inlet: an adverse barrel).",
         Filter::Signed}}},
      {"grpTailwater", "Tailwater",
       {{"tailwater-depth", "Depth", "The tailwater depth above the outlet invert."},
        {"tailwater-elevation", "Elevation", "The tailwater's elevation (below the outlet invert: a free outfall).",
         Filter::Signed},
        {"tailwater-velocity", "Velocity", "The tailwater's velocity, credited against the exit loss if chosen."},
        {"channel-width", "Bottom Width", "The downstream channel's bottom width; its normal depth is the tailwater."},
        {"channel-side", "Side Slope", "The downstream channel's side slope (horizontal to 1 vertical)."},
        {"channel-n", "Channel n", "The downstream channel's Manning's n."},
        {"channel-slope", "Channel Slope", "The downstream channel's bed slope."}}},
      {"grpRoadway", "Roadway",
       {{"crest", "&Crest", "The road's crest elevation; empty: no overtopping.", Filter::Signed},
        {"crest-length", "Crest Length", "The length of road that overtops."},
        {"weir-coefficient", "Weir Coefficient", "The road's weir coefficient; empty: 3.0 in English units, 0.552 times that in SI."}}},
      {"grpDischarges", "Discharges",
       {{"discharge", "Desi&gn", "The design discharge, always one of the rows."},
        {"from", "&From", "The smallest discharge of the range."},
        {"to", "To", "The largest discharge of the range."},
        {"steps", "Steps", "How many equal steps lie between From and To (1 to 1000; empty: 10).", Filter::Whole}}},
      {"grpDesign", "Design (optional)",
       {{"allowable-elevation", "Allowable Elev.",
         "Size the barrel: the highest headwater elevation allowed at the design discharge.", Filter::Signed},
        {"allowable-hw-over-rise", "Allowable HW/D", "Size the barrel: the largest headwater over rise allowed."},
        {"sizes", "Sizes", "The sizes to try, a comma list (SPANxRISE for boxes); empty: the standard sizes.",
         Filter::Sizes}}},
  };
  return groups;
}

QValidator* NewValidator(Filter filter, QObject* parent) {
  const char* pattern = "[0-9]*\\.?[0-9]*";
  switch (filter) {
    case Filter::Positive: break;
    case Filter::Signed: pattern = "-?[0-9]*\\.?[0-9]*"; break;
    case Filter::Whole: pattern = "[0-9]{0,4}"; break;
    case Filter::Sizes: pattern = "[0-9., xX]*"; break;
  }
  return new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(pattern)), parent);
}

QString MessageLines(const Message& m) { return Q(m.text).replace(QLatin1Char('\r'), QLatin1Char('\n')); }

QStringList Cells(const CulvertRow& row) {
  QStringList out;
  for (const std::string& cell : CulvertCells(row)) out << Q(cell);
  return out;
}

}  // namespace

CulvertWindow::CulvertWindow(QWidget* parent, QPrinter& printer)
    : QDialog(parent),
      m_printer(printer),
      m_dialogRunner(&widgets::ExecFileDialog),
      m_printDialog(&widgets::ShowPrintDialog) {
  widgets::SetUpAnalysisWindow(this, QStringLiteral("frmCulvert"), QStringLiteral("Culvert"));

  auto* layout = new QVBoxLayout(this);
  // The groups scroll on a screen too small for all of them, so that the window fits any screen.
  auto* inputs = new QScrollArea(this);
  inputs->setObjectName(QStringLiteral("scrInputs"));
  inputs->setFrameShape(QFrame::NoFrame);
  inputs->setWidgetResizable(true);
  inputs->setWidget(makeInputs());
  inputs->setMinimumHeight(widgets::TwipsToPx(1200));
  inputs->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  layout->addWidget(inputs);
  m_drawing = new DrawingView(this);
  m_drawing->setObjectName(QStringLiteral("grfCulvert"));
  m_drawing->setMinimumHeight(widgets::TwipsToPx(2250));
  layout->addWidget(m_drawing, 3);
  m_summary = new QLabel(this);
  m_summary->setObjectName(QStringLiteral("lblSummary"));
  m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
  m_summary->setWordWrap(true);
  layout->addWidget(m_summary);
  makeTable();
  layout->addWidget(m_table, 2);
  layout->addLayout(makeButtons());
  m_help = widgets::AddStatusLine(this, layout, m_status);
  describeParts();
  fillInlets();
  showInUse();
  showUnits();
  showResult();

  // F9 calculates this window's crossing, as it computes the main window's profile there.
  widgets::AddAnalysisKeys(this, [this] { calculate(); }, [this] { printCulvert(); });
  widgets::PrepareAnalysisWindow(this, widgets::TwipsSize(16500, 14400), widgets::TwipsSize(10500, 7500));
  m_boxes.at("diameter")->setFocus();
}

QWidget* CulvertWindow::makeInputs() {
  auto* inputs = new QWidget;
  auto* grid = new QGridLayout(inputs);
  grid->setContentsMargins(0, 0, 0, 0);
  const auto combo = [this](const char* name, QFormLayout* form, const QString& caption) {
    auto* c = new QComboBox(this);
    c->setObjectName(QString::fromLatin1(name));
    // Sized by a few characters rather than the longest item, so that the five columns share the
    // width evenly and none is squeezed to nothing; the list opens as wide as its items.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(8);
    auto* label = new QLabel(caption, this);
    label->setBuddy(c);
    form->addRow(label, c);
    return c;
  };
  std::map<std::string, QGroupBox*, std::less<>> groups;
  for (const GroupSpec& spec : Groups()) {
    auto* group = new QGroupBox(QString::fromUtf8(spec.title), this);
    group->setObjectName(QString::fromLatin1(spec.name));
    auto* form = new QFormLayout(group);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    const std::string_view name = spec.name;
    if (name == "grpBarrel") {
      m_units = combo("cboUnits", form, QStringLiteral("&Units"));
      for (UnitSystem u : {UnitSystem::English, UnitSystem::SI}) m_units->addItem(Q(UnitsHeading(u)), Q(UnitsCliName(u)));
      m_shape = combo("cboShape", form, QStringLiteral("S&hape"));
      for (CulvertShape s : kShapes) m_shape->addItem(Q(CulvertShapeCaption(s)), Q(CulvertShapeName(s)));
    } else if (name == "grpInlet") {
      m_inlet = combo("cboInlet", form, QStringLiteral("Inle&t"));
      m_inlet->setMinimumContentsLength(12);
    } else if (name == "grpTailwater") {
      m_tailwater = combo("cboTailwater", form, QStringLiteral("Tail&water"));
      for (const char* caption : kTailwaterCaptions) m_tailwater->addItem(QString::fromLatin1(caption));
    }
    for (const BoxSpec& b : spec.boxes) {
      auto* box = new widgets::InputBox(40, this);
      box->setObjectName(QStringLiteral("txt") + QString::fromLatin1(b.key));
      box->setValidator(NewValidator(b.filter, box));
      box->setMaxLength(b.filter == Filter::Sizes ? 400 : 40);
      // Room for a number such as 1000.00 or 0.013 however narrow the window.
      box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000.000")) + widgets::TwipsToPx(90));
      auto* label = new QLabel(QString::fromUtf8(b.caption), this);
      label->setBuddy(box);
      form->addRow(label, box);
      connect(box, &widgets::InputBox::enterPressed, this, &CulvertWindow::calculate);
      m_boxes.emplace(b.key, box);
      m_captions.emplace(b.key, label);
    }
    if (name == "grpTailwater") {
      m_credit = new QCheckBox(QStringLiteral("Credit its &velocity"), this);
      m_credit->setObjectName(QStringLiteral("chkCreditExitVelocity"));
      form->addRow(m_credit);
    } else if (name == "grpDischarges") {
      m_calculate = widgets::NewButton(this, "cmdCalculate", QStringLiteral("C&alculate"));
      connect(m_calculate, &QPushButton::clicked, this, &CulvertWindow::calculate);
      form->addRow(m_calculate);
    }
    groups.emplace(spec.name, group);
  }
  // Five columns in the order Tab takes them: the barrel; inlet and site; the tailwater; roadway
  // and discharges; the design.
  grid->addWidget(groups.at("grpBarrel"), 0, 0, 2, 1);
  grid->addWidget(groups.at("grpInlet"), 0, 1);
  grid->addWidget(groups.at("grpSite"), 1, 1);
  grid->addWidget(groups.at("grpTailwater"), 0, 2, 2, 1);
  grid->addWidget(groups.at("grpRoadway"), 0, 3);
  grid->addWidget(groups.at("grpDischarges"), 1, 3);
  grid->addWidget(groups.at("grpDesign"), 0, 4, 2, 1, Qt::AlignTop);
  for (int c = 0; c < 5; ++c) grid->setColumnStretch(c, 1);

  connect(m_shape, &QComboBox::currentIndexChanged, this, [this] {
    fillInlets();
    showInUse();
  });
  connect(m_tailwater, &QComboBox::currentIndexChanged, this, &CulvertWindow::showInUse);
  connect(m_units, &QComboBox::currentIndexChanged, this, &CulvertWindow::showUnits);
  connect(m_inlet, &QComboBox::currentIndexChanged, this, [this] {
    // The type's own ke, shown where the box is left empty.
    const InletType* t = InletTypeByName(S(m_inlet->currentData().toString()));
    m_boxes.at("ke")->setPlaceholderText(t ? QString::number(t->ke) : QString());
  });
  return inputs;
}

void CulvertWindow::makeTable() {
  m_table = new QTableWidget(0, 0, this);
  m_table->setObjectName(QStringLiteral("grdCulvert"));
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_table->setSelectionMode(QAbstractItemView::SingleSelection);
  m_table->verticalHeader()->setVisible(false);
  m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + widgets::TwipsToPx(75));
  m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  m_table->setMinimumHeight(widgets::TwipsToPx(1200));
  m_table->setTabKeyNavigation(false);
  connect(m_table, &QTableWidget::currentCellChanged, this, [this](int row) {
    if (row < 0 || !hasResult()) return;
    const CulvertResult& r = m_result;
    m_drawing->setDrawing([r, row](QPainter& p, const QRectF& rect) {
      DrawCulvert(p, rect, r, static_cast<std::size_t>(row));
    });
  });
}

QHBoxLayout* CulvertWindow::makeButtons() {
  return widgets::NewButtonRow(this, {
      {&m_open, "cmdOpen", QStringLiteral("Ope&n..."), [this] { openCrossing(); }},
      {&m_save, "cmdSave", QStringLiteral("&Save..."), [this] { saveCrossing(); }},
      {&m_print, "cmdPrint", QStringLiteral("&Print..."), [this] { printCulvert(); }},
      {&m_image, "cmdSaveImage", QStringLiteral("Save &Image..."), [this] { saveImage(); }},
      {&m_csv, "cmdExportCsv", QStringLiteral("&Export CSV..."), [this] { exportCsv(); }},
      {&m_copy, "cmdCopy", QStringLiteral("C&opy"), [this] { copyTable(); }},
      {&m_close, "cmdClose", QStringLiteral("Close"), [this] { reject(); }},
  });
}

void CulvertWindow::describeParts() {
  const auto help = [this](QWidget* w, const char* text, bool children = false) { m_help->setHelp(w, text, children); };
  for (const GroupSpec& g : Groups())
    for (const BoxSpec& b : g.boxes) help(m_boxes.at(b.key), b.help);
  help(m_units, "English units (ft, cfs) or SI units (m, m³/s).");
  help(m_shape, "The barrel's shape.");
  help(m_inlet, "The inlet's type, from the culvert manual's table; it gives ke unless typed.");
  help(m_tailwater, "What stands at the outlet: nothing, a depth or elevation, or a channel's normal depth.");
  help(m_credit, "Exit loss (V² − Vd²)/2g, crediting the tailwater's velocity, rather than V²/2g.");
  help(m_calculate, "Calculate the headwater and the control for every discharge.");
  help(m_drawing, "The performance curve, and the barrel at the row chosen in the table.");
  help(m_table, "One row per discharge; choose a row to draw its barrel. Grey: outside the full-flow method's range.",
       true);
  help(m_open, "Open a crossing saved before.");
  help(m_save, "Save the crossing as typed to a file, which corvane-cli reads too.");
  help(m_print, "Print the drawings and the table on one page.");
  help(m_image, "Save the drawings as a PNG or SVG image.");
  help(m_csv, "Save the table as a CSV file.");
  help(m_copy, "Copy the table to the clipboard.");
  help(m_close, "Close the culvert.");
}

void CulvertWindow::showMessage(const Message& message) { widgets::ShowMessageBox(this, message); }

// The shape's rows of the inlet table, keeping the one chosen when it is the shape's too.
void CulvertWindow::fillInlets() {
  const QString chosen = m_inlet->currentData().toString();
  const CulvertShape shape = kShapes[std::max(0, m_shape->currentIndex())];
  const QSignalBlocker quiet(m_inlet);
  m_inlet->clear();
  for (const InletType& t : kInletTypes)
    if (t.shape == shape) m_inlet->addItem(Q(t.caption), Q(t.cliName));
  m_inlet->setCurrentIndex(std::max(0, m_inlet->findData(chosen)));
  const InletType* t = InletTypeByName(S(m_inlet->currentData().toString()));
  m_boxes.at("ke")->setPlaceholderText(t ? QString::number(t->ke) : QString());
}

void CulvertWindow::showInUse() {
  const CulvertShape shape = kShapes[std::max(0, m_shape->currentIndex())];
  const auto tw = static_cast<TailwaterChoice>(std::max(0, m_tailwater->currentIndex()));
  for (const auto& [key, box] : m_boxes) {
    const bool use = InUse(key, shape, tw);
    box->setEnabled(use);
    m_captions.at(key)->setEnabled(use);
  }
  m_credit->setEnabled(tw != TailwaterChoice::Free);
}

// Each caption with the unit of its box in the units chosen.
void CulvertWindow::showUnits() {
  const UnitSystem units = m_units->currentIndex() == 1 ? UnitSystem::SI : UnitSystem::English;
  for (const GroupSpec& g : Groups())
    for (const BoxSpec& b : g.boxes) {
      const QString unit = UnitText(UnitOf(b.key), units);
      m_captions.at(b.key)->setText(QString::fromUtf8(b.caption) + (unit.isEmpty() ? QString() : QStringLiteral(", ") + unit));
    }
}

void CulvertWindow::setTexts(const CulvertTexts& texts) {
  const auto pick = [](QComboBox* c, std::string_view name) {
    if (name.empty()) return;
    const int i = c->findData(Q(name));
    if (i >= 0) c->setCurrentIndex(i);
  };
  pick(m_units, texts.get("units"));
  pick(m_shape, texts.get("shape"));
  fillInlets();
  pick(m_inlet, texts.get("inlet"));
  for (auto& [key, box] : m_boxes) box->setText(Q(texts.get(key)));
  TailwaterChoice tw = TailwaterChoice::Free;
  if (!texts.get("channel-width").empty() || !texts.get("channel-n").empty()) tw = TailwaterChoice::Channel;
  else if (!texts.get("tailwater-elevation").empty()) tw = TailwaterChoice::Elevation;
  else if (!texts.get("tailwater-depth").empty()) tw = TailwaterChoice::Depth;
  m_tailwater->setCurrentIndex(static_cast<int>(tw));
  const std::string_view credit = texts.get("credit-exit-velocity");
  m_credit->setChecked(credit == "true" || credit == "yes" || credit == "1");
  showInUse();
}

CulvertTexts CulvertWindow::texts() const {
  CulvertTexts t;
  const CulvertShape shape = kShapes[std::max(0, m_shape->currentIndex())];
  const auto tw = static_cast<TailwaterChoice>(std::max(0, m_tailwater->currentIndex()));
  t.set("units", S(m_units->currentData().toString()));
  t.set("shape", std::string(CulvertShapeName(shape)));
  t.set("inlet", S(m_inlet->currentData().toString()));
  for (const auto& [key, box] : m_boxes)
    if (InUse(key, shape, tw) && !box->text().isEmpty()) t.set(key, S(box->text()));
  if (tw != TailwaterChoice::Free && m_credit->isChecked()) t.set("credit-exit-velocity", "true");
  return t;
}

bool CulvertWindow::calculate() {
  const CulvertReading reading = ReadCulvertInputs(texts());
  if (!reading.usageError.empty()) {
    showMessage(Message{MessageIcon::Exclamation, "Culvert Input", reading.usageError});
    return false;
  }
  if (reading.refusal) {
    showMessage(*reading.refusal);
    return false;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  CulvertResult result = ComputeCulvert(reading.inputs);
  QApplication::restoreOverrideCursor();
  if (result.refusal) {
    showMessage(*result.refusal);
    return false;
  }
  m_result = std::move(result);
  m_resultTitle = m_title;
  showResult();
  // Each message once, after the table is on show.
  for (const Message& m : m_result.messages) showMessage(m);
  return true;
}

int CulvertWindow::chosenRow() const { return m_table->currentRow(); }

void CulvertWindow::chooseRow(int row) {
  if (row >= 0 && row < m_table->rowCount()) m_table->setCurrentCell(row, 0);
}

void CulvertWindow::showResult() {
  const bool shown = hasResult();
  for (QPushButton* b : {m_print, m_image, m_csv, m_copy}) b->setEnabled(shown);
  const QSignalBlocker quiet(m_table);
  if (!shown) {
    m_table->setRowCount(0);
    m_table->setColumnCount(0);
    m_drawing->setDrawing({});
    m_drawing->setNote(QStringLiteral("Type the crossing and press Calculate."));
    m_summary->clear();
    return;
  }
  QStringList headings;
  for (const std::string& h : CulvertHeadings(m_result.inputs.units))
    headings << Q(h).replace(QStringLiteral(", "), QStringLiteral("\n"));
  m_table->setColumnCount(static_cast<int>(headings.size()));
  m_table->setHorizontalHeaderLabels(headings);
  m_table->setRowCount(static_cast<int>(m_result.rows.size()));
  const QColor grey(0x80, 0x80, 0x80);
  const int fullFlow = CulvertFullFlowColumn(m_result.inputs.units);
  for (int i = 0; i < m_table->rowCount(); ++i) {
    const CulvertRow& row = m_result.rows[static_cast<std::size_t>(i)];
    const QStringList cells = Cells(row);
    for (int c = 0; c < m_table->columnCount(); ++c) {
      auto* item = new QTableWidgetItem(c < cells.size() ? cells[c] : QString());
      item->setTextAlignment(Qt::AlignCenter);
      if (c == fullFlow && row.computed() && row.fullFlowOutsideRange) {
        item->setForeground(grey);
        item->setToolTip(QStringLiteral("Below 0.75 D: outside the full-flow method's range."));
      }
      if (row.message) item->setToolTip(Q(row.message->title) + QStringLiteral(": ") + MessageLines(*row.message));
      m_table->setItem(i, c, item);
    }
  }
  m_drawing->setNote(QString());
  const int design = static_cast<int>(std::min(m_result.designRow, m_result.rows.size() - 1));
  m_table->setCurrentCell(design, 0);
  const CulvertResult& r = m_result;
  m_drawing->setDrawing([r, design](QPainter& p, const QRectF& rect) {
    DrawCulvert(p, rect, r, static_cast<std::size_t>(design));
  });
  m_summary->setText(headingLines().mid(m_resultTitle.empty() ? 0 : 1).join(QLatin1Char('\n')));
}

// The case and the design row's outcome, as the printout heads its page.
QStringList CulvertWindow::headingLines() const {
  const CulvertInputs& in = m_result.inputs;
  const QString unit = QLatin1Char(' ') + Q(LengthUnit(in.units)), q = QLatin1Char(' ') + Q(DischargeUnit(in.units));
  const auto fixed = [](double v) { return Q(FormatFixed2(v)); };
  QStringList lines;
  if (!m_resultTitle.empty()) lines << QString::fromStdString(m_resultTitle);
  QString barrel = Q(CulvertShapeCaption(in.shape)) + QStringLiteral(", ") + Q(UnitsHeading(in.units)) +
                   QStringLiteral(", ") + QString::number(in.barrels) +
                   (in.barrels == 1 ? QStringLiteral(" barrel, ") : QStringLiteral(" barrels, "));
  if (in.shape == CulvertShape::Box)
    barrel += QStringLiteral("Span = ") + fixed(in.span) + unit + QStringLiteral(", Rise = ") + fixed(in.rise) + unit;
  else
    barrel += QStringLiteral("Diameter = ") + fixed(in.diameter) + unit;
  if (in.shape == CulvertShape::Elongated) barrel += QStringLiteral(", Side Height = ") + fixed(in.side) + unit;
  barrel += QStringLiteral(", Manning's n = ") + QString::number(in.n);
  lines << barrel;
  const InletType& inlet = EffectiveInlet(in);
  lines << QStringLiteral("Length = ") + fixed(in.length) + unit + QStringLiteral(", Inlet Invert = ") +
               fixed(in.inletInvert) + unit + QStringLiteral(", Outlet Invert = ") + fixed(in.outletInvert) + unit +
               QStringLiteral(", ") + Q(inlet.caption) + QStringLiteral(", ke = ") + QString::number(EffectiveKe(in));
  QString tail = QStringLiteral("Tailwater: ");
  switch (in.tailwater) {
    case TailwaterKind::FreeOutfall: tail += QStringLiteral("free outfall"); break;
    case TailwaterKind::Depth: tail += QStringLiteral("depth ") + fixed(in.tailwaterDepth) + unit; break;
    case TailwaterKind::Elevation: tail += QStringLiteral("elevation ") + fixed(in.tailwaterElevation) + unit; break;
    case TailwaterKind::Channel:
      tail += QStringLiteral("channel, bottom width ") + fixed(in.channel.bottomWidth) + unit +
              QStringLiteral(", side slope ") + QString::number(in.channel.sideSlope) + QStringLiteral(", n ") +
              QString::number(in.channel.n) + QStringLiteral(", slope ") + QString::number(in.channel.slope);
      break;
  }
  if (in.creditExitVelocity) tail += QStringLiteral(", its velocity credited");
  if (in.roadway)
    tail += QStringLiteral("; Road crest = ") + fixed(in.roadway->crest) + unit + QStringLiteral(", length ") +
            fixed(in.roadway->length) + unit + QStringLiteral(", Cd = ") + QString::number(in.roadway->weirCoefficient);
  lines << tail;
  if (m_result.design) {
    const CulvertDesign& d = *m_result.design;
    QString size = in.shape == CulvertShape::Box ? fixed(d.size.span) + QStringLiteral(" x ") + fixed(d.size.rise) + unit
                                                 : fixed(d.size.diameter) + unit;
    lines << QStringLiteral("Design: ") + size + QStringLiteral(", ") + QString::number(d.barrels) +
                 (d.barrels == 1 ? QStringLiteral(" barrel, ") : QStringLiteral(" barrels, ")) +
                 (d.meetsAllowable ? QStringLiteral("meets the allowable") : QStringLiteral("no size meets the allowable"));
  }
  if (m_result.designRow < m_result.rows.size() && m_result.rows[m_result.designRow].computed()) {
    const CulvertRow& r = m_result.rows[m_result.designRow];
    lines << QStringLiteral("Design Discharge = ") + fixed(r.totalDischarge) + q + QStringLiteral(": Headwater = ") +
                 fixed(r.headwaterElevation) + unit + QStringLiteral(" (HW/D = ") + fixed(r.hwOverRise) +
                 QStringLiteral("), ") + QString::fromStdString(r.flowType) + QStringLiteral(", Outlet Velocity = ") +
                 fixed(r.outletVelocity) + QLatin1Char(' ') + Q(LengthUnit(in.units)) + QStringLiteral("/s");
  }
  return lines;
}

QStringList CulvertWindow::tableLines() const {
  QStringList lines;
  QStringList headings;
  for (const std::string& h : CulvertHeadings(m_result.inputs.units)) headings << Q(h);
  lines << headings.join(QLatin1Char('\t'));
  for (const CulvertRow& row : m_result.rows) lines << Cells(row).join(QLatin1Char('\t'));
  return lines;
}

void CulvertWindow::openCrossing() {
  const QString filter = QStringLiteral("Crossing File (*.json)");
  const widgets::FileDialogOptions options{QStringLiteral("Open Crossing"), false, {filter}, {QStringLiteral("json")}, 0};
  const widgets::FileChoice choice = widgets::ChooseFileName(this, options, m_lastCrossing, m_dialogRunner);
  if (choice.name.isEmpty()) return;
  const CrossingReading reading = ReadCrossingFile(S(choice.name));
  if (!reading.error.empty()) return showMessage(WithSystemText(MessageId::ErrorOccurred, reading.error));
  m_lastCrossing = choice.name;
  setTexts(reading.texts);
  calculate();
}

void CulvertWindow::saveCrossing() {
  const QString filter = QStringLiteral("Crossing File (*.json)");
  const widgets::FileDialogOptions options{QStringLiteral("Save Crossing"), true, {filter}, {QStringLiteral("json")}, 0};
  const widgets::FileChoice choice = widgets::ChooseFileName(this, options, m_lastCrossing, m_dialogRunner);
  if (choice.name.isEmpty()) return;
  QString name = choice.name;
  if (!name.contains('.')) name += QStringLiteral(".json");
  const std::string error = WriteFileWithQSaveFile(name, CrossingFileText(texts()));
  if (!error.empty()) return showMessage(WithSystemText(MessageId::SaveError, error));
  m_lastCrossing = name;
}

void CulvertWindow::printCulvert() {
  if (!hasResult()) return;
  m_printer.setCopyCount(1);
  const std::optional<int> copies = m_printDialog(m_printer, this);
  if (!copies || !hasResult()) return;
  QCoreApplication::processEvents();
  const PageHeading heading{QStringLiteral("CULVERT"), headingLines()};
  PaintedTable table;
  // The unit on a line of its own, as on the screen.
  for (const std::string& h : CulvertHeadings(m_result.inputs.units))
    table.headings << Q(h).replace(QStringLiteral(", "), QStringLiteral("\n"));
  for (const CulvertRow& row : m_result.rows) {
    table.rows.push_back(Cells(row));
    std::vector<bool> grey(static_cast<std::size_t>(table.headings.size()), false);
    const int fullFlow = CulvertFullFlowColumn(m_result.inputs.units);
    if (row.computed() && row.fullFlowOutsideRange && fullFlow >= 0 && fullFlow < table.headings.size())
      grey[static_cast<std::size_t>(fullFlow)] = true;
    table.grey.push_back(std::move(grey));
  }
  const CulvertResult& result = m_result;
  const auto row = static_cast<std::size_t>(std::max(0, chosenRow()));
  const std::optional<Message> failure =
      widgets::PrintPages(m_printer, QStringLiteral("Culvert"), *copies, [&](QPainter& painter) {
        // The drawings above, the table below, in the page's drawing area.
        PaintDrawingPage(painter, WithinReportMargins(m_printer), heading,
                         [&](QPainter& p, const QRectF& r) {
                           const double tableHeight = r.height() * 0.42;
                           DrawCulvert(p, r.adjusted(0, 0, 0, -tableHeight), result, row);
                           PaintTable(p, QRectF(r.left(), r.bottom() - tableHeight * 0.95, r.width(), tableHeight * 0.95),
                                      table);
                         },
                         {});
      });
  if (failure) showMessage(*failure);
}

void CulvertWindow::saveImage() {
  if (!hasResult()) return;
  SaveDrawingImage(this, *m_drawing, QStringLiteral("Culvert"), m_lastImage, m_dialogRunner, *this);
}

void CulvertWindow::exportCsv() {
  if (!hasResult()) return;
  const QString filter = QStringLiteral("CSV File (*.csv)");
  const widgets::FileDialogOptions options{QStringLiteral("Export CSV"), true, {filter}, {QStringLiteral("csv")}, 0};
  const widgets::FileChoice choice = widgets::ChooseFileName(this, options, m_lastCsv, m_dialogRunner);
  if (choice.name.isEmpty()) return;
  QString name = choice.name;
  if (!name.contains('.')) name += QStringLiteral(".csv");
  m_lastCsv = name;
  const std::string error = WriteFileWithQSaveFile(name, CulvertTable(m_result, ',', "\r\n", true));
  if (!error.empty()) showMessage(WithSystemText(MessageId::ExportError, error));
}

void CulvertWindow::copyTable() {
  if (!hasResult()) return;
  QApplication::clipboard()->setText(tableLines().join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

}  // namespace corvane::windows
