// The rigctld line protocol: one command line in, the reply text out, one command at a time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "rigctl/rig_control.h"

namespace meridan {

struct RigctlReply {
  std::string text;    // what goes back to the client, possibly empty
  bool close = false;  // the client asked to end the connection
};

// Carries out the next command of `line` (without its line end) from `at` and appends its
// reply to `reply`, as rigctld does: a line may hold several commands ("fmv", "f m v",
// "+f +m", "F 7100000 M USB 0"), each in the normal form or, after '+', ';', '|' or ',', in
// an extended one. `at` moves past the command; false when no command was left. After an
// unknown command or a quit nothing more of the line is carried out.
bool answer_next_command(std::string_view line, std::size_t& at, RigControl& rig,
                         RigctlReply& reply);

// Every command of the line, in order, each answered before the next is carried out.
RigctlReply answer_rigctl_line(std::string_view line, RigControl& rig);

// The fixed capability answer to \dump_state, read by network clients when they connect.
const std::string& rigctl_dump_state();

}  // namespace meridan
