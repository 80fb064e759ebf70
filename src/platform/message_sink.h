// What a module has to tell the user, handed to whoever shows it: the module chooses the
// words and their tone, the application where and how they appear.
#pragma once

#include <string>

namespace meridan {

enum class MessageTone {
  in_force,      // in the text colour in force
  failure,       // in red; the colour in force stays as it was
  failure_over,  // in red, over what is shown without blanking it first; red stays in force
  success,       // good news (saved, connected, back) in light green; the colour in force
                 // stays as it was
  notice,        // in light red, as a refused entry; the colour in force stays as it was
};

struct Message {
  std::string text;
  MessageTone tone = MessageTone::in_force;
};

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // Shown at once, before the caller goes on.
  virtual void show(const Message& message) = 0;
};

}  // namespace meridan
