#include "base/mesq.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "core/state/declaration_module.h"

MesQ::MesQ() {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Corvanta");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
  setModal(true);
  setFixedSize(327, 88);

  Label = new QLabel("-", this);
  Label->setGeometry(7, 5, 316, 48);
  Label->setAlignment(Qt::AlignCenter);
  Label->setWordWrap(true);
  QFont labelFont = Label->font();
  labelFont.setPointSize(12);
  Label->setFont(labelFont);

  struct ButtonSpec {
    int answer;
    const char* caption;
    int left;
  };
  constexpr ButtonSpec buttons[] = {{0, "&Cancel", 43}, {2, "&NO", 130}, {1, "&OK", 217}};
  for (const auto& spec : buttons) {
    auto* button = new QPushButton(tr(spec.caption), this);
    button->setGeometry(spec.left, 59, 75, 20);
    QFont buttonFont = button->font();
    buttonFont.setPointSize(11);
    button->setFont(buttonFont);
    button->setAutoDefault(false);
    const int answer = spec.answer;
    connect(button, &QPushButton::clicked, this, [this, answer] { cmdOK_Action(answer); });
    cmdOK[static_cast<size_t>(answer)] = button;
  }
  cmdOK[1]->setDefault(true);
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

namespace ZZZZZ {

void MOKBox(const QString& text) {
  // A fresh answer for every question, so a box closed without a button never
  // hands back the answer to an earlier one.
  Declaration_Module::OKSelect = 0;
  MesQ* box = MesQ::instance();
  box->Label->setText(text);
  box->exec();
}

void MqBOX(const QString& text) { MOKBox(text); }

}  // namespace ZZZZZ
