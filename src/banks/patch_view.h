#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <string>

class QMenuBar;
class QPlainTextEdit;
class QPushButton;

// "Patch View": lists the program names of bank A or B as plain text and
// writes the two patch-name files (Cubase script, Cakewalk instrument
// definition) to the paths kept in the settings file; after an export it
// shows the text written. When a path is not set yet, a save dialog asks for
// it and the settings file keeps it; its File menu sets either path anew.
class PatchView : public QWidget {
  Q_OBJECT
 public:
  static PatchView* shared();
  static PatchView* existing();

  std::array<QPushButton*, 2> BnkM{};
  QPushButton* Command1 = nullptr;  // "Create Cubase Script"
  QPushButton* Command2 = nullptr;  // "Create Cakewalk INS"
  QPlainTextEdit* Text1 = nullptr;
  QMenuBar* FileBar = nullptr;

  void BnkM_Action(int index);
  void Command1_Action();
  void Command2_Action();
  // Asks for a new path of an export and keeps it; false when cancelled.
  bool setCubasePath();
  bool setCakePath();

  // What the window asks of the platform; tests replace them.
  struct Hooks {
    // A save dialog: the chosen path, or "" when cancelled.
    std::function<std::string(const QString& title, const QString& proposed)> askPath;
    // A message with one button.
    std::function<void(const QString& text)> inform;
  };
  static Hooks& hooks();

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  PatchView();
  bool askAndKeep(std::string& path, const QString& title, const QString& proposed);
  static QPointer<PatchView>& instance();
};
