// The replay tool's script language: one command a line, parsed into records.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/result.h"

namespace meridan {

enum class ScriptOp {
  clock,
  date,
  start,
  move,
  press,
  release,
  click,
  type,
  escape,
  pass,
  expect_serial,
  expect_pixel,
  expect_text,
  snap,
  key,
  expect_find,
  expect_no,
  window,
};

struct ScriptCommand {
  ScriptOp op = ScriptOp::pass;
  int line = 0;    // 1-based line in the script
  int a = 0;       // window: 0 main, 1 list; clock: hours; date: year; move/click: x; pass: count;
                   // expect-pixel: x; text: row
  int b = 0;       // clock: minutes; date: month; move/click: y; expect-pixel: y; text: column
  int c = 0;       // clock: seconds; date: day; expect-pixel: colour
  int button = 0;  // press/release/click: 0 left, 1 right
  std::string text;  // type, escape, expect-serial, expect-text, snap, expect-find, expect-no
  KeyPress key;      // key
};

struct ScriptError {
  int line = 0;
  std::string message;
};

struct Script {
  std::vector<ScriptCommand> commands;
  std::optional<ScriptError> error;  // the first malformed or unknown line
};

// Parses one line: its command, nothing for a blank or comment line, or refused with the
// message for an unknown or malformed one.
Result<std::optional<ScriptCommand>> parse_script_line(std::string_view line, int number);
Script parse_script(std::string_view text);
// A key's name in a script ("F10", "Shift+Tab", "PageUp", "x"), or nothing.
std::optional<KeyPress> parse_key_name(std::string_view name);

}  // namespace meridan
