// Fuzzes the replay tool's script parser.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/replay_script.h"

// Parses the whole input as one script, runs none of its commands, and aborts if line numbers or
// an expect_pixel operand leave their range.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const meridan::Script script = meridan::parse_script(input);
  int line = 0;
  for (const meridan::ScriptCommand& cmd : script.commands) {
    // As line starts at 0, this also demands numbers from 1 and at most one command per line: 3
    // after 3 aborts.
    if (cmd.line <= line) std::abort();  // commands come in line order
    line = cmd.line;
    if (cmd.op == meridan::ScriptOp::expect_pixel && (cmd.c < 0 || cmd.c > 15)) std::abort();
  }
  if (script.error && script.error->line <= 0) std::abort();
  return 0;
}
