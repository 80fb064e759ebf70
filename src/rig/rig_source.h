// The receiver setup's source of rigs: the rig library's models, the serial devices of this
// machine, and the backends for a choice, remembered in MERIDAN.RIG as --rig remembers it.
#pragma once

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

}  // namespace meridan
