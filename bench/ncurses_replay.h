// The baseline of the terminal output benchmark: the same frames drawn with
// ncurses on a pseudo-terminal, counting the bytes it writes.
#pragma once

#include "console/model/screen.h"

#include <string>
#include <vector>

// Draws frames[0] (not counted), then every later frame in turn, each with
// one refresh of the whole screen and the cursor where the model has it, on
// a pseudo-terminal of 80 x 25 described by the terminfo entry `terminal`
// and with ncurses allowed to move rows. Returns what ncurses wrote for each
// frame after the first.
std::vector<std::string> ncurses_updates(const std::vector<screen> &frames,
                                         const char *terminal = "xterm-256color");
