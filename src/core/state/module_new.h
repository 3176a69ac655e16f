#pragma once

// The active instrument model: the instrument's device id. Chosen once at
// start-up; a change of model takes effect after a restart.
namespace ModuleNew {

inline constexpr int DesktopModel = 37;   // 0x25, Doruz Desktop
inline constexpr int KeyboardModel = 39;  // 0x27, Doruz Keyboard

inline int DORUZ_MODEL = 0;

inline bool isDesktop() { return DORUZ_MODEL == DesktopModel; }
inline bool isKeyboard() { return DORUZ_MODEL == KeyboardModel; }

}  // namespace ModuleNew
