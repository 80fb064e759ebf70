// The rig's thread: wanted operations out, read-back and connection state in.
#include "rig/rig_receiver.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

namespace meridan {

namespace {

// Faults in red, as the serial line's own messages; a missing or refused setting in light
// red, as "Frequency Out of Range."; a connection in the light green of good news.
constexpr MessageTone kFaultTone = MessageTone::failure;
constexpr MessageTone kNoticeTone = MessageTone::notice;
constexpr MessageTone kConnectedTone = MessageTone::success;

std::size_t index_of(RigOpKind kind) {
  return static_cast<std::size_t>(kind);
}

// The panel's commands for the settings held, as a channel stores them.
std::string settings_commands(const std::array<std::optional<RigOp>, kSettingKinds>& wanted) {
  std::string text;
  auto add = [&text](std::string_view word) {
    if (!text.empty()) text += ' ';
    text += word;
  };
  if (const auto& f = wanted[index_of(RigOpKind::frequency)]) {
    char word[32];
    std::snprintf(word, sizeof word, "F%08lld", f->hz / 10);
    add(word);
  }
  if (const auto& m = wanted[index_of(RigOpKind::mode)]) {
    add(kReceiverModes[static_cast<std::size_t>(m->mode)].command);
    add(passband_command(m->passband));
  }
  if (const auto& g = wanted[index_of(RigOpKind::agc)]) add(agc_command(g->agc));
  if (const auto& a = wanted[index_of(RigOpKind::attenuator)]) {
    add(attenuator_command(a->attenuator_on));
  }
  return text;
}

// What is said of a frequency from outside that MERIDAN does not take up.
std::string beyond_text(const char* holder, long long hz) {
  char text[128];
  std::snprintf(text, sizeof text, "%s %.3f MHz, beyond what MERIDAN shows.", holder,
                static_cast<double>(hz) / 1e6);
  return text;
}

// The panel command a recalled setting shows on the panel beyond the frequency and the mode,
// which the rig's reading reports; nothing for those.
std::optional<std::string_view> panel_setting(const RigOp& op) {
  switch (op.kind) {
    case RigOpKind::mode:
      return passband_command(op.passband);
    case RigOpKind::agc:
      return agc_command(op.agc);
    case RigOpKind::attenuator:
      return attenuator_command(op.attenuator_on);
    case RigOpKind::frequency:
    case RigOpKind::store:
    case RigOpKind::recall:
      break;
  }
  return std::nullopt;
}

}  // namespace

RigReceiver::RigReceiver(std::unique_ptr<RigDriver> driver, RigReceiverSettings settings)
    : driver_(std::move(driver)),
      settings_(std::move(settings)),
      channels_(settings_.channel_file),
      wake_fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

RigReceiver::~RigReceiver() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void RigReceiver::start() {
  if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
}

bool RigReceiver::stop_within(std::chrono::milliseconds limit) {
  {
    std::unique_lock lock(mutex_);
    stop_ = true;
    changed_.notify_all();
    if (!thread_.joinable()) return true;
    if (!changed_.wait_for(lock, limit, [this] { return finished_; })) return false;
  }
  thread_.join();
  return true;
}

void RigReceiver::send(std::string_view command) {
  std::vector<RigOp> ops;
  translator_.take(command, ops);
  push_ops(ops);
}

void RigReceiver::commit() {
  std::vector<RigOp> ops;
  translator_.commit(ops);
  push_ops(ops);
}

bool RigReceiver::request_strength(std::uint64_t request) {
  std::uint64_t replaced = 0;
  {
    std::lock_guard lock(mutex_);
    replaced = strength_request_;
    strength_request_ = request;
  }
  changed_.notify_all();
  if (replaced != 0) {
    ReceiverReport r;
    r.kind = ReceiverReport::Kind::no_strength;
    r.request = replaced;
    report(std::move(r));
  }
  return true;
}

bool RigReceiver::request_tuned(std::uint64_t request) {
  {
    std::lock_guard lock(mutex_);
    tuned_request_ = request;
  }
  changed_.notify_all();
  return true;
}

void RigReceiver::push_ops(const std::vector<RigOp>& ops) {
  if (ops.empty()) return;
  {
    std::lock_guard lock(mutex_);
    for (const RigOp& op : ops) {
      queue_.push(op);
      if (op.is_setting()) wanted_[index_of(op.kind)] = op;
      // A reading not yet taken by the pass is older than this wish: shown, it would put the
      // display back on what the receiver was on before.
      drop_reports_older_than(op);
    }
    ++generation_;
  }
  changed_.notify_all();
}

void RigReceiver::drop_reports_older_than(const RigOp& op) {
  // A recalled setting is of the wish's kind when its command has the letter the wish's own
  // command would have.
  const std::optional<std::string_view> setting = panel_setting(op);
  const char letter = setting ? setting->front() : '\0';
  std::erase_if(reports_, [&op, letter](const ReceiverReport& r) {
    switch (r.kind) {
      case ReceiverReport::Kind::frequency:
        return op.kind == RigOpKind::frequency;
      case ReceiverReport::Kind::mode:
        return op.kind == RigOpKind::mode;
      case ReceiverReport::Kind::setting:
        return letter != '\0' && !r.text.empty() && r.text.front() == letter;
      case ReceiverReport::Kind::message:
      case ReceiverReport::Kind::strength:
      case ReceiverReport::Kind::no_strength:
      case ReceiverReport::Kind::tuned:
        break;
    }
    return false;
  });
}

std::vector<ReceiverReport> RigReceiver::take_reports() {
  // Most passes have nothing to take: no lock, no system call then.
  if (!reports_waiting_.exchange(false, std::memory_order_acquire)) return {};
  std::uint64_t count = 0;
  if (wake_fd_.valid() && ::read(wake_fd_.get(), &count, sizeof count) < 0) count = 0;
  std::vector<ReceiverReport> taken;
  {
    std::lock_guard lock(mutex_);
    taken.swap(reports_);
  }
  // The next bandwidth press goes with the mode the receiver is really in, the next mode press
  // with the bandwidth a recall gave it.
  for (const ReceiverReport& r : taken) {
    if (r.kind == ReceiverReport::Kind::mode) translator_.set_mode(r.mode - 1);
    if (r.kind == ReceiverReport::Kind::setting) {
      for (std::size_t i = 0; i < kReceiverBandwidths.size(); ++i) {
        if (kReceiverBandwidths[i].command == r.text) {
          translator_.set_passband(static_cast<Passband>(i));
        }
      }
    }
  }
  return taken;
}

bool RigReceiver::wait_idle(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, limit, [this] { return idle_locked(); });
}

