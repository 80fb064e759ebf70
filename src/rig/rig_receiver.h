// A receiver behind a rig driver, served by a thread of its own: the pass hands it wanted
// operations and goes on; the thread sends them when the rig is free, reads the rig back a few
// times a second, connects again when the rig is lost, and leaves reports for the pass.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "link/receiver.h"
#include "platform/unique_fd.h"
#include "rig/channel_file.h"
#include "rig/rig_commands.h"
#include "rig/rig_driver.h"

namespace meridan {

struct RigReceiverSettings {
  long aux_width_hz = 0;  // the AUX bandwidth; 0 for the mode's normal one
  std::string channel_file = std::string(kChannelFile);
  std::chrono::milliseconds read_interval{200};
  std::chrono::milliseconds retry_interval{1000};
  // Added to what the receiver reports as its strength, to make it dB over S9 (--strength-offset).
  double strength_offset_db = 0.0;
};

class RigReceiver final : public Receiver {
 public:
  RigReceiver(std::unique_ptr<RigDriver> driver, RigReceiverSettings settings);
  // Sends what is still waiting (unless the rig is not connected), then stops the thread.
  ~RigReceiver() override;
  RigReceiver(const RigReceiver&) = delete;
  RigReceiver& operator=(const RigReceiver&) = delete;

  // Starts the rig's thread (once).
  void start() override;
  // Asks the thread to send what is still waiting and end, and waits for it at most `limit`.
  // False when it has not ended by then (a rig that does not answer holds it in a call that
  // waits out the rig's own timeout): it must then be left to the end of the process.
  bool stop_within(std::chrono::milliseconds limit) override;

  void send(std::string_view command) override;
  void commit() override;
  std::vector<ReceiverReport> take_reports() override;
  int wake_fd() const override { return wake_fd_.get(); }
  // Answered by the thread once the operations before it are done; a newer request replaces
  // one not yet taken (which is then answered no_strength).
  bool request_strength(std::uint64_t request) override;
  bool reads_strength() const override { return true; }
  bool request_tuned(std::uint64_t request) override;

  // For tests and benchmarks: true once the rig is connected and nothing waits for it (within
  // `limit`). A rig not connected yet, or lost and being connected again, is not idle.
  bool wait_idle(std::chrono::milliseconds limit);

 private:
  using Settings = std::array<std::optional<RigOp>, kSettingKinds>;

  void push_ops(const std::vector<RigOp>& ops);
  // With the lock held: drops the reports waiting for the pass of the kind `op` sets.
  void drop_reports_older_than(const RigOp& op);
  void run();
  void connect();
  void lose_connection();
  void execute(const RigOp& op);
  RigResult apply_setting(const RigOp& op);
  void apply_channel(const RigOp& op);
  void say_unavailable(const RigOp& op, RigResult result);
  // After a command that got no answer: true when the rig still tells its frequency, so only
  // that feature is missing; false when the rig is gone.
  bool still_answers();
  // Marks the feature of `kind` as one the rig does not answer (never tried again; a
  // frequency is) and says so once.
  void say_unanswered(RigOpKind kind);
  // A reply that was not one: said each time, as the next reply may be good.
  void say_unreadable(const RigOp& op);
  void say_once(bool& said, RigResult result, const char* missing, const char* refused);
  // Reads what the rig is on; false when nothing was read (the connection lost if it is gone).
  bool read_rig(RigReading& reading);
  enum class Reported { always, changes };
  // With the lock held: a reading becomes what the rig has and, where the pass has nothing
  // newer queued, what is wanted; returns the reports for the pass (every value, or only the
  // ones that differ from what the rig had).
  std::vector<ReceiverReport> note_reading(const RigReading& reading, Reported reported);
  // Between sends: what another hand changed on the rig is reported.
  void read_back();
  // The strength in dB over S9; nothing when the rig reads none (said no more on this
  // connection) or the connection was lost.
  std::optional<double> read_strength();
  void answer_strength(std::uint64_t request);
  // After a recall: what the rig is on now becomes what is wanted, unless the pass already
  // wants something newer.
  void adopt_reading();
  // A wanted setting the rig does not have yet (mutex held).
  std::optional<RigOp> next_unsynced() const;
  bool idle_locked() const;
  void report(ReceiverReport report);
  // The reports of one reading, handed to the pass together.
  void report(std::vector<ReceiverReport> reports);
  enum class Reach { unchanged, unreachable, reached };
  void report_message(std::string text, MessageTone tone, Reach reach = Reach::unchanged);

  std::unique_ptr<RigDriver> driver_;
  RigReceiverSettings settings_;
  ChannelFile channels_;
  UniqueFd wake_fd_;  // closed after the thread has been joined

  // The pass's side only.
  CommandTranslator translator_;

  // Shared, under mutex_.
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  WantedQueue queue_;
  Settings wanted_;
  unsigned long generation_ = 0;
  bool stop_ = false;
  bool finished_ = false;  // the thread has left its loop and closed the rig
  bool busy_ = false;      // the thread is carrying out an operation
  std::vector<ReceiverReport> reports_;
  std::uint64_t strength_request_ = 0;  // a reading the pass asked for, 0 for none
  std::uint64_t tuned_request_ = 0;     // the pass waits to hear that the rig was tuned
  std::atomic<bool> reports_waiting_{false};
  // Written by the thread only, under mutex_; read by the pass (wait_idle) under it, and by
  // the thread with or without it.
  bool connected_ = false;
  Settings applied_;  // what the rig has been sent (or read on); empty at each connection

  // The thread's side only.
  bool said_not_connected_ = false;
  bool just_lost_ = false;
  RigFeatures features_;
  std::array<bool, 7> said_no_mode_{};
  long reported_passband_ = 0;  // the passband of the last mode report
  bool said_no_agc_ = false;
  bool said_no_attenuator_ = false;
  // Features the rig did not answer, per setting kind, kept across connections.
  std::array<bool, kSettingKinds> unanswered_{};
  bool unanswered_memory_ = false;
  bool said_no_answer_frequency_ = false;
  bool no_strength_ = false;                 // the rig reads no strength (on this connection)
  std::optional<double> reported_strength_;  // the last strength the read-back reported

  std::thread thread_;
};

}  // namespace meridan
