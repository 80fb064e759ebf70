// What `meridan --help` prints: the options of the desktop program.
#pragma once

#include <string_view>

namespace meridan {

// Holds the whole help text as one compile-time string. The adjacent literals are joined with
// nothing between them, so a line that lost its \n would run into the next. Descriptions start
// after 30 characters: "--rig-file DEVICE|HOST:PORT" takes 2 + 27 and leaves a single space, so a
// longer option name needs its description moved to the following line or the whole column
// shifted. Defaults such as port 4532 are plain words here, tied to no constant, and must be kept
// in step by hand. The view points at static storage, so nobody frees it.
constexpr std::string_view kUsageText =
    "usage: meridan [--rigctld [PORT|ADDR:PORT]] [--rig MODEL|none] [--rig-file DEVICE|HOST:PORT]\n"
    "               [--rig-speed BAUD] [--rig-conf KEY=VALUE]... [--aux-width HZ]\n"
    "               [--strength-offset DB] [--desktop]\n"
    "       meridan --list-rigs\n"
    "Controls a shortwave receiver on the serial port named in MERIDAN.INI, or any receiver\n"
    "through Hamlib, from a band-plan screen in a window. Run it in the directory that holds\n"
    "MERIDAN.INI and the label files.\n"
    "\n"
    "  --rigctld [PORT|ADDR:PORT]  serve the rigctld protocol, by default on 127.0.0.1:4532\n"
    "  --rig MODEL                 drive Hamlib model MODEL (2: a rigctld-compatible network\n"
    "                              rig at --rig-file HOST:PORT); none: the serial line again\n"
    "  --rig-file DEVICE|HOST:PORT the receiver's device or network address\n"
    "  --rig-speed BAUD            the receiver's serial speed\n"
    "  --rig-conf KEY=VALUE        another Hamlib setting of the model (repeatable)\n"
    "  --aux-width HZ              the passband of the AUX bandwidth button\n"
    "  --strength-offset DB        added to the strength the receiver reports, to make it dB\n"
    "                              over S9 (gqrx reports dBFS)\n"
    "  --desktop                   a start from the desktop menu: run in\n"
    "                              $XDG_DATA_HOME/meridan (~/.local/share/meridan); a receiver\n"
    "                              that cannot be used opens the receiver setup (F10)\n"
    "  --list-rigs                 print the model numbers and names, and exit\n"
    "  --help                      print this text\n"
    "  --version                   print the version\n"
    "\n"
    "See meridan(1).\n";

}  // namespace meridan