bool RigReceiver::idle_locked() const {
  return connected_ && queue_.empty() && !busy_ && !next_unsynced() && strength_request_ == 0 &&
         tuned_request_ == 0;
}

std::optional<RigOp> RigReceiver::next_unsynced() const {
  if (!connected_) return std::nullopt;
  for (std::size_t k = 0; k < kSettingKinds; ++k) {
    if (wanted_[k] && !(applied_[k] && applied_[k]->same_setting(*wanted_[k]))) return wanted_[k];
  }
  return std::nullopt;
}

void RigReceiver::report(ReceiverReport r) {
  std::vector<ReceiverReport> one;
  one.push_back(std::move(r));
  report(std::move(one));
}

void RigReceiver::report(std::vector<ReceiverReport> reports) {
  if (reports.empty()) return;
  {
    std::lock_guard lock(mutex_);
    for (ReceiverReport& r : reports) reports_.push_back(std::move(r));
  }
  const std::uint64_t one = 1;
  if (wake_fd_.valid() && ::write(wake_fd_.get(), &one, sizeof one) < 0) {
    // The counter is full: the pass has reports waiting already.
  }
  // Raised after the write, so the descriptor is never left readable with nothing to take.
  reports_waiting_.store(true, std::memory_order_release);
}

void RigReceiver::report_message(std::string text, MessageTone tone, Reach reach) {
  ReceiverReport r;
  r.unreachable = reach == Reach::unreachable;
  r.reached = reach == Reach::reached;
  r.kind = ReceiverReport::Kind::message;
  r.text = std::move(text);
  r.tone = tone;
  report(std::move(r));
}

