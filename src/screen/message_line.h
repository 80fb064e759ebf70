// The message line as the place modules' messages appear, each in the colour of its tone.
#pragma once

#include "platform/message_sink.h"
#include "screen/surface.h"

namespace meridan {

class MessageLine final : public MessageSink {
 public:
  explicit MessageLine(Surface& surface) : surface_(surface) {}

  // Replaces what the line shows by the text, except for MessageTone::failure_over, whose
  // text goes over it from the first column on.
  void show(const Message& message) override;

 private:
  Surface& surface_;
};

}  // namespace meridan
