/*
 * Runs the modal model question as one shared dialog that cannot be left until a model is picked.
 * Each button carries its model id into Command1_Action, which stores the id in
 * ModuleNew::DORUZ_MODEL, writes the settings file and sets chosen_ before accepting. Until
 * chosen_ is set, closeEvent ignores the close, Escape is swallowed and reject does nothing, so
 * the only way out is one of the buttons.
 */
#include "shell/select_mo.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "base/problem_report.h"
#include "core/files/settings_file.h"
#include "core/state/module_new.h"

SelectMO::SelectMO() {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Select Doruz Model");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
  setModal(true);
  setFixedSize(232, 127);

  QFont font12 = font();
  font12.setPointSize(12);
  StaticText1 = new QLabel("Select Doruz Model:", this);
  StaticText1->setGeometry(20, 16, 192, 20);
  StaticText1->setAlignment(Qt::AlignCenter);
  StaticText1->setFont(font12);

  struct ButtonSpec {
    int model;
    const char* caption;
    int top;
  };
  constexpr ButtonSpec buttons[] = {{ModuleNew::DesktopModel, "Desktop", 48},
                                    {ModuleNew::KeyboardModel, "Keyboard", 80}};
  for (const auto& spec : buttons) {
    auto* button = new QPushButton(spec.caption, this);
    button->setGeometry(66, spec.top, 100, 20);
    button->setFont(font12);
    button->setAutoDefault(false);
    // The id is copied into a local int so the lambda captures a plain value rather than the
    // loop's spec.
    const int model = spec.model;
    connect(button, &QPushButton::clicked, this, [this, model] { Command1_Action(model); });
    Command1[model] = button;
  }
  // Both buttons have autoDefault off, so this makes Return choose Desktop through QDialog's own
  // key handling.
  Command1[ModuleNew::DesktopModel]->setDefault(true);
}

QPointer<SelectMO>& SelectMO::shared() {
  // The QPointer turns null once the dialog deletes itself on close (WA_DeleteOnClose), so
  // instance() then builds a new one.
  static QPointer<SelectMO> dialog;
  return dialog;
}

SelectMO* SelectMO::instance() {
  if (!shared()) shared() = new SelectMO;
  return shared();
}

SelectMO* SelectMO::current() { return shared(); }

void SelectMO::Command1_Action(int model) {
  ModuleNew::DORUZ_MODEL = model;
  // A failed write is only reported: the model stays set and the dialog still closes.
  if (const auto saved = SettingsFile::ReadWriteIni("W"); !saved) ProblemReport::show(saved.message);
  // The flag is set before accept so that any close or reject reaching the dialog from here on is
  // let through.
  chosen_ = true;
  accept();
}

void SelectMO::closeEvent(QCloseEvent* event) {
  if (chosen_) {
    QDialog::closeEvent(event);
    return;
  }
  event->ignore();  // the program cannot go on without a model
}

void SelectMO::keyPressEvent(QKeyEvent* event) {
  // Escape is accepted and dropped here because QDialog would otherwise turn it into reject.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void SelectMO::reject() {
  // Any other path to reject is also held back until a model has been chosen.
  if (chosen_) QDialog::reject();
}
