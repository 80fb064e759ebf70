// Models from the rig library, devices from /dev and the COMn links, backends as --rig makes
// them.
#include "rig/rig_source.h"

#include <glob.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

#include "platform/device_access.h"
#include "rig/hamlib_driver.h"
#include "rig/rig_options.h"
#include "rx/monitor_receiver.h"

namespace meridan {

namespace {

void add_matches(const char* pattern, std::vector<std::string>& out) {
  glob_t found{};
  if (glob(pattern, 0, nullptr, &found) == 0) {
    for (std::size_t i = 0; i < found.gl_pathc; ++i) out.emplace_back(found.gl_pathv[i]);
  }
  globfree(&found);
}

std::string current_directory() {
  char here[PATH_MAX];
  return getcwd(here, sizeof here) != nullptr ? std::string(here) : std::string(".");
}

}  // namespace

std::vector<RigModelEntry> RigSource::models() {
  std::vector<RigModelEntry> out;
  for (const HamlibModel& m : hamlib_models()) out.push_back({m.model, m.maker, m.name});
  return out;
}

std::vector<std::string> RigSource::devices() {
  std::vector<std::string> out;
  add_matches("/dev/serial/by-id/*", out);
  add_matches("/dev/ttyUSB*", out);
  add_matches("/dev/ttyACM*", out);
  // The links the user made for the serial line (ln -s /dev/ttyUSB0 COM1).
  for (int n = 1; n <= 4; ++n) {
    const std::string link = "COM" + std::to_string(n);
    std::error_code error;
    if (std::filesystem::is_symlink(link, error)) out.push_back(current_directory() + "/" + link);
  }
  return out;
}

MadeReceiver RigSource::connect(const RigChoice& choice) {
  if (choice.model != kNetRigModel && !choice.file.empty() && choice.file.front() == '/') {
    if (const std::optional<std::string> refused = device_refusal(choice.file)) {
      return {nullptr, *refused};
    }
  }
  RigOptions options;
  options.model = choice.model;
  options.file = choice.file;
  options.speed = choice.speed;
  options.given = true;
  Result<std::unique_ptr<RigReceiver>> made = make_rig_receiver(options);
  if (!made) return {nullptr, made.reason()};
  std::string text = "Connecting to the receiver";
  if (choice.model == kNetRigModel) {
    text += " at " + choice.file;
  } else {
    text += " " + hamlib_model_name(choice.model).value_or("") +
            (choice.file.empty() ? "" : " on " + choice.file);
  }
  const Result<RememberStatus> remembered = remember_rig_choice(options);
  text += !remembered ? "; " + remembered.reason() : "; kept in MERIDAN.RIG.";
  return {std::move(*made), text};
}

bool RigSource::forget_rig() {
  RigOptions none;
  none.given = true;
  none.forget = true;
  // Whether it went is what the file's absence then tells.
  static_cast<void>(remember_rig_choice(none));
  std::error_code error;
  return !std::filesystem::exists(std::string(kRigFile), error);
}

MadeReceiver RigSource::monitor() {
  const std::string path = current_directory() + "/" + std::string(kMonitorFile);
  return {std::make_unique<MonitorReceiver>(path), monitor_text(path, std::getenv("HOME"))};
}

std::string monitor_text(const std::string& path, const char* home) {
  constexpr std::string_view kSaid = "Receiver monitor: every command is written to ";
  // The whole message fits the message line's 74 cells: the home folder is written "~", and a
  // path still too long keeps its end, where the file's name is.
  constexpr std::size_t kRoom = 74 - kSaid.size() - 1;
  std::string shown = path;
  const std::string home_folder = home != nullptr && home[0] == '/' ? home : "";
  if (!home_folder.empty() && home_folder != "/" && shown.rfind(home_folder + "/", 0) == 0) {
    shown = "~" + shown.substr(home_folder.size());
  }
  if (shown.size() > kRoom) shown = "..." + shown.substr(shown.size() - (kRoom - 3));
  return std::string(kSaid) + shown + ".";
}

}  // namespace meridan
