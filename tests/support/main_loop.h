// Runs the main loop in this process on input held in memory and keeps a
// copy of the screen model at every key wait; or, with the teaching panel
// open and keys given by the test, the screen and the panel as they stood.
#pragma once

#include "app/teach.h"
#include "console/model/display.h"
#include "console/model/panel.h"
#include "console/model/screen.h"

#include <string>
#include <vector>

// The screens kept so far.
std::vector<screen> &shots();

// The display that keeps the screen at each key wait, answers it with a
// blank, and reads the lines from the line input.
extern const display recorder;

// The screens shown at each key wait while the program reads input.
std::vector<screen> run_main_loop(const std::string &input);

struct panel_run {
    std::vector<screen> screens;    // the screen model at each key wait
    std::vector<panel_text> panels; // the panel beside it
    std::vector<int> limits;        // and how long the wait was to last
    int bells = 0;                  // the bells rung
};

// Whether run_with_panel's display says the panel stands beside the
// screen, where an evaluation shows its value stack; false at first.
extern bool recorder_panel_beside;

// Runs the main loop on input with the panel open as settings say, pressing
// keys at the key waits, then blanks; with play_ms, as --play does.
panel_run run_with_panel(const std::string &input, const std::vector<int> &keys = {},
                         const teach_settings &settings = {},
                         panel_keys which = panel_keys::terminal, int play_ms = -1);
