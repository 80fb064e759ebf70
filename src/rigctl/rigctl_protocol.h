// The rigctld line protocol: one command line in, the reply text out.
#pragma once

#include <string>
#include <string_view>

#include "rigctl/rig_control.h"

namespace meridan {

struct RigctlReply {
  std::string text;    // what goes back to the client, possibly empty
  bool close = false;  // the client asked to end the connection
};

// Answers one command line (without its line end) as rigctld does, in the normal form or in
// the extended forms that start with '+', ';', '|' or ','.
RigctlReply answer_rigctl_line(std::string_view line, RigControl& rig);

// The fixed capability answer to \dump_state, read by network clients when they connect.
std::string_view rigctl_dump_state();

}  // namespace meridan
