// The setup's steps, keys and drawing: text cells only, in the screen's colours.
#include "app/receiver_setup.h"

#include <algorithm>
#include <cctype>

#include "screen/layout.h"
#include "screen/palette.h"

namespace meridan {

namespace {

// Walks the user through choosing a receiver, one screen of choices at a time, and turns the
// answers into a SetupOutcome. take() receives each key: it moves the selection or edits the typed
// text, and Enter goes on to choose(), which either enters the next step through go() or returns
// the finished outcome. The step, the selected row and the text are shared by all of these, and
// draw() rebuilds the whole screen from them without changing them. The selection is a bare row
// index, so items(), which makes the rows, and choose(), which interprets them, must keep the same
// order.
constexpr int kTitleRow = 2;
constexpr int kHeadingRow = 4;
constexpr int kFieldRow = 6;
constexpr int kFirstItemRow = 8;
// The rows below depend on this: items fill rows 8 to 20, the model count takes row 21, the hint
// row 22, and a notice rows 24 to 27, just above the help line.
constexpr int kItemRows = 13;
constexpr int kNoticeRow = 24;
constexpr int kHelpRow = 28;
constexpr int kLeftColumn = 3;
constexpr int kWidth = 76;
constexpr int kPageStep = 10;
constexpr int kNetRig = 2;  // the rig library's model that speaks the network protocol

// The order is fixed by choose(), which tests the row numbers 0 to 3, and the number of entries
// also sets which digit keys take() accepts.
constexpr std::string_view kKindItems[] = {
    "This receiver's serial line, COM1 to COM4 (used from the next start)",
    "A rig of the rig library (Hamlib): its model, device and speed",
    "A network rig: rigctld, gqrx's remote control, SDR++ (host:port)",
    "No receiver: the receiver monitor, for trying MERIDAN out",
};
constexpr std::string_view kPorts[] = {"COM1", "COM2", "COM3", "COM4"};
constexpr std::string_view kModelsOwnSpeed = "The model's own speed";
constexpr std::string_view kModelsOwnDevice = "None: the model's own setting";

std::string lower(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which a plain char beyond ASCII can have.
  for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

// Cuts or pads with spaces to exactly `width` characters, so a long model or device name can't run
// past the item area.
std::string fit(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

void put(Surface& surface, int row, int column, int colour, std::string_view text) {
  surface.set_text_position(row, column);
  surface.set_text_colour(colour);
  surface.out_text(text);
}

}  // namespace

// The notice passed in stays on the screen until take() gets a key that clears it.
ReceiverSetup::ReceiverSetup(std::vector<RigModelEntry> models, std::vector<std::string> devices,
                             std::string notice)
    : models_(std::move(models)), devices_(std::move(devices)), notice_(std::move(notice)) {}

bool ReceiverSetup::has_text_field() const {
  return step_ == Step::rig_model || step_ == Step::rig_device || step_ == Step::network;
}

// Its length matters as well as its words: draw() places the typed text right after it, and take()
// subtracts it from the room left for typing.
std::string ReceiverSetup::field_caption() const {
  switch (step_) {
    case Step::rig_model:
      return "Search (part of the maker or model): ";
    case Step::rig_device:
      return "Or type the device: ";
    case Step::network:
      return "Host:port: ";
    default:
      return "";
  }
}

// Returns indices into models_, in that order, whose "maker name" contains the typed text,
// whatever the case. The two are joined by one space, so a search can span the end of the maker
// and the start of the model. With nothing typed, every model matches.
std::vector<std::size_t> ReceiverSetup::matching_models() const {
  std::vector<std::size_t> found;
  const std::string wanted = lower(text_);
  for (std::size_t i = 0; i < models_.size(); ++i) {
    const std::string name = lower(models_[i].maker + " " + models_[i].name);
    if (name.find(wanted) != std::string::npos) found.push_back(i);
  }
  return found;
}

std::vector<std::string> ReceiverSetup::items() const {
  std::vector<std::string> out;
  switch (step_) {
    case Step::kind:
      for (std::size_t i = 0; i < std::size(kKindItems); ++i) {
        out.push_back(std::to_string(i + 1) + "  " + std::string(kKindItems[i]));
      }
      break;
    case Step::serial_port:
      for (std::string_view port : kPorts) out.emplace_back(port);
      break;
    case Step::serial_speed:
      for (long speed : kSetupSpeeds) out.push_back(std::to_string(speed) + " baud");
      break;
    case Step::rig_model:
      for (std::size_t i : matching_models()) {
        char number[16];
        // Right-aligns the number in six places so the names line up; even the longest 32-bit int,
        // 11 characters with its sign, fits the buffer with the two spaces and the terminator.
        std::snprintf(number, sizeof number, "%6d  ", models_[i].model);
        out.push_back(number + models_[i].maker + " " + models_[i].name);
      }
      break;
    case Step::rig_device:
      out = devices_;
      // Comes after the devices, so its row index equals devices_.size(); choose() recognises it
      // by that.
      out.emplace_back(kModelsOwnDevice);
      break;
    case Step::rig_speed:
      out.emplace_back(kModelsOwnSpeed);
      for (long speed : kSetupSpeeds) out.push_back(std::to_string(speed) + " baud");
      break;
    case Step::network:
      break;
  }
  return out;
}

// Resets the selection because the old index belongs to the previous step's list and could lie
// outside the new one.
void ReceiverSetup::go(Step step, std::string text) {
  step_ = step;
  selected_ = 0;
  text_ = std::move(text);
}

// Handles one key. An empty return means the setup goes on; any outcome, including the default one
// from Escape, ends it.
std::optional<SetupOutcome> ReceiverSetup::take(const KeyPress& key) {
  const int count = static_cast<int>(items().size());
  auto move_by = [&](int delta) {
    // Clamping stops at the ends instead of wrapping, which lets Home and End simply move by the
    // whole count. The network step has no items, so nothing moves there.
    if (count > 0) selected_ = std::clamp(selected_ + delta, 0, count - 1);
  };
  const std::string earlier_notice = notice_;
  notice_.clear();
  switch (key.key) {
    case Key::escape:
      return SetupOutcome{};
    case Key::up:
    case Key::shift_tab:
      move_by(-1);
      break;
    case Key::down:
    case Key::tab:
      move_by(1);
      break;
    case Key::page_up:
      move_by(-kPageStep);
      break;
    case Key::page_down:
      move_by(kPageStep);
      break;
    case Key::home:
      move_by(-count);
      break;
    case Key::end:
      move_by(count);
      break;
    case Key::enter:
      return choose();
    case Key::backspace:
      if (has_text_field() && !text_.empty()) {
        text_.pop_back();
        // Editing the text changes which models match, so an index kept from the longer list could
        // point past the new one.
        selected_ = 0;
      }
      break;
    case Key::character:
      if (has_text_field()) {
        // Leaves room for the caption and the cursor mark within the width: "Host:port: " has 11
        // characters, so 76 - 11 - 1 allows 64 typed ones.
        if (text_.size() < static_cast<std::size_t>(kWidth) - field_caption().size() - 1) {
          text_ += key.ch;
        }
        selected_ = 0;
      } else if (step_ == Step::kind && key.ch >= '1' &&
                 key.ch < '1' + static_cast<int>(std::size(kKindItems))) {
        selected_ = key.ch - '1';
        return choose();
      }
      break;
    default:
      notice_ = earlier_notice;  // a key that means nothing here
      break;
  }
  return std::nullopt;
}

std::optional<SetupOutcome> ReceiverSetup::choose() {
  SetupOutcome outcome;
  switch (step_) {
    case Step::kind:
      // The tests must stay in ascending order: go() sets selected_ to 0, so a test for 0 placed
      // after the others would fire as well and send a rig choice to the serial port step.
      if (selected_ == 0) go(Step::serial_port);
      if (selected_ == 1) go(Step::rig_model);
      if (selected_ == 2) go(Step::network, std::string(kNetRigOffer));
      if (selected_ == 3) {
        outcome.kind = SetupOutcome::Kind::monitor;
        return outcome;
      }
      return std::nullopt;
    case Step::serial_port:
      port_ = std::string(kPorts[selected_]);
      go(Step::serial_speed);
      return std::nullopt;
    case Step::serial_speed:
      outcome.kind = SetupOutcome::Kind::serial;
      outcome.port = port_;
      outcome.baud = kSetupSpeeds[selected_];
      return outcome;
    case Step::rig_model: {
      // The selection counts rows of the filtered list, so the same filter is run again to get
      // back to the entry in models_. The empty case must return before the lookup below.
      const std::vector<std::size_t> found = matching_models();
      if (found.empty()) {
        notice_ = "No model holds \"" + text_ + "\"; Backspace takes characters back.";
        return std::nullopt;
      }
      model_ = models_[found[static_cast<std::size_t>(selected_)]].model;
      // The network model needs an address rather than a device and a speed, so it joins the path
      // of the third kind.
      if (model_ == kNetRig) {
        go(Step::network, std::string(kNetRigOffer));
      } else {
        go(Step::rig_device);
      }
      return std::nullopt;
    }
    case Step::rig_device:
      // Typed text wins over the highlighted row, even if the selection was moved afterwards;
      // erasing the text makes the row count again.
      if (!text_.empty()) {
        device_ = text_;
      } else if (static_cast<std::size_t>(selected_) < devices_.size()) {
        device_ = devices_[static_cast<std::size_t>(selected_)];
      } else {
        device_.clear();
      }
      go(Step::rig_speed);
      return std::nullopt;
    case Step::rig_speed:
      outcome.kind = SetupOutcome::Kind::rig;
      // Row 0 is the model's own speed, so the table starts one row later: row 3 stands for
      // kSetupSpeeds[2].
      outcome.choice = RigChoice{model_, device_,
                                 selected_ == 0 ? "" : std::to_string(kSetupSpeeds[selected_ - 1])};
      return outcome;
    case Step::network:
      if (text_.find(':') == std::string::npos) {
        notice_ = "Type the address as host:port, for example " + std::string(kNetRigOffer) + ".";
        return std::nullopt;
      }
      outcome.kind = SetupOutcome::Kind::rig;
      outcome.choice = RigChoice{kNetRig, text_, ""};
      return outcome;
  }
  return std::nullopt;
}

void ReceiverSetup::draw(Surface& surface) const {
  surface.clear_screen();
  draw_outer_frame(surface, kOuterFrameColour);
  const std::string title = "MERIDAN  -  Receiver setup";
  // Centres the title, with columns counted from 1: on 80 columns its 26 characters would start at
  // column 28, leaving 27 free on either side.
  put(surface, kTitleRow, (kTextColumns - static_cast<int>(title.size())) / 2 + 1, kYellow, title);
  std::string heading;
  switch (step_) {
    case Step::kind:
      heading = "Which receiver does MERIDAN control?";
      break;
    case Step::serial_port:
      heading = "The serial port of this receiver:";
      break;
    case Step::serial_speed:
      heading = "The speed of " + port_ + ":";
      break;
    case Step::rig_model:
      heading = "The rig's model (type to search):";
      break;
    case Step::rig_device:
      heading = "The device the rig is on:";
      break;
    case Step::rig_speed:
      heading = "The rig's serial speed:";
      break;
    case Step::network:
      heading = "The network rig's address (rigctld, gqrx, SDR++):";
      break;
  }
  put(surface, kHeadingRow, kLeftColumn, kWhite, heading);
  if (has_text_field()) {
    const std::string caption = field_caption();
    put(surface, kFieldRow, kLeftColumn, kLightCyan, caption);
    put(surface, kFieldRow, kLeftColumn + static_cast<int>(caption.size()), kYellow, text_ + "_");
  }
  const std::vector<std::string> lines = items();
  const int count = static_cast<int>(lines.size());
  // The selected line is kept in view.
  const int first = std::clamp(selected_ - kItemRows / 2, 0, std::max(count - kItemRows, 0));
  // With 30 items and row 20 selected, the window starts at 14 and shows 14 to 26; with row 29
  // selected it stops at 17, so the last page stays full. Lists of 13 or fewer always start at 0.
  for (int row = 0; row < kItemRows && first + row < count; ++row) {
    const int index = first + row;
    const bool chosen = index == selected_;
    put(surface, kFirstItemRow + row, kLeftColumn, chosen ? kYellow : kLightGrey,
        fit((chosen ? "> " : "  ") + lines[static_cast<std::size_t>(index)], kWidth));
  }
  if (step_ == Step::rig_model) {
    put(surface, kFirstItemRow + kItemRows, kLeftColumn, kDarkGrey,
        std::to_string(count) + " of " + std::to_string(models_.size()) + " models");
  }
  if (step_ == Step::serial_speed || step_ == Step::serial_port) {
    put(surface, kNoticeRow - 2, kLeftColumn, kLightGreen,
        "Kept in MERIDAN.INI, used from the next start (the line opens at start-up).");
  }
  if (step_ == Step::kind) {
    put(surface, kNoticeRow - 2, kLeftColumn, kLightGreen,
        "The monitor shows every command in MONITOR.TXT instead of sending it.");
  }
  // A notice may be long: it is folded at spaces over the rows above the help line.
  std::string_view rest = notice_;
  // At most four rows are available; whatever is still left of the notice after them is not shown.
  for (int row = kNoticeRow; row < kHelpRow && !rest.empty(); ++row) {
    std::size_t cut = rest.size();
    if (cut > static_cast<std::size_t>(kWidth)) {
      // The search includes index 76, so a line of exactly 76 characters followed by a space is
      // kept whole. With no usable space the text is cut at the width, since a cut of 0 would take
      // nothing off and leave the row blank.
      cut = rest.rfind(' ', kWidth);
      if (cut == std::string_view::npos || cut == 0) cut = kWidth;
    }
    put(surface, row, kLeftColumn, kLightRed, rest.substr(0, cut));
    rest.remove_prefix(cut);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  }
  put(surface, kHelpRow, kLeftColumn, kLightGrey,
      step_ == Step::kind ? "Up/Down and Enter, or 1 to 4, choose; Escape leaves, nothing changed."
                          : "Up/Down and Enter choose; Escape leaves with nothing changed.");
}

}  // namespace meridan
