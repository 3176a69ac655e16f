/*
 * Hands the engine's value pop-ups to CaptionModule's menus at x offset 0, and the note picker to
 * the installed callback; with none installed ShowNotePicker does nothing.
 */
#include "base/value_menus/value_pickers.h"

#include "base/value_menus/value_popup.h"

int MenuPickers::DestinationMenu() { return CaptionModule::DestinationMenu(0, 0, ModuleNew::MenuFlag); }

int MenuPickers::AssignMenu() { return CaptionModule::AssignMenu(0, 0); }

int MenuPickers::ParameterMenus(int kind, int max) { return CaptionModule::ParameterMenus(0, 0, kind, max); }

void MenuPickers::ShowNotePicker(int dataIndex) {
  if (notePicker_) notePicker_(dataIndex);
}

MenuPickers& MenuPickers::instance() {
  static MenuPickers pickers;
  return pickers;
}
