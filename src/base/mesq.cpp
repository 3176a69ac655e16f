#include "base/mesq.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "core/state/declaration_module.h"

namespace {

// The box as designed; a longer question makes it larger, never smaller.
constexpr QSize BoxSize{327, 88};
constexpr QRect LabelPlace{7, 5, 316, 48};
constexpr int ButtonTop = 59;
constexpr int Gap = 8;  // between the box and a window it keeps clear of

struct ButtonSpec {
  int answer;
  const char* caption;
  int left;
};
constexpr ButtonSpec Buttons[] = {{0, "&Cancel", 43}, {2, "&NO", 130}, {1, "&OK", 217}};

}  // namespace

MesQ::MesQ() {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Corvanta");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
  setModal(true);

  Label = new QLabel("-", this);
  Label->setTextFormat(Qt::PlainText);  // measured as plain text below
  Label->setAlignment(Qt::AlignCenter);
  Label->setWordWrap(true);
  QFont labelFont = Label->font();
  labelFont.setPointSize(12);
  Label->setFont(labelFont);

  for (const auto& spec : Buttons) {
    auto* button = new QPushButton(tr(spec.caption), this);
    QFont buttonFont = button->font();
    buttonFont.setPointSize(11);
    button->setFont(buttonFont);
    button->setAutoDefault(false);
    const int answer = spec.answer;
    connect(button, &QPushButton::clicked, this, [this, answer] { cmdOK_Action(answer); });
    cmdOK[static_cast<size_t>(answer)] = button;
  }
  cmdOK[1]->setDefault(true);
  layOut(0, 0);
}

void MesQ::layOut(int widerBy, int tallerBy) {
  setFixedSize(BoxSize + QSize(widerBy, tallerBy));
  Label->setGeometry(LabelPlace.adjusted(0, 0, widerBy, tallerBy));
  for (const auto& spec : Buttons)
    cmdOK[static_cast<size_t>(spec.answer)]->setGeometry(spec.left + widerBy / 2, ButtonTop + tallerBy, 75, 20);
}

void MesQ::setQuestion(const QString& text) {
  Label->setText(text);
  // Word wrap breaks only between words: a longer word widens the box, up to
  // the screen's width.
  const QRect need = QFontMetrics(Label->font())
                         .boundingRect(QRect(0, 0, LabelPlace.width(), 0), Qt::AlignCenter | Qt::TextWordWrap, text);
  const QScreen* screen = this->screen();
  const int mostWiderBy = screen ? std::max(0, screen->availableGeometry().width() - BoxSize.width()) : 0;
  layOut(std::clamp(need.width() - LabelPlace.width(), 0, mostWiderBy),
         std::max(need.height() - LabelPlace.height(), 0));
}

void MesQ::keepClearOf(const QWidget* window) {
  const QRect other = window->frameGeometry();
  // The box has no frame yet: take the window's as its measure.
  const QSize outer = size() + other.size() - window->size();
  int top = other.bottom() + 1 + Gap;
  const QScreen* screen = window->screen();
  if (screen && top + outer.height() > screen->availableGeometry().bottom() + 1) top = other.top() - Gap - outer.height();
  move(other.center().x() - outer.width() / 2, top);
}

QPointer<MesQ>& MesQ::shared() {
  static QPointer<MesQ> box;
  return box;
}

MesQ* MesQ::instance() {
  if (!shared()) shared() = new MesQ;
  return shared();
}

MesQ* MesQ::current() { return shared(); }

void MesQ::cmdOK_Action(int index) {
  Declaration_Module::OKSelect = index;
  accept();
}

void MesQ::keyPressEvent(QKeyEvent* event) {
  // No button is the cancel button: Escape leaves the question open.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

namespace QuestionBox {

void MOKBox(const QString& text, const QWidget* keepClear) {
  // A fresh answer for every question, so a box closed without a button never
  // hands back the answer to an earlier one.
  Declaration_Module::OKSelect = 0;
  MesQ* box = MesQ::instance();
  box->setQuestion(text);
  if (keepClear) box->keepClearOf(keepClear);
  box->exec();
}

void MqBOX(const QString& text) { MOKBox(text); }

}  // namespace QuestionBox
