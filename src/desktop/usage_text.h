// What `meridan --help` prints: the options of the desktop program.
#pragma once

#include <string_view>

namespace meridan {

constexpr std::string_view kUsageText =
    "usage: meridan [--rigctld [PORT|ADDR:PORT]]\n"
    "Controls a shortwave receiver on the serial port named in MERIDAN.INI, from a band-plan\n"
    "screen in a window. Run it in the directory that holds MERIDAN.INI and the label files.\n"
    "\n"
    "  --rigctld [PORT|ADDR:PORT]  serve the rigctld protocol, by default on 127.0.0.1:4532\n"
    "  --help                      print this text\n"
    "  --version                   print the version\n"
    "\n"
    "See meridan(1).\n";

}  // namespace meridan
