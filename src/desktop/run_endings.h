// The ways a desktop run can end besides EXIT and SIGKILL: a hang-up (the terminal gone), a
// closed pipe on standard output, the display connection lost. Each saves the run as EXIT
// does.
#pragma once

#include <functional>

namespace meridan {

// SIGHUP ends the run as SIGTERM does (the window's quit event, then EXIT); SIGPIPE is ignored,
// so output to a terminal or pipe that is gone fails quietly instead of killing the program.
void treat_hangup_as_quit();

// When the X server goes away, Xlib calls its IO error handler and then exits the process.
// The handler installed here runs `save` (it must not touch the display, and says what became
// of the settings), then ends the process with status 1. Nothing happens on a display that is not
// X11.
void save_on_display_loss(std::function<void()> save);

}  // namespace meridan
