#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class EditACon;

// The section window: a borderless window holding a complete second program
// panel at scale 1, moved so that only one section shows. Its controls edit
// live; from its activation until the editor window is activated again the
// engine repeats every display update on its panel (ModuleNew::Win_FlashEA).
class FlashEA : public QWidget {
  Q_OBJECT
 public:
  // The shared window, created hidden on first use.
  static FlashEA* shared();
  // The window when it has been created, else nullptr (nothing is created).
  static FlashEA* existing();

  EditACon* EA = nullptr;

  void Event_Activate();
  // Plays the key on the computer-keyboard piano; answers false (not handled).
  bool Event_KeyDown(const QString& key);
  // Shows the window with section 1..10 of its panel; others change nothing.
  void ShowMe(int section);

  // The computer-keyboard piano (Key_Piano_Module::PlayNoteON), installed by
  // the MIDI side; until then a typed key plays nothing.
  static std::function<void(const QString& key)>& notePlayer();

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  FlashEA();
  static QPointer<FlashEA>& instance();
};
