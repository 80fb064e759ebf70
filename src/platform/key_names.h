// The names of the keys pressed outside a prompt, as a replay script and the station list
// write them: "F2", "Shift+Tab", "PageUp", or the printable character itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace meridan {

struct KeyName {
  std::string_view name;
  Key key;
};

inline constexpr KeyName kKeyNames[] = {
    {"F1", Key::f1},
    {"F2", Key::f2},
    {"F3", Key::f3},
    {"F4", Key::f4},
    {"F5", Key::f5},
    {"F6", Key::f6},
    {"F7", Key::f7},
    {"F8", Key::f8},
    {"F9", Key::f9},
    {"F10", Key::f10},
    {"F11", Key::f11},
    {"F12", Key::f12},
    {"Escape", Key::escape},
    {"Enter", Key::enter},
    {"Tab", Key::tab},
    {"Shift+Tab", Key::shift_tab},
    {"Up", Key::up},
    {"Down", Key::down},
    {"PageUp", Key::page_up},
    {"PageDown", Key::page_down},
    {"Home", Key::home},
    {"End", Key::end},
    {"Backspace", Key::backspace},
};

// The key of a name, or nothing.
inline std::optional<KeyPress> key_of_name(std::string_view name) {
  for (const KeyName& entry : kKeyNames) {
    if (entry.name == name) return KeyPress{entry.key, 0};
  }
  // One printable character; a space is written as the single space after "key".
  if (name.size() == 1 && name[0] >= ' ' && name[0] <= '~') {
    return KeyPress{Key::character, name[0]};
  }
  return std::nullopt;
}

// The name of a key.
inline std::string key_name(const KeyPress& key) {
  if (key.key == Key::character) return std::string(1, key.ch);
  for (const KeyName& entry : kKeyNames) {
    if (entry.key == key.key) return std::string(entry.name);
  }
  return {};
}

}  // namespace meridan
