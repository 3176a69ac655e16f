#pragma once

#include "globals/global_settings_window.h"

// "Global Settings" of the Doruz Desktop. Every change, the MIDI channel
// included, goes to PGlobals_Module::MAIN_ParameterDK. The Pedal Mode,
// Balance Tweak and MIDI Program Change controls are built but never shown.
class GlbDK : public GlobalSettingsWindow {
  Q_OBJECT

 public:
  // The shared window: the open one, or a new one showing the store.
  static GlbDK* instance();
  // The open window, without creating one.
  static GlbDK* current();

 protected:
  void localChange(int index, int value) override;
  void displayStore() override;

 private:
  friend class GlobalSettingsWindow;
  GlbDK();
};
