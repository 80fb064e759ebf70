// The receiver setup's source of rigs: the rig library's models, the serial devices of this
// machine, and the backends for a choice, remembered in MERIDAN.RIG as --rig remembers it.
#pragma once

#include <string>

#include "link/receiver_source.h"

namespace meridan {

class RigSource final : public ReceiverSource {
 public:
  std::vector<RigModelEntry> models() override;
  std::vector<std::string> devices() override;
  MadeReceiver connect(const RigChoice& choice) override;
  bool forget_rig() override;
  MadeReceiver monitor() override;
};

// What the message line says of the monitor writing to `path`, in at most 74 characters (the
// home folder `home`, when given, written "~").
std::string monitor_text(const std::string& path, const char* home);

}  // namespace meridan
