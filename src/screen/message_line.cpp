// Drawing a module's message on the message line.
#include "screen/message_line.h"

#include "screen/layout.h"
#include "screen/palette.h"
#include "screen/text_fit.h"

namespace meridan {

namespace {

constexpr int kFailureColour = kRed;
constexpr int kSuccessColour = kLightGreen;
constexpr int kNoticeColour = kLightRed;

// The text colour is shared state that the caller's next drawing relies on: put it back.
void show_in_colour(Surface& surface, int colour, const std::string& text) {
  const int previous = surface.text_colour();
  surface.set_text_colour(colour);
  show_message(surface, text);
  surface.set_text_colour(previous);
}

}  // namespace

void MessageLine::show(const Message& message) {
  const std::string text = shortened(message.text, kMessageCells);
  if (text.size() < message.text.size() && overflow_) {
    *overflow_ << message.text << '\n';
    overflow_->flush();
  }
  switch (message.tone) {
    case MessageTone::in_force:
      show_message(surface_, text);
      return;
    case MessageTone::failure:
      show_in_colour(surface_, kFailureColour, text);
      return;
    case MessageTone::failure_over:
      surface_.set_text_colour(kFailureColour);
      surface_.set_text_position(kMessageRow, kMessageColumn);
      surface_.out_text(text);
      return;
    case MessageTone::success:
      show_in_colour(surface_, kSuccessColour, text);
      return;
    case MessageTone::notice:
      show_in_colour(surface_, kNoticeColour, text);
      return;
  }
}

}  // namespace meridan
