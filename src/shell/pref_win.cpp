#include "shell/pref_win.h"

#include <QCloseEvent>
#include <QEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "base/fit_font.h"
#include "base/pref_module.h"
#include "base/problem_report.h"
#include "core/state/program_state.h"

namespace {

struct ChoiceRow {
  int label;  // element of ST
  const char* caption;
  QRect labelAt, boxAt;  // in the window
  QStringList rows;
};

const ChoiceRow& choiceRow(size_t index) {
  static const ChoiceRow rows[] = {
      {4, "Mouse wheel value adjustment:", {43, 79, 201, 20}, {256, 79, 202, 20},
       {"Scroll Down to Increase values", "Scroll Up to Increase values"}},
      {5, "Knob value adjustments", {43, 111, 201, 20}, {256, 111, 202, 20},
       {"Circular motion", "Linear - vertical motion", "Linear -vertical/horizontal"}},
      {12, "Sequencer Contol", {546, 8, 201, 20}, {545, 32, 202, 20},
       {"Use MIDI song START/STOP commands", "Use SYSEX commands"}},
  };
  return rows[index];
}

ProgramState::Registration reg{[] {
  if (PrefWin* w = PrefWin::existing()) delete w;
}};

QFont systemFont12() {
  QFont f;
  f.setPointSize(12);
  return f;
}

}  // namespace

QPointer<PrefWin>& PrefWin::instance() {
  static QPointer<PrefWin> window;
  return window;
}

PrefWin* PrefWin::shared() {
  if (!instance()) {
    instance() = new PrefWin;
    instance()->show();
  }
  return instance();
}

PrefWin* PrefWin::existing() { return instance(); }

PrefWin::PrefWin() : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                                          Qt::CustomizeWindowHint) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Preferences");
  setFixedSize(492, 311);
  setFont(systemFont12());

  TabPanel1 = new QTabWidget(this);
  TabPanel1->setGeometry(20, 14, 452, 269);
  TabPanel1->addTab(new QWidget, "Editor Controls");

  // The one tab is always the one shown, so its controls lie on the window
  // itself, above the tab panel, exactly where the design puts them; those
  // of the sequencer lie beyond the window's edge, out of sight.
  // One size for all labels and one for all boxes, so the rows match.
  QStringList captions, rowTexts;
  for (size_t i = 0; i < ECcom.size(); ++i) {
    captions << choiceRow(i).caption;
    rowTexts << choiceRow(i).rows;
  }
  for (size_t i = 0; i < ECcom.size(); ++i) {
    const ChoiceRow& row = choiceRow(i);
    auto* label = new QLabel(row.caption, this);
    label->setGeometry(row.labelAt);
    ShellText::fitFont(label, captions, row.labelAt.width(), 12);
    ST[static_cast<size_t>(row.label)] = label;

    auto* box = new QComboBox(this);
    box->setGeometry(row.boxAt);
    box->setEditable(true);
    box->setCompleter(nullptr);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(row.rows);
    ShellText::fitFont(box, rowTexts, row.boxAt.width() - 30, 12);  // less the arrow and the frame
    ECcom[i] = box;
    const int index = static_cast<int>(i);
    connect(box, &QComboBox::currentIndexChanged, this, [this, index] { ECcom_Change(index); });
    connect(box, &QComboBox::editTextChanged, this, [this, index] { ECcom_Change(index); });
  }

  PushButton1 = new QPushButton("OK", this);
  PushButton1->setGeometry(361, 284, 80, 22);
  PushButton1->setAutoDefault(false);  // Return does not press it
  connect(PushButton1, &QPushButton::clicked, this, &PrefWin::PushButton1_Action);
}

void PrefWin::choose(int index, int row) {
  QComboBox* box = ECcom[static_cast<size_t>(index)];
  {
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(row >= 0 && row < box->count() ? row : -1);
    box->lineEdit()->setCursorPosition(0);  // the start of the text in sight
  }
  ECcom_Change(index);
}

void PrefWin::Event_Activate() {
  using namespace Pref_Module;
  choose(PrefWheelDir, Pref_Control[PrefWheelDir] == 1 ? 0 : 1);
  // A mode without a row (a hand-edited file) shows none and stays stored.
  choose(PrefKnobMode, Pref_Control[PrefKnobMode]);
  choose(PrefSeqControl, Pref_Control[PrefSeqControl]);
}

void PrefWin::ECcom_Change(int index) {
  if (index < 0 || index >= static_cast<int>(ECcom.size())) return;
  QComboBox* box = ECcom[static_cast<size_t>(index)];
  const int row = box->currentIndex();
  // Typed text that names no row chooses nothing.
  if (row < 0 || box->currentText() != box->itemText(row)) return;
  Pref_Module::Pref_Control[static_cast<size_t>(index)] =
      index == Pref_Module::PrefWheelDir ? (row == 0 ? 1 : -1) : row;
}

void PrefWin::PushButton1_Action() { close(); }

void PrefWin::Event_Close() {
  if (const auto saved = Pref_Module::ReadWritePref("W"); !saved) ProblemReport::show(saved.message);
}

bool PrefWin::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) Event_Activate();
  return QWidget::event(e);
}

void PrefWin::closeEvent(QCloseEvent* e) {
  Event_Close();
  QWidget::closeEvent(e);
}
