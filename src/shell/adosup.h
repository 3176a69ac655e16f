#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "core/program/doruz_program.h"

class QPushButton;

// "Doruz OS Update": the first of the two update windows. The user picks a
// raw system-exclusive file; a file made of complete system-exclusive
// messages, none longer than the MIDI output carries, goes, byte for byte,
// into MIDI_Module::SYSEXSTR and the transmission window (M_UP) opens above
// the chooser, which closes when that window has closed. Any other file is
// refused with the reason and nothing changes. Both windows are modal
// without holding up the event loop.
class ADOSUP : public QDialog {
  Q_OBJECT

 public:
  // The shared window: created, and shown, when none exists.
  static ADOSUP* shared();
  static ADOSUP* existing();

  struct LoadedFile {
    QString path;
    Bytes data;
  };
  // The open dialog of raw sysex files and the read: nothing when the user
  // cancels, or the file is far too large to be an update or cannot be read
  // (which the user is told).
  std::optional<LoadedFile> OpenUpdate();

  void PushBut_Action(int index);
  void PushButton1_Action();

  std::array<QPushButton*, 3> PushBut{};  // element 2 only: "OS Update From File..."
  QPushButton* PushButton1 = nullptr;     // "Cancel"


 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  ADOSUP();
  static QPointer<ADOSUP>& instance();
};

// The "Doruz OS Update" command of the Help menus: shows the chooser.
namespace ZIZ_FileL_Module {
void OSUPDATER();
}
