// Runs the main loop in this process on input held in memory and keeps a
// copy of the screen model at every key wait.
#pragma once

#include "console/model/display.h"
#include "console/model/screen.h"

#include <string>
#include <vector>

// The screens kept so far.
std::vector<screen> &shots();

// The display that keeps the screen at each key wait, answers it with a
// blank, and reads the lines from the line input.
extern const display recorder;

// The screens shown at each key wait while the program reads input, with
// the recorder or a display made around it.
std::vector<screen> run_main_loop(const std::string &input, const display *shown = &recorder);