void RigReceiver::run() {
  auto next_read = std::chrono::steady_clock::now();
  for (;;) {
    std::optional<RigOp> op;
    bool connected = false;
    {
      std::unique_lock lock(mutex_);
      connected = connected_;
      if (stop_ && (!connected || idle_locked())) break;
      if (connected) {
        op = queue_.pop();
        if (!op) op = next_unsynced();
        // Settings of a kind the rig already has need no call; channel operations do.
        if (op && op->is_setting() && applied_[index_of(op->kind)] &&
            applied_[index_of(op->kind)]->same_setting(*op)) {
          continue;
        }
      }
      busy_ = op.has_value();
    }
    if (!connected) {
      if (just_lost_) {
        // A lost rig is tried again after a pause, as one that never answered.
        just_lost_ = false;
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, settings_.retry_interval, [this] { return stop_; });
        if (stop_) break;
      }
      connect();
      if (!connected_) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, settings_.retry_interval, [this] { return stop_; });
        continue;
      }
      next_read = std::chrono::steady_clock::now() + settings_.read_interval;
      continue;
    }
    if (!op) {
      // A strength asked for is read once what came before it has reached the rig.
      std::uint64_t request = 0;
      std::uint64_t tuned = 0;
      {
        std::lock_guard lock(mutex_);
        tuned = std::exchange(tuned_request_, 0);
        request = std::exchange(strength_request_, 0);
        busy_ = request != 0;
      }
      if (tuned != 0) {
        // Everything sent before it has been carried out.
        ReceiverReport r;
        r.kind = ReceiverReport::Kind::tuned;
        r.request = tuned;
        report(std::move(r));
      }
      if (request != 0) {
        answer_strength(request);
        {
          std::lock_guard lock(mutex_);
          busy_ = false;
        }
        changed_.notify_all();
        continue;
      }
    }
    if (op) {
      execute(*op);
      {
        std::lock_guard lock(mutex_);
        busy_ = false;
      }
      changed_.notify_all();
      continue;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= next_read) {
      read_back();
      next_read = std::chrono::steady_clock::now() + settings_.read_interval;
      continue;
    }
    changed_.notify_all();
    std::unique_lock lock(mutex_);
    changed_.wait_until(lock, next_read, [this] {
      return stop_ || !queue_.empty() || next_unsynced() || strength_request_ != 0 ||
             tuned_request_ != 0;
    });
  }
  if (connected_) driver_->close();
  {
    std::lock_guard lock(mutex_);
    finished_ = true;
  }
  changed_.notify_all();
}

void RigReceiver::connect() {
  const RigOpening opened = driver_->open();
  if (opened) {
    features_ = *opened;
    {
      std::lock_guard lock(mutex_);
      connected_ = true;
      // The rig's state is unknown: every wanted setting is sent again.
      applied_ = Settings{};
    }
    said_not_connected_ = false;
    report_message("Receiver connected: " + driver_->describe() + ".", kConnectedTone,
                   Reach::reached);
    return;
  }
  driver_->close();
  if (!said_not_connected_) {
    said_not_connected_ = true;
    std::string text = "Receiver not connected: " + driver_->describe();
    if (!opened.reason().empty()) text += " (" + opened.reason() + ")";
    report_message(text + ".", kFaultTone, Reach::unreachable);
  }
}

void RigReceiver::lose_connection() {
  driver_->close();
  {
    std::lock_guard lock(mutex_);
    connected_ = false;
  }
  just_lost_ = true;
  no_strength_ = false;
  reported_strength_.reset();
  said_not_connected_ = true;
  report_message("Receiver lost: " + driver_->describe() + ". Trying again every second.",
                 kFaultTone);
}

void RigReceiver::execute(const RigOp& op) {
  if (!op.is_setting()) {
    apply_channel(op);
    return;
  }
  // A feature the receiver did not answer once is not tried again (and was said once).
  const bool skipped = unanswered_[index_of(op.kind)];
  const RigResult result = skipped ? RigResult::ok : apply_setting(op);
  if (result == RigResult::lost) {
    if (!still_answers()) {
      lose_connection();
      return;
    }
    say_unanswered(op.kind);
  } else if (result != RigResult::ok) {
    say_unavailable(op, result);
  }
  // A setting the rig lacks is not tried again until another value is wanted.
  std::lock_guard lock(mutex_);
  applied_[index_of(op.kind)] = op;
}

