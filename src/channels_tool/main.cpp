// meridan-channels: MERIDAN's memory channels out to and in from CHIRP's CSV layout.
#include <iostream>
#include <string>
#include <vector>

#include "app/program_info.h"
#include "channels/channels_run.h"

int main(int argc, char** argv) {
  if (meridan::answered_info_option(argc, argv, "meridan-channels", meridan::kChannelsUsage,
                                    std::cout)) {
    return 0;
  }
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return meridan::channels_main(arguments, std::cout, std::cerr);
}
