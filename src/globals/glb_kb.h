#pragma once

#include <QString>
#include <functional>

#include "globals/global_settings_window.h"

// "Global Settings" of the Doruz Keyboard. Changes go to
// PGlobals_Module::MAIN_ParameterKB, the MIDI channel to
// PGlobals_Module::SetMidiChan. "Get" asks the instrument for its globals;
// switching Local Control off asks first, because the editor then no longer
// reaches the instrument.
class GlbKB : public GlobalSettingsWindow {
  Q_OBJECT

 public:
  static GlbKB* instance();
  static GlbKB* current();

  QPushButton* PushButton2 = nullptr;  // "Get"
  void PushButton2_Action();

  // The warning before Local Control goes off: true for OK (go on), false
  // for Cancel. Tests answer it; by default a message box asks.
  static std::function<bool(const QString& text)>& question();

 protected:
  void localChange(int index, int value) override;
  void channelChange(int value) override;
  bool allowUntick(int index) override;
  void displayStore() override;

 private:
  friend class GlobalSettingsWindow;
  GlbKB();
};