RigResult RigReceiver::apply_setting(const RigOp& op) {
  switch (op.kind) {
    case RigOpKind::frequency:
      return driver_->set_frequency(op.hz);
    case RigOpKind::mode: {
      const auto m = static_cast<std::size_t>(op.mode);
      if (!features_.modes[m]) return RigResult::unsupported;
      long width = 0;
      if (op.passband == Passband::aux) {
        width = settings_.aux_width_hz > 0
                    ? settings_.aux_width_hz
                    : features_.passband_hz[m][static_cast<std::size_t>(Passband::normal)];
      } else {
        width = features_.passband_hz[m][static_cast<std::size_t>(op.passband)];
      }
      return driver_->set_mode(op.mode, width);
    }
    case RigOpKind::agc:
      if (!features_.agc) return RigResult::unsupported;
      return driver_->set_agc(op.agc);
    case RigOpKind::attenuator:
      if (!features_.attenuator) return RigResult::unsupported;
      return driver_->set_attenuator(op.attenuator_on ? features_.attenuator_db : 0);
    case RigOpKind::store:
    case RigOpKind::recall:
      break;
  }
  return RigResult::refused;
}

void RigReceiver::say_once(bool& said, RigResult result, const char* missing, const char* refused) {
  if (said) return;
  said = true;
  report_message(result == RigResult::unsupported ? missing : refused, kNoticeTone);
}

void RigReceiver::say_unavailable(const RigOp& op, RigResult result) {
  char text[96];
  if (result == RigResult::unreadable) {
    // The receiver answered, so it has the setting: what it said was not a reply.
    say_unreadable(op);
    return;
  }
  switch (op.kind) {
    case RigOpKind::frequency:
      std::snprintf(text, sizeof text, "This receiver cannot tune to %.2f kHz.",
                    static_cast<double>(op.hz) / 1000.0);
      report_message(text, kNoticeTone);
      return;
    case RigOpKind::mode: {
      bool& said = said_no_mode_[static_cast<std::size_t>(op.mode)];
      if (said) return;
      said = true;
      const std::string_view name = kReceiverModes[static_cast<std::size_t>(op.mode)].name;
      std::snprintf(text, sizeof text, "This receiver has no %.*s mode.",
                    static_cast<int>(name.size()), name.data());
      report_message(text, kNoticeTone);
      return;
    }
    case RigOpKind::agc:
      say_once(said_no_agc_, result, "This receiver has no AGC control.",
               "This receiver refused the AGC setting.");
      return;
    case RigOpKind::attenuator:
      say_once(said_no_attenuator_, result, "This receiver has no attenuator.",
               "This receiver refused the attenuator.");
      return;
    case RigOpKind::store:
    case RigOpKind::recall:
      return;
  }
}

bool RigReceiver::still_answers() {
  RigReading reading;
  return driver_->read(reading) != RigResult::lost;
}

void RigReceiver::say_unanswered(RigOpKind kind) {
  const char* text = nullptr;
  switch (kind) {
    case RigOpKind::frequency:
      // Tuning is never given up: the next frequency is sent, and the read-back shows where
      // the receiver really is. Said once all the same.
      if (said_no_answer_frequency_) return;
      said_no_answer_frequency_ = true;
      report_message("This receiver does not answer frequency commands.", kNoticeTone);
      return;
    case RigOpKind::mode:
      text = "This receiver does not answer mode commands.";
      break;
    case RigOpKind::agc:
      text = "This receiver does not answer AGC commands.";
      break;
    case RigOpKind::attenuator:
      text = "This receiver does not answer attenuator commands.";
      break;
    case RigOpKind::store:
    case RigOpKind::recall:
      if (unanswered_memory_) return;
      unanswered_memory_ = true;
      report_message("This receiver does not answer memory commands.", kNoticeTone);
      return;
  }
  bool& missing = unanswered_[index_of(kind)];
  if (missing) return;
  missing = true;
  report_message(text, kNoticeTone);
}

