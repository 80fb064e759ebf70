// The message line as the place modules' messages appear, each in the colour of its tone.
#pragma once

#include <ostream>

#include "platform/message_sink.h"
#include "screen/surface.h"

namespace meridan {

class MessageLine final : public MessageSink {
 public:
  // The whole text of a message too long for the line goes to `overflow`, when given.
  explicit MessageLine(Surface& surface, std::ostream* overflow = nullptr)
      : surface_(surface), overflow_(overflow) {}

  // Replaces what the line shows by the text, except for MessageTone::failure_over, whose
  // text goes over it from the first column on. A text longer than the line's cells is
  // shortened to fit them (its whole text to the overflow stream), so nothing beyond the line
  // is ever painted.
  void show(const Message& message) override;

 private:
  Surface& surface_;
  std::ostream* overflow_;
};

}  // namespace meridan
