#pragma once

#include <functional>

#include "core/engine/engine_state.h"

// The engine's value pop-ups served by the Qt value menus. The note picker is
// another window's: whoever owns it installs it with setNotePicker.
class MenuPickers : public Engine::ValuePickers {
 public:
  int DestinationMenu() override;  // the tail follows ModuleNew::MenuFlag
  int AssignMenu() override;
  int ParameterMenus(int kind, int max) override;
  void ShowNotePicker(int dataIndex) override;

  void setNotePicker(std::function<void(int dataIndex)> picker) { notePicker_ = std::move(picker); }

  static MenuPickers& instance();

 private:
  std::function<void(int)> notePicker_;
};