void RigReceiver::say_unreadable(const RigOp& op) {
  std::string what;
  switch (op.kind) {
    case RigOpKind::frequency: {
      char khz[48];
      std::snprintf(khz, sizeof khz, "%.2f kHz", static_cast<double>(op.hz) / 1000.0);
      what = khz;
      break;
    }
    case RigOpKind::mode:
      what = "the " + std::string(kReceiverModes[static_cast<std::size_t>(op.mode)].name) + " mode";
      break;
    case RigOpKind::agc:
      what = "the AGC setting";
      break;
    case RigOpKind::attenuator:
      what = "the attenuator";
      break;
    case RigOpKind::store:
    case RigOpKind::recall:
      return;
  }
  report_message("The receiver's reply to " + what + " could not be read.", kNoticeTone);
}

void RigReceiver::apply_channel(const RigOp& op) {
  char text[96];
  if (op.channel < 0 || op.channel >= kChannelCount) {
    std::snprintf(text, sizeof text, "There is no memory channel %d.", op.channel);
    report_message(text, kNoticeTone);
    return;
  }
  if (features_.memory) {
    if (unanswered_memory_) return;
    const RigResult result = op.kind == RigOpKind::store ? driver_->store_channel(op.channel)
                                                         : driver_->recall_channel(op.channel);
    if (result == RigResult::lost) {
      if (still_answers()) {
        say_unanswered(op.kind);
        return;
      }
      lose_connection();
      std::lock_guard lock(mutex_);
      queue_.push_front(op);
      return;
    }
    if (result == RigResult::ok && op.kind == RigOpKind::recall) adopt_reading();
    return;
  }
  if (op.kind == RigOpKind::store) {
    std::string commands;
    {
      std::lock_guard lock(mutex_);
      commands = settings_commands(wanted_);
    }
    if (!channels_.store(op.channel, commands)) {
      report_message("Could not update " + settings_.channel_file + ".", kFaultTone);
    }
    return;
  }
  const std::optional<std::string> stored = channels_.recall(op.channel);
  if (!stored) {
    std::snprintf(text, sizeof text, "Memory channel %d is empty.", op.channel);
    report_message(text, kNoticeTone);
    return;
  }
  // The channel's commands are sent as settings; the pass then follows what the rig took.
  CommandTranslator translator;
  std::vector<RigOp> ops;
  std::string_view rest = *stored;
  while (!rest.empty()) {
    const std::size_t space = rest.find(' ');
    translator.take(rest.substr(0, space), ops);
    rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
  }
  WantedQueue settings;
  for (const RigOp& setting : ops) {
    if (!setting.is_setting()) continue;
    if (setting.kind == RigOpKind::frequency && !is_shown_frequency(setting.hz)) {
      std::snprintf(text, sizeof text, "Memory channel %d holds", op.channel);
      report_message(beyond_text(text, setting.hz), kNoticeTone);
      continue;
    }
    settings.push(setting);
  }
  std::vector<RigOp> recalled;
  while (const auto setting = settings.pop()) {
    {
      std::lock_guard lock(mutex_);
      if (!queue_.holds(setting->kind)) wanted_[index_of(setting->kind)] = *setting;
    }
    execute(*setting);
    if (!connected_) return;
    recalled.push_back(*setting);
  }
  adopt_reading();
  // The frequency and the mode came with the reading; the panel learns the rest here, all but
  // what the pass already wants anew.
  std::vector<ReceiverReport> shown;
  {
    std::lock_guard lock(mutex_);
    for (const RigOp& setting : recalled) {
      const std::optional<std::string_view> command = panel_setting(setting);
      if (!command || queue_.holds(setting.kind)) continue;
      ReceiverReport r;
      r.kind = ReceiverReport::Kind::setting;
      r.text = std::string(*command);
      shown.push_back(std::move(r));
    }
  }
  report(std::move(shown));
}

bool RigReceiver::read_rig(RigReading& reading) {
  const RigResult result = driver_->read(reading);
  if (result == RigResult::lost) lose_connection();
  return result == RigResult::ok;
}

std::vector<ReceiverReport> RigReceiver::note_reading(const RigReading& reading,
                                                      Reported reported) {
  std::vector<ReceiverReport> found;
  auto& f = applied_[index_of(RigOpKind::frequency)];
  if (reported == Reported::always || !f || f->hz != reading.hz) {
    RigOp op;
    op.kind = RigOpKind::frequency;
    op.hz = reading.hz;
    f = op;
    ReceiverReport r;
    if (is_shown_frequency(reading.hz)) {
      if (!queue_.holds(RigOpKind::frequency)) wanted_[index_of(RigOpKind::frequency)] = op;
      r.kind = ReceiverReport::Kind::frequency;
      r.hz = reading.hz;
    } else {
      // Not followed: the display, MERIDAN.INI, the channels and the network port keep the
      // last frequency taken up. Nothing is wanted of the rig's frequency until the panel
      // tunes again, so the rig is left where it is. Said once: the next reading of the same
      // frequency is no change.
      if (!queue_.holds(RigOpKind::frequency)) wanted_[index_of(RigOpKind::frequency)].reset();
      r.kind = ReceiverReport::Kind::message;
      r.text = beyond_text("The receiver is on", reading.hz);
      r.tone = kNoticeTone;
    }
    found.push_back(r);
  }
  auto& m = applied_[index_of(RigOpKind::mode)];
  if (reading.mode >= 0 && (reported == Reported::always || !m || m->mode != reading.mode ||
                            reading.passband_hz != reported_passband_)) {
    reported_passband_ = reading.passband_hz;
    RigOp op;
    op.kind = RigOpKind::mode;
    op.mode = reading.mode;
    const auto& w = wanted_[index_of(RigOpKind::mode)];
    op.passband = w ? w->passband : Passband::normal;
    m = op;
    if (!queue_.holds(RigOpKind::mode)) wanted_[index_of(RigOpKind::mode)] = op;
    ReceiverReport r;
    r.kind = ReceiverReport::Kind::mode;
    r.mode = reading.mode + 1;
    r.passband_hz = reading.passband_hz;
    found.push_back(r);
  }
  return found;
}

void RigReceiver::adopt_reading() {
  RigReading reading;
  if (!read_rig(reading)) return;
  std::vector<ReceiverReport> found;
  {
    std::lock_guard lock(mutex_);
    found = note_reading(reading, Reported::always);
  }
  report(std::move(found));
}

void RigReceiver::read_back() {
  unsigned long generation = 0;
  {
    std::lock_guard lock(mutex_);
    if (!queue_.empty()) return;
    generation = generation_;
  }
  RigReading reading;
  if (!read_rig(reading)) return;
  std::vector<ReceiverReport> found;
  const std::optional<double> strength = read_strength();
  if (!connected_) return;
  if (strength && strength != reported_strength_) {
    reported_strength_ = strength;
    ReceiverReport r;
    r.kind = ReceiverReport::Kind::strength;
    r.db = *strength;
    found.push_back(r);
  }
  {
    std::lock_guard lock(mutex_);
    // A read that crossed a new wish of the pass may be older than that wish: dropped.
    if (generation != generation_ || !queue_.empty()) return;
    std::vector<ReceiverReport> noted = note_reading(reading, Reported::changes);
    found.insert(found.end(), noted.begin(), noted.end());
  }
  report(std::move(found));
}

std::optional<double> RigReceiver::read_strength() {
  if (no_strength_) return std::nullopt;
  double db = 0.0;
  const RigResult result = driver_->read_strength(db);
  if (result == RigResult::ok) return db + settings_.strength_offset_db;
  if (result == RigResult::lost) {
    // A rig that stays silent on the question but still tells its frequency has no meter.
    if (still_answers()) {
      no_strength_ = true;
    } else {
      lose_connection();
    }
  } else if (result == RigResult::unsupported) {
    no_strength_ = true;
  }
  return std::nullopt;
}

void RigReceiver::answer_strength(std::uint64_t request) {
  ReceiverReport r;
  r.request = request;
  if (const std::optional<double> db = read_strength()) {
    r.kind = ReceiverReport::Kind::strength;
    r.db = *db;
    reported_strength_ = db;
  } else {
    r.kind = ReceiverReport::Kind::no_strength;
  }
  report(std::move(r));
}

}  // namespace meridan
